#include "dremal/framework/value_control.h"

namespace dremal {

void ValueControl::SetSectionName(std::u16string v) {
  section_name_ = std::move(v);
  Changed(u"SectionName");
}

void ValueControl::SetKeyName(std::u16string v) {
  key_name_ = std::move(v);
  Changed(u"KeyName");
}

void ValueControl::RequireDesignTime() const {
  if (UserMode()) throw Error::Standard(kErrNotAtRunTime);
}

TextValueControl::TextValueControl(ControlSite& site, std::u16string widget_name,
                                   bool refresh_on_appearance)
    : ValueControl(site),
      box_(site.widgets().CreateTextBox(std::move(widget_name))),
      refresh_on_appearance_(refresh_on_appearance) {}

void TextValueControl::AppearanceChanged(std::u16string_view property) {
  Changed(property);
  if (refresh_on_appearance_) site().Refresh();
}

void TextValueControl::SetBackColor(Color c) {
  box_->SetBackColor(c);
  AppearanceChanged(u"BackColor");
}

void TextValueControl::SetForeColor(Color c) {
  box_->SetForeColor(c);
  AppearanceChanged(u"ForeColor");
}

void TextValueControl::SetFont(FontPtr f) {
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
  box_->SetFont(std::move(f));
  AppearanceChanged(u"Font");
}

void TextValueControl::SetEnabled(bool v) {
  box_->SetEnabled(v);
  Changed(u"Enabled");
}

void TextValueControl::SetIMEMode(int32_t v) {
  if (v < -32768 || v > 32767) throw Error::Standard(kErrOverflow);
  box_->SetIMEMode(v);
  Changed(u"IMEMode");
}

void TextValueControl::SetMaxLength(int16_t v) {
  box_->SetMaxLength(v);
  Changed(u"MaxLength");
}

void TextValueControl::SetText(std::u16string v) {
  box_->SetText(std::move(v));
  Changed(u"Text");
}

void TextValueControl::SetSelStart(int32_t v) {
  box_->SetSelStart(v);
  Changed(u"SelStart");
}

void TextValueControl::SetSelLength(int32_t v) {
  box_->SetSelLength(v);
  Changed(u"SelLength");
}

void TextValueControl::SetSelText(std::u16string v) {
  box_->SetSelText(std::move(v));
  Changed(u"SelText");
}

Widget* TextValueControl::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  return MatchWidget(name, index, {box_.get()});
}

}  // namespace dremal
