#include "dremal/host/headless/plain_controls.h"

#include "dremal/host/headless/headless_form.h"

namespace dremal::headless {

const ControlClass& PlainLabel::Class() {
  static const ControlClass c{u"Label",
                              1215,
                              255,
                              0,
                              false,
                              [](ControlSite& s) { return std::make_unique<PlainLabel>(s); },
                              &PlainLabel::Table};
  return c;
}

const MemberTable& PlainLabel::Table() {
  static const MemberTable table =
      MemberTableBuilder<PlainLabel>(u"Label")
          .Property(u"Caption", &PlainLabel::Caption, &PlainLabel::SetCaption)
          .Build();
  return table;
}

void PlainLabel::ReadProperties(const PropertyBag& bag) {
  caption_ = bag.ReadProperty(u"Caption", Variant::Text(u"")).ToText();
}

void PlainLabel::WriteProperties(PropertyBag& bag) {
  bag.WriteProperty(u"Caption", Variant::Text(caption_), Variant::Text(u""));
}

PlainCommandButton::PlainCommandButton(ControlSite& site)
    : Control(site),
      button_(std::make_unique<HeadlessCommandButton>(static_cast<HeadlessSite&>(site), u"")) {
  button_->on_click = [this] { Click(); };
}

const ControlClass& PlainCommandButton::Class() {
  static const ControlClass c{
      u"CommandButton",
      1215,
      495,
      0,
      false,
      [](ControlSite& s) { return std::make_unique<PlainCommandButton>(s); },
      &PlainCommandButton::Table};
  return c;
}

const MemberTable& PlainCommandButton::Table() {
  static const MemberTable table =
      MemberTableBuilder<PlainCommandButton>(u"CommandButton")
          .Property(u"Caption", &PlainCommandButton::Caption, &PlainCommandButton::SetCaption)
          .Event(u"Click", 1)
          .Build();
  return table;
}

void PlainCommandButton::ReadProperties(const PropertyBag& bag) {
  SetCaption(bag.ReadProperty(u"Caption", Variant::Text(u"")).ToText());
}

void PlainCommandButton::WriteProperties(PropertyBag& bag) {
  bag.WriteProperty(u"Caption", Variant::Text(Caption()), Variant::Text(u""));
}

void PlainCommandButton::Resize() { button_->Move(0, 0, site().Width(), site().Height()); }

const ControlClass* FindPlainClass(std::u16string_view name) {
  if (EqualsIgnoreCase(name, u"Label")) return &PlainLabel::Class();
  if (EqualsIgnoreCase(name, u"CommandButton")) return &PlainCommandButton::Class();
  return nullptr;
}

}  // namespace dremal::headless
