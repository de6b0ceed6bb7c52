// MemoBox: a multi-line text field whose scroll bars can be changed at run time. The host's
// multi-line text box fixes its scroll bars when it is made, so the control holds four of
// them (txtMemo(0) to txtMemo(3), one per ScrollBarsMode value) stacked on the same spot:
// the one whose index is ScrollBars is visible, and every change of text in any of them is
// copied into the other three. Colours, font, input-method mode and enabled state are set on
// all four; each box keeps its own selection and scroll position. The value is the text.
//
//   memo.SetValue(u"first line\r\nsecond line");   // Change is raised four times
//   memo.SetScrollBars(kScrollBoth);                // the same text, now with both bars
//   memo.Store();                                   // ... memo.Restore() puts it back
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/standard_events.h"
#include "dremal/framework/value_control.h"

namespace dremal {

// MemoBox's own saved fields. Their initialisers are the first values InitProperties sets
// and the defaults ReadProperties and WriteProperties give the property bag.
struct MemoBoxFields {
  std::u16string default_value;
  int32_t scroll_bars = kScrollNone;
};

class MemoBox : public ValueControl, public StandardEvents {
 public:
  // The number of stacked boxes: one per scroll bar setting.
  static constexpr int16_t kBoxCount = 4;

  explicit MemoBox(ControlSite& site);

  static const ControlClass& Class();
  static const MemberTable& Table();
  const MemberTable& Members() const override { return Table(); }

  // Appearance: read from txtMemo(0), set on all four, then PropertyChanged.
  Color BackColor() const { return Box(0).BackColor(); }
  void SetBackColor(Color c);
  Color ForeColor() const { return Box(0).ForeColor(); }
  void SetForeColor(Color c);
  FontPtr Font() const { return Box(0).Font(); }
  // The same font object goes to all four; Error 380 for no font.
  void SetFont(FontPtr f);
  int32_t IMEMode() const { return Box(0).IMEMode(); }
  // Error 6 for a value that does not fit 16 bits; nothing changes.
  void SetIMEMode(int32_t v);
  // Read from the visible box, set on all four.
  bool Enabled() const { return Active().Enabled(); }
  void SetEnabled(bool v);

  // Which box is visible (ScrollBarsMode). Error 380 outside 0 to 3; nothing changes.
  int32_t ScrollBars() const { return fields_.scroll_bars; }
  void SetScrollBars(int32_t v);

  // The text, as txtMemo(0) holds it. Setting gives all four the text (Change four times when
  // it differs, none when it is the same), then PropertyChanged("Text").
  const std::u16string& Text() const { return Box(0).Text(); }
  void SetText(TextArg v);
  // The same text (by reference, as Text); setting it notifies "Value" and then "Text".
  const std::u16string& Value() const { return Text(); }
  void SetValue(TextArg v);
  std::u16string DefaultValue() const { return fields_.default_value; }
  // Design time only (Error 382 at run time, nothing changes); also becomes the text.
  void SetDefaultValue(TextArg v);

  // The visible box's selection. SelStart and SelLength are set on all four boxes (Error 380
  // for a negative value); SelText replaces the visible box's selection, and the mirroring
  // carries the new text to the others.
  int32_t SelStart() const { return Active().SelStart(); }
  void SetSelStart(int32_t v);
  int32_t SelLength() const { return Active().SelLength(); }
  void SetSelLength(int32_t v);
  std::u16string SelText() const { return Active().SelText(); }
  void SetSelText(TextArg v);

  // The boxes' own (read from txtMemo(0), set on all four; IMEMode saved as a 16-bit number),
  // ScrollBars, Text, Value and the selection (hidden, never saved; SelText is the visible
  // box's), DefaultValue (design time only): memo_box.cpp.
  static const Prop<MemoBox, Color> kBackColor;
  static const Prop<MemoBox, Color> kForeColor;
  static const Prop<MemoBox, FontPtr> kFont;
  static const Prop<MemoBox, bool> kEnabled;
  static const Prop<MemoBox, int16_t> kIMEMode;
  static const Prop<MemoBox, int32_t> kScrollBars;
  static const TextEntryProps<MemoBox> kEntry;
  static const Prop<MemoBox, std::u16string> kValue;
  static const Prop<MemoBox, std::u16string> kDefaultValue;

  // Always false; the name is left as it is.
  bool CanPropertyChange(std::u16string& property_name);
  // Cls, Restore and RestoreDefault give all four boxes a text and notify nothing.
  void Cls();
  void Refresh();
  // Keeps the visible text as the stored value.
  void Store();
  // The stored text, unconditionally: before the first Store the memo is emptied.
  void Restore();
  void RestoreDefault();

  void InitProperties() override;
  void ReadProperties(const PropertyBag& bag) override;
  void WriteProperties(PropertyBag& bag) override;
  void Resize() override;
  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return &Active(); }

  // Change (1) to MouseUp (9) are StandardEvents. InitProperties (10), ReadProperties (11) and
  // WriteProperties (12) are declared, never raised.

 private:
  TextBox& Box(int16_t i) const { return boxes_->Item(i); }
  WidgetArray<TextBox>& Boxes() const { return *boxes_; }
  TextBox& Active() const { return Box(static_cast<int16_t>(fields_.scroll_bars)); }
  void ConnectBox(int16_t k);
  void Mirror(int16_t k);
  void SetAllTexts(const std::u16string& text);
  void ShowActiveBox();
  // Calls `f` with each box, in the order 0 to 3.
  template <class F>
  void ForEachBox(F f) {
    for (int16_t i = 0; i < kBoxCount; ++i) f(Box(i));
  }

  MemoBoxFields fields_;
  std::unique_ptr<WidgetArray<TextBox>> boxes_;
};

}  // namespace dremal
