// ValueControl and TextValueControl: the shape every value control shares, written once.
//
// ValueControl holds the stored-value contract's own fields: SectionName and KeyName (saved,
// PropertyChanged on set), the stored value slot, and the design-time-only rule of
// DefaultValue (RequireDesignTime raises Error 382 at run time and nothing changes).
//
// TextValueControl is a value control whose child is one text box: the appearance and text
// properties pass through to the box (reading returns the box's value; setting sets the box
// and calls PropertyChanged with the property's name). Its value is the box's text. It raises
// the box's events as its own (Change 1 to MouseUp 9, mouse coordinates in the container's
// scale), keeps the text controls' DefaultValue, Cls, Store and Restore, and runs the control's
// own check (Validate) for Cancel, ValidateValue and, with ValidateAtLostFocus, on leaving the
// box.
//
//   class MyBox : public TextValueControl {
//     MyBox(ControlSite& s) : TextValueControl(s, u"txtInput", false) {
//       box().on_key_press = [this](int16_t& k) { if (k == 13) k = 0; KeyPress(k); };
//     }
//     bool Validate() override { return !box().Text().empty(); }
//   };
//
// The member rows these controls share are written once, each group in the order the controls
// declare it; a control's table adds its own rows around them:
//
//   MemberTableBuilder<NumInputBox> b(u"NumInputBox");
//   AddTextAppearanceRows(b);                                  // BackColor ... MaxLength
//   AddTextValueRows(b, &NumInputBox::Value, &NumInputBox::SetValue);    // Text ... SelText
//   AddStoredValueRows(b, &NumInputBox::DefaultValue, &NumInputBox::SetDefaultValue);
//   AddTextValueMethods(b, &NumInputBox::RestoreDefault);   // Cls ... ValidateValue
//   AddTextBoxEvents(b);                                       // Change ... MouseUp
#pragma once

#include <memory>
#include <string>

#include "dremal/framework/control.h"
#include "dremal/framework/property.h"
#include "dremal/framework/standard_events.h"

namespace dremal {

class ValueControl : public Control {
 public:
  using Control::Control;

  // By reference: a form-wide save or load reads them in place, without a copy.
  const std::u16string& SectionName() const { return section_name_; }
  void SetSectionName(TextArg v) { kSectionName.Set(*this, std::move(v)); }
  const std::u16string& KeyName() const { return key_name_; }
  void SetKeyName(TextArg v) { kKeyName.Set(*this, std::move(v)); }

  // Saved, empty at first.
  static const Prop<ValueControl, std::u16string> kSectionName;
  static const Prop<ValueControl, std::u16string> kKeyName;

 protected:
  // Error 382 when the host runs (Ambient.UserMode true).
  void RequireDesignTime() const;
  bool UserMode() const { return site().ambient().UserMode(); }

  std::u16string section_name_;
  std::u16string key_name_;
  Variant stored_value_;
};

class TextValueControl : public ValueControl, public StandardEvents {
 public:
  // Creates the child text box `widget_name`. When refresh_on_appearance is true, setting
  // BackColor, ForeColor or Font also repaints the control.
  TextValueControl(ControlSite& site, std::u16string widget_name, bool refresh_on_appearance);

  // The box's properties (declared below, defined in value_control.cpp): setting one sets the
  // box and notifies the property's name.
  Color BackColor() const { return box_->BackColor(); }
  void SetBackColor(Color c);  // repaints too when the control asked for it
  Color ForeColor() const { return box_->ForeColor(); }
  void SetForeColor(Color c);  // repaints too when the control asked for it
  FontPtr Font() const { return box_->Font(); }
  // Error 380 for no font; repaints too when the control asked for it.
  void SetFont(FontPtr f);
  bool Enabled() const { return box_->Enabled(); }
  void SetEnabled(bool v) { kEnabled.Set(*this, v); }
  int32_t IMEMode() const { return box_->IMEMode(); }
  // Error 6 for a value that does not fit 16 bits.
  void SetIMEMode(int32_t v);
  int16_t MaxLength() const { return static_cast<int16_t>(box_->MaxLength()); }
  void SetMaxLength(int16_t v) { kMaxLength.Set(*this, v); }
  // By reference, as Value: the box's own text, valid until the box changes.
  const std::u16string& Text() const { return box_->Text(); }
  void SetText(TextArg v) { kEntry.text.Set(*this, std::move(v)); }
  int32_t SelStart() const { return box_->SelStart(); }
  void SetSelStart(int32_t v) { kEntry.sel_start.Set(*this, v); }
  int32_t SelLength() const { return box_->SelLength(); }
  void SetSelLength(int32_t v) { kEntry.sel_length.Set(*this, v); }
  std::u16string SelText() const { return box_->SelText(); }
  void SetSelText(TextArg v) { kEntry.sel_text.Set(*this, std::move(v)); }

  // By reference: a form-wide save reads it in place, without a copy.
  const std::u16string& Value() const { return Text(); }
  // Gives the box the text and notifies "Value" (a control may notify more); checks nothing.
  virtual void SetValue(TextArg v) { kValue.Set(*this, std::move(v)); }
  std::u16string DefaultValue() const { return default_value_; }
  // Design time only (Error 382 at run time, nothing changes); also shows the new value through
  // SetValue.
  void SetDefaultValue(TextArg v);
  bool ValidateAtLostFocus() const { return validate_at_lost_focus_; }
  void SetValidateAtLostFocus(bool v) { kValidateAtLostFocus.Set(*this, v); }

  // BackColor, ForeColor, Font, Enabled, IMEMode (DremalIMEMode), MaxLength (saved default 0),
  // then Text, Value, SelStart, SelLength and SelText (hidden, never saved): the box's own.
  static const Prop<TextValueControl, Color> kBackColor;
  static const Prop<TextValueControl, Color> kForeColor;
  static const Prop<TextValueControl, FontPtr> kFont;
  static const Prop<TextValueControl, bool> kEnabled;
  static const Prop<TextValueControl, int32_t> kIMEMode;
  static const Prop<TextValueControl, int16_t> kMaxLength;
  static const TextEntryProps<TextValueControl> kEntry;
  static const Prop<TextValueControl, std::u16string> kValue;
  // DefaultValue (design time only, empty at first) and ValidateAtLostFocus (true at first).
  static const Prop<TextValueControl, std::u16string> kDefaultValue;
  static const Prop<TextValueControl, bool> kValidateAtLostFocus;
  // Runs the control's check and returns its negation (for the host's validate event).
  bool Cancel() { return !Validate(); }
  // Runs the control's check and returns its result.
  bool ValidateValue() { return Validate(); }

  // The text becomes empty / the stored value (its text; empty before any Store), set on the
  // box directly: nothing is notified, the box raises Change when the text differs.
  void Cls();
  void Restore();
  // The stored value becomes the current text.
  void Store();
  // Asks the host to repaint the control.
  void Refresh();

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return box_.get(); }

  // The box's events (StandardEvents, Change 1 to MouseUp 9), raised as the control's own.
  // Until the control installs handlers of its own, the box's Change and KeyDown raise Change
  // and KeyDown, and KeyPress raises KeyPress.

 protected:
  TextBox& box() const { return *box_; }

  // The control's check of its text (messages included): true when the text is acceptable.
  virtual bool Validate() = 0;

  // The first value, and the saved default, of ValidateAtLostFocus (DefaultValue's is empty).
  static constexpr bool kFirstValidateAtLostFocus = true;
  // DefaultValue, KeyName and SectionName empty, ValidateAtLostFocus true: their first values.
  void InitTextValueFields();

  // Reads "BackColor", "Enabled", "ForeColor" and "IMEMode" into the box, in that order.
  void ReadBoxAppearance(const PropertyBag& bag, int32_t ime_mode_default);
  // Writes "BackColor", "Enabled", "Font", "ForeColor" and "IMEMode" from the box, in that order.
  void WriteBoxAppearance(PropertyBag& bag, int32_t ime_mode_default) const;

 private:
  void RepaintOnAppearance();
  void ForwardBoxEvents();
  void ValidateOnLostFocus();

 protected:
  std::u16string default_value_;
  bool validate_at_lost_focus_ = kFirstValidateAtLostFocus;

 private:
  std::unique_ptr<TextBox> box_;
  bool refresh_on_appearance_;
  bool in_lost_focus_ = false;  // the box's LostFocus is being handled
};

// BackColor, ForeColor, Font, Enabled and IMEMode (an enumeration), as class T (a
// TextValueControl, or a control of several text boxes with the same members) has them and
// declares them (T::kBackColor ...).
template <class T, class C>
MemberTableBuilder<C>& AddTextLookRowsOf(MemberTableBuilder<C>& b) {
  AddProperty(b, T::kBackColor, &T::BackColor, &T::SetBackColor);
  AddProperty(b, T::kForeColor, &T::ForeColor, &T::SetForeColor);
  AddProperty(b, T::kFont, &T::Font, &T::SetFont);
  AddProperty(b, T::kEnabled, &T::Enabled, &T::SetEnabled);
  return AddProperty(b, T::kIMEMode, &T::IMEMode, &T::SetIMEMode);
}

// BackColor, ForeColor, Font, Enabled, IMEMode (an enumeration) and MaxLength of the text box.
template <class C>
MemberTableBuilder<C>& AddTextAppearanceRows(MemberTableBuilder<C>& b) {
  using T = TextValueControl;
  return AddProperty(AddTextLookRowsOf<T>(b), T::kMaxLength, &T::MaxLength, &T::SetMaxLength);
}

// Text, the control's own Value, SelStart, SelLength and SelText, all hidden, as class T has
// them.
template <class T, class C, class Get, class Set>
MemberTableBuilder<C>& AddTextValueRowsOf(MemberTableBuilder<C>& b, Get value, Set set_value) {
  AddProperty(b, T::kEntry.text, &T::Text, &T::SetText);
  AddProperty(b, T::kValue, value, set_value);
  AddProperty(b, T::kEntry.sel_start, &T::SelStart, &T::SetSelStart);
  AddProperty(b, T::kEntry.sel_length, &T::SelLength, &T::SetSelLength);
  return AddProperty(b, T::kEntry.sel_text, &T::SelText, &T::SetSelText);
}

// The same rows of a TextValueControl.
template <class C, class Get, class Set>
MemberTableBuilder<C>& AddTextValueRows(MemberTableBuilder<C>& b, Get value, Set set_value) {
  return AddTextValueRowsOf<TextValueControl>(b, value, set_value);
}

// The control's own DefaultValue (C::kDefaultValue), then KeyName and SectionName: the
// stored-value contract's saved members.
template <class C, class Get, class Set>
MemberTableBuilder<C>& AddStoredValueRows(MemberTableBuilder<C>& b, Get default_value,
                                          Set set_default_value) {
  using T = ValueControl;
  AddProperty(b, C::kDefaultValue, default_value, set_default_value);
  AddProperty(b, T::kKeyName, &T::KeyName, &T::SetKeyName);
  return AddProperty(b, T::kSectionName, &T::SectionName, &T::SetSectionName);
}

// Cls, Refresh, Store, Restore, the control's own RestoreDefault, Cancel and ValidateValue.
template <class C, class F>
MemberTableBuilder<C>& AddTextValueMethods(MemberTableBuilder<C>& b, F restore_default) {
  using T = TextValueControl;
  return b.Method(u"Cls", &T::Cls)
      .Method(u"Refresh", &T::Refresh)
      .Method(u"Store", &T::Store)
      .Method(u"Restore", &T::Restore)
      .Method(u"RestoreDefault", restore_default)
      .Method(u"Cancel", &T::Cancel)
      .Method(u"ValidateValue", &T::ValidateValue);
}

// The box's events, Change (1) to MouseUp (9), in their order.
template <class C>
MemberTableBuilder<C>& AddTextBoxEvents(MemberTableBuilder<C>& b) {
  return b.template Events<StandardEvents>();
}

}  // namespace dremal
