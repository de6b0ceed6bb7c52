// MultiOption: a frame of option buttons laid out in rows from a count and a few spacings,
// whose value is the index of the selected button. Every change of a count, size, spacing or
// the captions runs the option layout: it creates or removes buttons until there are
// OptionNum, captions them from the "|"-delimited OptionCaptions, places them in rows of
// OptionNumPerLine from button 0, and selects DefaultValue. The user's selection raises
// nothing; the application reads Value.
//
//   opt.SetOptionCaptions(u"Red|Green|Blue");
//   opt.SetOptionNumPerLine(2);
//   opt.SetOptionNum(5);             // buttons 0 to 4, rows of two; button 0 selected
//   int16_t picked = opt.Value();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dremal/controls/choice/choice_box.h"
#include "dremal/framework/class_registry.h"
#include "dremal/framework/message_catalog.h"
#include "dremal/framework/standard_events.h"

namespace dremal {

// MultiOption's own saved fields; the initialisers are the first values and the defaults.
struct MultiOptionFields {
  int16_t default_value = 0;
  int32_t hori_space = 0;
  std::u16string option_captions;
  int32_t option_height = 250;
  int16_t option_num = 1;
  int16_t option_num_per_line = 0;
  int32_t option_width = 1300;
  int32_t vart_space = 0;
};

class MultiOption : public ValueControl, public StandardEvents {
 public:
  explicit MultiOption(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }
  static const MessageCatalog& Catalog();

  // The frame's.
  Color BackColor() const { return frame_->BackColor(); }
  void SetBackColor(Color c);
  // MultiOptionBorder; Error 6 outside 16 bits, the frame's Error 380 outside 0 to 1.
  int32_t BorderStyle() const { return frame_->BorderStyle(); }
  void SetBorderStyle(int32_t v);
  std::u16string Caption() const { return frame_->Caption(); }
  void SetCaption(TextArg v);
  Color CaptionColor() const { return frame_->ForeColor(); }
  void SetCaptionColor(Color c);
  FontPtr CaptionFont() const { return frame_->Font(); }
  void SetCaptionFont(FontPtr f);  // Error 380 for no font
  bool Enabled() const { return frame_->Enabled(); }
  // The frame, then every button.
  void SetEnabled(bool v);

  int16_t DefaultValue() const { return fields_.default_value; }
  // Design time only (Error 382); below 0 or above OptionNum - 1 an error box and no change.
  void SetDefaultValue(int16_t v);
  int32_t HoriSpace() const { return fields_.hori_space; }
  void SetHoriSpace(int32_t v);
  std::u16string OptionCaptions() const { return fields_.option_captions; }
  // Error 6 for a text over 32,767 units; then nothing is kept and no button changes.
  void SetOptionCaptions(TextArg v);
  int32_t OptionHeight() const { return fields_.option_height; }
  void SetOptionHeight(int32_t v);
  int32_t OptionWidth() const { return fields_.option_width; }
  void SetOptionWidth(int32_t v);
  int32_t VartSpace() const { return fields_.vart_space; }
  void SetVartSpace(int32_t v);
  int16_t OptionNum() const { return fields_.option_num; }
  // Below 1: an error box (at design and run time) and no change.
  void SetOptionNum(int16_t v);
  int16_t OptionNumPerLine() const { return fields_.option_num_per_line; }
  // Below 1: an error box (at design and run time) and no change.
  void SetOptionNumPerLine(int16_t v);
  // Button 0's Left and Top, rounded half to even; setting moves button 0 and lays out.
  int32_t OptionLeft() const;
  void SetOptionLeft(int32_t v);
  int32_t OptionTop() const;
  void SetOptionTop(int32_t v);

  // Button 0's; a set goes to every button.
  Color OptionBackColor() const { return options_->Item(0).BackColor(); }
  void SetOptionBackColor(Color c);
  Color OptionForeColor() const { return options_->Item(0).ForeColor(); }
  void SetOptionForeColor(Color c);
  FontPtr OptionFont() const { return options_->Item(0).Font(); }
  void SetOptionFont(FontPtr f);  // Error 380 for no font

  // The index of the first selected button, or the one last recorded when none is.
  int16_t Value();
  // Records v and selects button v; Error 340 (nothing notified) when there is no such button.
  void SetValue(int16_t v);

  // The frame's (BorderStyle an enumeration; CaptionColor is its ForeColor), the buttons' (read
  // from button 0, set on every one), the saved fields, Value (hidden, never saved) and the
  // surface's BackStyle (saved, no member): multi_option.cpp.
  static const Prop<MultiOption, Color> kBackColor;
  static const Prop<MultiOption, int16_t> kBorderStyle;
  static const Prop<MultiOption, std::u16string> kCaption;
  static const Prop<MultiOption, Color> kCaptionColor;
  static const Prop<MultiOption, FontPtr> kCaptionFont;
  static const Prop<MultiOption, bool> kEnabled;
  static const Prop<MultiOption, int16_t> kDefaultValue;
  static const Prop<MultiOption, int32_t> kHoriSpace;
  static const Prop<MultiOption, Color> kOptionBackColor;
  static const Prop<MultiOption, std::u16string> kOptionCaptions;
  static const Prop<MultiOption, FontPtr> kOptionFont;
  static const Prop<MultiOption, Color> kOptionForeColor;
  static const Prop<MultiOption, int32_t> kOptionHeight;
  static const Prop<MultiOption, int32_t> kOptionLeft;
  static const Prop<MultiOption, int16_t> kOptionNum;
  static const Prop<MultiOption, int16_t> kOptionNumPerLine;
  static const Prop<MultiOption, int32_t> kOptionTop;
  static const Prop<MultiOption, int32_t> kOptionWidth;
  static const Prop<MultiOption, int16_t> kValue;
  static const Prop<MultiOption, int32_t> kVartSpace;
  static const Prop<MultiOption, int16_t> kBackStyle;

  // Clears every button, notifying nothing.
  void Cls();
  void Refresh() { site().Refresh(); }
  void Store();
  // Sets Value to the stored index; nothing before the first Store.
  void Restore();
  // Records DefaultValue and selects it (none when there is no such button), notifies "Value".
  void RestoreDefault();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;
  void Show() override { Layout(); }

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return &options_->Item(0); }

  // Change (1) to MouseUp (9) are StandardEvents, declared; only the mouse events are raised,
  // from the control's own surface.

 private:
  // The option layout; Error 6 from an over-long OptionCaptions before any button changes.
  void Layout();
  // The layout with OptionCaptions split already (`captions`, DelimitedSplit's).
  void Layout(std::vector<std::u16string> captions);
  // Selects button `index`, or clears every button when there is none.
  void SelectOrClear(int16_t index);
  bool RefuseBelowOne(int16_t v);
  // An arrow key on button `from` selects and focuses the next (Right, Down) or previous
  // (Left, Up) button of the group, around its ends.
  void MoveSelection(int16_t from, int16_t key_code);
  // Runs fn on every button, 0 upwards.
  void ForEachButton(const std::function<void(OptionButton&)>& fn);
  // Keeps v, runs the option layout and notifies (before the layout when notify_first).
  template <class T>
  void SetLaidOut(const Prop<MultiOption, T>& p, T v, bool notify_first);
  Frame& frame() const { return *frame_; }
  WidgetArray<OptionButton>& options() const { return *options_; }
  // Records v and selects button v (Error 340 when there is none).
  void SelectValue(int16_t v);

  std::unique_ptr<Frame> frame_;
  std::unique_ptr<WidgetArray<OptionButton>> options_;
  MultiOptionFields fields_;
  int16_t recorded_index_ = 0;
  int16_t back_style_ = 1;
};

}  // namespace dremal
