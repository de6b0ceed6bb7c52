// ChoiceBox: what BooleanBox and SingleOption share, written once. Each is one button widget
// (a check box or an option button) over the whole control, whose caption, colours, font and
// enabled state pass through to the widget; each has a boolean DefaultValue (design time
// only), the stored-value contract, and the widget's click, key and mouse events raised as its
// own. The controls differ in how Value maps onto the widget, in their stored value, in their
// event numbers, in the first value of Caption (each declares its own kCaption) and in the
// order of their saved keys, which each lists in its own .cpp:
//
//   static const SavedProps<BooleanBox> order{BooleanBox::kBackColor, BooleanBox::kCaption, ...};
//   order.Write(*this, bag);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/standard_events.h"
#include "dremal/framework/value_control.h"

namespace dremal {

// The widget's saved defaults (its design): colours of a button.
inline constexpr Color kChoiceBackColor = kColorButtonFace;
inline constexpr Color kChoiceForeColor = kColorButtonText;

// W is CheckBox or OptionButton; kClick and kDblClick are the numbers of the control's Click
// and DblClick events (the key and mouse events are 3 to 8 in both).
template <class W, int32_t kClick, int32_t kDblClick>
class ChoiceBox : public ValueControl,
                  public ClickEvents<kClick, kDblClick>,
                  public KeyMouseEvents<3> {
 public:
  using ClickBlock = ClickEvents<kClick, kDblClick>;
  using ClickBlock::Click;
  using ClickBlock::DblClick;

  Color BackColor() const { return widget_->BackColor(); }
  void SetBackColor(Color c) { kBackColor.Set(*this, c); }
  Color ForeColor() const { return widget_->ForeColor(); }
  void SetForeColor(Color c) { kForeColor.Set(*this, c); }
  FontPtr Font() const { return widget_->Font(); }
  // The widget shares the font object. Error 380 for no font.
  void SetFont(FontPtr f) {
    kFont.Named(*this, [&] { RequireFont(f); });
    kFont.Set(*this, std::move(f));
  }
  // The widget's Enabled; the control's own surface stays enabled.
  bool Enabled() const { return widget_->Enabled(); }
  void SetEnabled(bool v) { kEnabled.Set(*this, v); }
  std::u16string Caption() const { return widget_->Caption(); }
  void SetCaption(TextArg v) { caption_.Set(*this, std::move(v)); }
  bool DefaultValue() const { return default_value_; }

  // The widget's BackColor, ForeColor, Font and Enabled (saved with the widget's design as
  // their defaults), and DefaultValue (design time only, false at first). Caption is each
  // control's own kCaption.
  static const Prop<ChoiceBox, Color> kBackColor;
  static const Prop<ChoiceBox, Color> kForeColor;
  static const Prop<ChoiceBox, FontPtr> kFont;
  static const Prop<ChoiceBox, bool> kEnabled;
  static const Prop<ChoiceBox, bool> kDefaultValue;
  void Refresh() { site().Refresh(); }

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override {
    return MatchWidget(name, index, {widget_.get()});
  }
  Widget* FirstWidget() override { return widget_.get(); }

 protected:
  // Takes the widget, puts it at (0, 0) in its design size and hears its events.
  // `caption` is the control's own Caption (its first value differs).
  ChoiceBox(ControlSite& site, std::unique_ptr<W> widget, float design_width, float design_height,
            const Prop<ChoiceBox, std::u16string>& caption)
      : ValueControl(site),
        ClickBlock(static_cast<EventSink&>(*this)),
        KeyMouseEvents<3>(static_cast<EventSink&>(*this)),
        widget_(std::move(widget)),
        caption_(caption) {
    W& w = *widget_;
    w.Move(0, 0, design_width, design_height);
    w.on_click = [this] { Click(); };
    w.on_dbl_click = [this] { DblClick(); };
    w.on_key_down = [this](int16_t& key_code, int16_t& shift) { KeyDown(key_code, shift); };
    w.on_key_press = [this](int16_t& key_ascii) { KeyPress(key_ascii); };
    w.on_key_up = [this](int16_t& key_code, int16_t& shift) { KeyUp(key_code, shift); };
    w.on_mouse_down = RaiseMouse(MouseDown);
    w.on_mouse_move = RaiseMouse(MouseMove);
    w.on_mouse_up = RaiseMouse(MouseUp);
  }

  W& widget() const { return *widget_; }

  // The first part of a set of DefaultValue: Error 382 at run time (nothing changes), else
  // keeps v and notifies "DefaultValue". The control then shows it as its Value.
  void KeepDefaultValue(bool v) { kDefaultValue.Set(*this, v); }

  // InitProperties of the shared fields; the widget keeps its design.
  void InitSharedFields() {
    static const SavedProps<ChoiceBox> fields{kDefaultValue, kKeyName, kSectionName};
    fields.Init(*this);
  }

 private:
  std::unique_ptr<W> widget_;
  const Prop<ChoiceBox, std::u16string>& caption_;
  bool default_value_ = false;
};

template <class W, int32_t kClick, int32_t kDblClick>
const Prop<ChoiceBox<W, kClick, kDblClick>, Color> ChoiceBox<W, kClick, kDblClick>::kBackColor{
    u"BackColor", &ChoiceBox::widget, &W::BackColor, &W::SetBackColor, kChoiceBackColor};
template <class W, int32_t kClick, int32_t kDblClick>
const Prop<ChoiceBox<W, kClick, kDblClick>, Color> ChoiceBox<W, kClick, kDblClick>::kForeColor{
    u"ForeColor", &ChoiceBox::widget, &W::ForeColor, &W::SetForeColor, kChoiceForeColor};
template <class W, int32_t kClick, int32_t kDblClick>
const Prop<ChoiceBox<W, kClick, kDblClick>, FontPtr> ChoiceBox<W, kClick, kDblClick>::kFont{
    u"Font", &ChoiceBox::widget, &W::Font, &W::SetFont, nullptr};
template <class W, int32_t kClick, int32_t kDblClick>
const Prop<ChoiceBox<W, kClick, kDblClick>, bool> ChoiceBox<W, kClick, kDblClick>::kEnabled{
    u"Enabled", &ChoiceBox::widget, &W::Enabled, &W::SetEnabled, true};
template <class W, int32_t kClick, int32_t kDblClick>
const Prop<ChoiceBox<W, kClick, kDblClick>, bool> ChoiceBox<W, kClick, kDblClick>::kDefaultValue{
    u"DefaultValue", &ChoiceBox::default_value_, false, {.flags = kPropDesignTimeOnly}};

// The shared appearance rows, in the order both controls declare them: BackColor, Caption,
// DefaultValue, Enabled, Font, ForeColor, KeyName, SectionName. A control's own rows that come
// before them (BooleanBox's AlwaysFalseWhenNotEnabled) are added by the control first.
template <class C, class Set>
MemberTableBuilder<C>& AddChoiceRows(MemberTableBuilder<C>& b, Set set_default_value) {
  using T = C;
  AddProperty(b, T::kBackColor, &T::BackColor, &T::SetBackColor);
  AddProperty(b, T::kCaption, &T::Caption, &T::SetCaption);
  AddProperty(b, T::kDefaultValue, &T::DefaultValue, set_default_value);
  AddProperty(b, T::kEnabled, &T::Enabled, &T::SetEnabled);
  AddProperty(b, T::kFont, &T::Font, &T::SetFont);
  AddProperty(b, T::kForeColor, &T::ForeColor, &T::SetForeColor);
  AddProperty(b, T::kKeyName, &T::KeyName, &T::SetKeyName);
  return AddProperty(b, T::kSectionName, &T::SectionName, &T::SetSectionName);
}

// The shared methods after Value: Cls, Refresh, Store, Restore, RestoreDefault.
template <class C>
MemberTableBuilder<C>& AddChoiceMethods(MemberTableBuilder<C>& b) {
  using T = C;
  return b.Method(u"Cls", &T::Cls)
      .Method(u"Refresh", &T::Refresh)
      .Method(u"Store", &T::Store)
      .Method(u"Restore", &T::Restore)
      .Method(u"RestoreDefault", &T::RestoreDefault);
}

// The shared events: Click, DblClick (with the control's numbers), the key and mouse events.
template <class C>
MemberTableBuilder<C>& AddChoiceEvents(MemberTableBuilder<C>& b) {
  return b.template Events<typename C::ClickBlock, KeyMouseEvents<3>>();
}

}  // namespace dremal
