#include "dremal/framework/value_control.h"

#include "dremal/framework/keys_and_colors.h"

namespace dremal {

using V = ValueControl;
using T = TextValueControl;

const Prop<V, std::u16string> V::kSectionName{u"SectionName", &V::section_name_, u""};
const Prop<V, std::u16string> V::kKeyName{u"KeyName", &V::key_name_, u""};

const Prop<T, Color> T::kBackColor{u"BackColor", &T::box, &TextBox::BackColor,
                                   &TextBox::SetBackColor, kColorWindowBackground};
const Prop<T, Color> T::kForeColor{u"ForeColor", &T::box, &TextBox::ForeColor,
                                   &TextBox::SetForeColor, kColorWindowText};
// Saved with the ambient font as the default.
const Prop<T, FontPtr> T::kFont{u"Font", &T::box, &TextBox::Font, &TextBox::SetFont, nullptr};
const Prop<T, bool> T::kEnabled{u"Enabled", &T::box, &TextBox::Enabled, &TextBox::SetEnabled, true};
// Saved with the control's own default (ReadBoxAppearance, WriteBoxAppearance).
const Prop<T, int32_t> T::kIMEMode{
    u"IMEMode",           &T::box, &TextBox::IMEMode,
    &TextBox::SetIMEMode, 0,       {.enumeration = u"DremalIMEMode"}};
const Prop<T, int16_t> T::kMaxLength{u"MaxLength", &T::box, &TextBox::MaxLength,
                                     &TextBox::SetMaxLength, 0};
const TextEntryProps<T> T::kEntry{&T::box, &T::box};
const Prop<T, std::u16string> T::kValue{u"Value",          &T::box, &TextBox::Text,
                                        &TextBox::SetText, u"",     TextEntryProps<T>::kOptions};
const Prop<T, std::u16string> T::kDefaultValue{
    u"DefaultValue", &T::default_value_, u"", {.flags = kPropDesignTimeOnly}};
const Prop<T, bool> T::kValidateAtLostFocus{u"ValidateAtLostFocus", &T::validate_at_lost_focus_,
                                            T::kFirstValidateAtLostFocus};

// Throws in user mode, so callers run it before they alter anything.
void ValueControl::RequireDesignTime() const {
  if (UserMode()) throw Error::Standard(kErrNotAtRunTime);
}

TextValueControl::TextValueControl(ControlSite& site, std::u16string widget_name,
                                   bool refresh_on_appearance)
    : ValueControl(site),
      StandardEvents(static_cast<EventSink&>(*this)),
      box_(site.widgets().CreateTextBox(std::move(widget_name))),
      refresh_on_appearance_(refresh_on_appearance) {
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

void TextValueControl::SetDefaultValue(TextArg v) {
  kDefaultValue.Set(*this, std::move(v));
  SetValue(default_value_);
}

void TextValueControl::InitTextValueFields() {
  static const SavedProps<TextValueControl> fields{kDefaultValue, kKeyName, kSectionName,
                                                   kValidateAtLostFocus};
  fields.Init(*this);
}

void TextValueControl::Cls() { box_->SetText(u""); }
// Puts back the text kept by the latest Store. Like Cls, it goes straight to the box and does not
// call Changed.
void TextValueControl::Restore() { box_->SetText(stored_value_.ToText()); }
void TextValueControl::Store() { stored_value_ = Variant::Text(box_->Text()); }
void TextValueControl::Refresh() { site().Refresh(); }

void TextValueControl::ReadBoxAppearance(const PropertyBag& bag, int32_t ime_mode_default) {
  static const SavedProps<TextValueControl> colours{kBackColor, kEnabled, kForeColor};
  colours.Read(*this, bag);
  kIMEMode.NamedKey(*this, bag, [&] {
    box_->SetIMEMode(bag.ReadProperty(kIMEMode.key(), Variant::Int32(ime_mode_default)).ToInt16());
  });
}

void TextValueControl::WriteBoxAppearance(PropertyBag& bag, int32_t ime_mode_default) const {
  kBackColor.Write(*this, bag);
  kEnabled.Write(*this, bag);
  kFont.Write(*this, bag);
  kForeColor.Write(*this, bag);
  WriteSaved(bag, kIMEMode.key(), box_->IMEMode(), ime_mode_default);
}

void TextValueControl::RepaintOnAppearance() {
  if (refresh_on_appearance_) site().Refresh();
}

void TextValueControl::SetBackColor(Color c) {
  kBackColor.Set(*this, c);
  RepaintOnAppearance();
}

void TextValueControl::SetForeColor(Color c) {
  kForeColor.Set(*this, c);
  RepaintOnAppearance();
}

void TextValueControl::SetFont(FontPtr f) {
  kFont.Named(*this, [&] { RequireFont(f); });
  kFont.Set(*this, std::move(f));
  RepaintOnAppearance();
}

void TextValueControl::SetIMEMode(int32_t v) {
  kIMEMode.Named(*this, [&] { RequireInt16(v); });
  kIMEMode.Set(*this, v);
}

Widget* TextValueControl::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  // The text box is the one widget offered for matching.
  return MatchWidget(name, index, {box_.get()});
}

}  // namespace dremal
