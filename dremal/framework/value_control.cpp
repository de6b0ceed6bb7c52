/*
 * Implements the properties, events and saved form shared by controls that hold a value, most of
 * it for those built around one text box. The box itself holds the text, colours, font and
 * selection; the setters pass values to it and then report the property by name through Changed.
 * Box events are forwarded to the control's own, and losing the focus may start validation. The
 * read and write helpers move the appearance between the box and a PropertyBag.
 */
#include "dremal/framework/value_control.h"

#include "dremal/framework/keys_and_colors.h"

namespace dremal {

void ValueControl::SetSectionName(std::u16string v) {
  SetField(section_name_, std::move(v), u"SectionName");
}

void ValueControl::SetKeyName(std::u16string v) { SetField(key_name_, std::move(v), u"KeyName"); }

// Throws in user mode, so callers run it before they alter anything.
void ValueControl::RequireDesignTime() const {
  if (UserMode()) throw Error::Standard(kErrNotAtRunTime);
}

TextValueControl::TextValueControl(ControlSite& site, std::u16string widget_name,
                                   bool refresh_on_appearance)
    : ValueControl(site),
      box_(site.widgets().CreateTextBox(std::move(widget_name))),
      refresh_on_appearance_(refresh_on_appearance) {
  // Both calls need box_, which the initializer list has already created. The handlers capture
  // this, so the control must stay at its address while the box can raise events.
  ForwardBoxEvents();
  ValidateOnLostFocus();
}

void TextValueControl::ForwardBoxEvents() {
  TextBox& b = *box_;
  b.on_change = [this] { Change(); };
  b.on_click = [this] { Click(); };
  b.on_dbl_click = [this] { DblClick(); };
  b.on_key_down = [this](int16_t& key_code, int16_t& shift) { KeyDown(key_code, shift); };
  b.on_key_press = [this](int16_t& key_ascii) { KeyPress(key_ascii); };
  b.on_key_up = [this](int16_t& key_code, int16_t& shift) { KeyUp(key_code, shift); };
  b.on_mouse_down = RaiseMouse(MouseDown);
  b.on_mouse_move = RaiseMouse(MouseMove);
  b.on_mouse_up = RaiseMouse(MouseUp);
}

// Leaving the box runs the check when ValidateAtLostFocus is true; when it fails the focus goes
// back to the box. A lost focus that arrives while the control is still handling its own is left
// alone, so that two boxes that both give the focus back do not hand it to each other without
// end.
void TextValueControl::ValidateOnLostFocus() {
  box_->on_lost_focus = [this] {
    if (!validate_at_lost_focus_ || in_lost_focus_) return;
    in_lost_focus_ = true;
    // Clearing the flag in a destructor covers an exception from Validate or SetFocus too; a flag
    // left set would turn validation off for good.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{in_lost_focus_};
    // A box that was disabled or hidden while it had the focus cannot take it back (its
    // SetFocus would raise out of the host's focus change); the user has seen the box.
    if (!Validate() && box_->Enabled() && box_->Visible()) box_->SetFocus();
  };
}

void TextValueControl::SetValue(std::u16string v) {
  box_->SetText(std::move(v));
  Changed(u"Value");
}

void TextValueControl::SetDefaultValue(std::u16string v) {
  RequireDesignTime();
  SetField(default_value_, std::move(v), u"DefaultValue");
  // Passes the stored field because v has been moved from. A new default also replaces the current
  // value.
  SetValue(default_value_);
}

// Assigns the fields directly, so nothing is notified while a control gets its first values.
void TextValueControl::InitTextValueFields() {
  default_value_.clear();
  key_name_.clear();
  section_name_.clear();
  validate_at_lost_focus_ = kFirstValidateAtLostFocus;
}

void TextValueControl::Cls() { box_->SetText(u""); }
// Puts back the text kept by the latest Store. Like Cls, it goes straight to the box and does not
// call Changed.
void TextValueControl::Restore() { box_->SetText(stored_value_.ToText()); }
void TextValueControl::Store() { stored_value_ = Variant::Text(box_->Text()); }
void TextValueControl::Refresh() { site().Refresh(); }

// The font is not read here although WriteBoxAppearance writes it; ReadFont returns it for the
// caller to apply.
void TextValueControl::ReadBoxAppearance(const PropertyBag& bag, int32_t ime_mode_default) {
  box_->SetBackColor(ReadSaved(bag, u"BackColor", kColorWindowBackground));
  box_->SetEnabled(ReadSaved(bag, u"Enabled", true));
  box_->SetForeColor(ReadSaved(bag, u"ForeColor", kColorWindowText));
  box_->SetIMEMode(bag.ReadProperty(u"IMEMode", Variant::Int32(ime_mode_default)).ToInt16());
}

void ValueControl::WriteFont(PropertyBag& bag, const FontPtr& font) const {
  // The default is the ambient font, so a font that looks the same is not stored and the control
  // follows the ambient one at the next load.
  bag.WriteProperty(u"Font", Variant::FromFont(font), Variant::FromFont(site().ambient().Font()));
}

FontPtr ValueControl::ReadFont(const PropertyBag& bag) const {
  // An empty Variant as the default reveals an absent key. The ambient font is then cloned, which
  // keeps later changes to this control's font away from the shared object.
  const Variant saved = bag.ReadProperty(u"Font", Variant());
  return saved.IsEmpty() ? site().ambient().Font()->Clone() : saved.ToFont();
}

void TextValueControl::WriteBoxAppearance(PropertyBag& bag, int32_t ime_mode_default) const {
  WriteSaved(bag, u"BackColor", box_->BackColor(), kColorWindowBackground);
  WriteSaved(bag, u"Enabled", box_->Enabled(), true);
  // Sits between Enabled and ForeColor because the bag keeps keys in the order written, and that
  // order shows in the saved form.
  WriteFont(bag, box_->Font());
  WriteSaved(bag, u"ForeColor", box_->ForeColor(), kColorWindowText);
  WriteSaved(bag, u"IMEMode", box_->IMEMode(), ime_mode_default);
}

void TextValueControl::AppearanceChanged(std::u16string_view property) {
  Changed(property);
  // Only controls constructed with refresh_on_appearance repaint the site after a colour or font
  // change.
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
  // Checked before the box is touched, so a null font leaves the current one in place.
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
  box_->SetFont(std::move(f));
  AppearanceChanged(u"Font");
}

void TextValueControl::SetEnabled(bool v) {
  box_->SetEnabled(v);
  Changed(u"Enabled");
}

void TextValueControl::SetIMEMode(int32_t v) {
  // Comes first so that a refused value does not reach the box; loading reads this property as 16
  // bits as well.
  RequireInt16(v);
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
  // The text box is the one widget offered for matching.
  return MatchWidget(name, index, {box_.get()});
}

}  // namespace dremal
