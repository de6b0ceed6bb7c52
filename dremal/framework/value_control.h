// ValueControl and TextValueControl: the shape every value control shares, written once.
//
// ValueControl holds the stored-value contract's own fields: SectionName and KeyName (saved,
// PropertyChanged on set), the stored value slot, and the design-time-only rule of
// DefaultValue (RequireDesignTime raises Error 382 at run time and nothing changes).
//
// TextValueControl is a value control whose child is one text box: the appearance and text
// properties pass through to the box (reading returns the box's value; setting sets the box
// and calls PropertyChanged with the property's name).
//
// The member rows these controls share are written once, each group in the order the controls
// declare it; a control's table adds its own rows around them:
//
//   MemberTableBuilder<NumInputBox> b(u"NumInputBox");
//   AddTextAppearanceRows(b);                                  // BackColor ... MaxLength
//   AddTextValueRows(b, &NumInputBox::Value, &NumInputBox::SetValue);    // Text ... SelText
//   AddStoredValueRows(b, &NumInputBox::DefaultValue, &NumInputBox::SetDefaultValue);
#pragma once

#include <memory>
#include <string>

#include "dremal/framework/control.h"

namespace dremal {

class ValueControl : public Control {
 public:
  using Control::Control;

  std::u16string SectionName() const { return section_name_; }
  void SetSectionName(std::u16string v);
  std::u16string KeyName() const { return key_name_; }
  void SetKeyName(std::u16string v);

 protected:
  // Error 382 when the host runs (Ambient.UserMode true).
  void RequireDesignTime() const;
  bool UserMode() const { return site().ambient().UserMode(); }
  void Changed(std::u16string_view property) { site().PropertyChanged(property); }

  std::u16string section_name_;
  std::u16string key_name_;
  Variant stored_value_;
};

class TextValueControl : public ValueControl {
 public:
  // Creates the child text box `widget_name`. When refresh_on_appearance is true, setting
  // BackColor, ForeColor or Font also repaints the control.
  TextValueControl(ControlSite& site, std::u16string widget_name, bool refresh_on_appearance);

  Color BackColor() const { return box_->BackColor(); }
  void SetBackColor(Color c);
  Color ForeColor() const { return box_->ForeColor(); }
  void SetForeColor(Color c);
  FontPtr Font() const { return box_->Font(); }
  void SetFont(FontPtr f);
  bool Enabled() const { return box_->Enabled(); }
  void SetEnabled(bool v);
  int32_t IMEMode() const { return box_->IMEMode(); }
  // Error 6 for a value that does not fit 16 bits.
  void SetIMEMode(int32_t v);
  int16_t MaxLength() const { return static_cast<int16_t>(box_->MaxLength()); }
  void SetMaxLength(int16_t v);
  std::u16string Text() const { return box_->Text(); }
  void SetText(std::u16string v);
  int32_t SelStart() const { return box_->SelStart(); }
  void SetSelStart(int32_t v);
  int32_t SelLength() const { return box_->SelLength(); }
  void SetSelLength(int32_t v);
  std::u16string SelText() const { return box_->SelText(); }
  void SetSelText(std::u16string v);

  Widget* FindWidget(std::u16string_view name, std::optional<int16_t> index) override;
  Widget* FirstWidget() override { return box_.get(); }

 protected:
  TextBox& box() const { return *box_; }

 private:
  void AppearanceChanged(std::u16string_view property);
  std::unique_ptr<TextBox> box_;
  bool refresh_on_appearance_;
};

// BackColor, ForeColor, Font, Enabled and IMEMode (an enumeration), as class T (a
// TextValueControl, or a control of several text boxes with the same members) has them.
template <class T, class C>
MemberTableBuilder<C>& AddTextLookRowsOf(MemberTableBuilder<C>& b) {
  return b.Property(u"BackColor", &T::BackColor, &T::SetBackColor)
      .Property(u"ForeColor", &T::ForeColor, &T::SetForeColor)
      .Property(u"Font", &T::Font, &T::SetFont)
      .Property(u"Enabled", &T::Enabled, &T::SetEnabled)
      .Property(u"IMEMode", &T::IMEMode, &T::SetIMEMode)
      .AsEnum(u"DremalIMEMode");
}

// BackColor, ForeColor, Font, Enabled, IMEMode (an enumeration) and MaxLength of the text box.
template <class C>
MemberTableBuilder<C>& AddTextAppearanceRows(MemberTableBuilder<C>& b) {
  using T = TextValueControl;
  return AddTextLookRowsOf<T>(b).Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength);
}

// Text, the control's own Value, SelStart, SelLength and SelText, all hidden, as class T has
// them.
template <class T, class C, class Get, class Set>
MemberTableBuilder<C>& AddTextValueRowsOf(MemberTableBuilder<C>& b, Get value, Set set_value) {
  return b.Property(u"Text", &T::Text, &T::SetText)
      .Hidden()
      .Property(u"Value", value, set_value)
      .Hidden()
      .Property(u"SelStart", &T::SelStart, &T::SetSelStart)
      .Hidden()
      .Property(u"SelLength", &T::SelLength, &T::SetSelLength)
      .Hidden()
      .Property(u"SelText", &T::SelText, &T::SetSelText)
      .Hidden();
}

// The same rows of a TextValueControl.
template <class C, class Get, class Set>
MemberTableBuilder<C>& AddTextValueRows(MemberTableBuilder<C>& b, Get value, Set set_value) {
  return AddTextValueRowsOf<TextValueControl>(b, value, set_value);
}

// The control's own DefaultValue, then KeyName and SectionName: the stored-value contract's
// saved members.
template <class C, class Get, class Set>
MemberTableBuilder<C>& AddStoredValueRows(MemberTableBuilder<C>& b, Get default_value,
                                          Set set_default_value) {
  using T = ValueControl;
  return b.Property(u"DefaultValue", default_value, set_default_value)
      .Property(u"KeyName", &T::KeyName, &T::SetKeyName)
      .Property(u"SectionName", &T::SectionName, &T::SetSectionName);
}

}  // namespace dremal
