/*
 * Describes the plain Label and CommandButton to the framework and finds them by name. The label
 * keeps its caption itself, while the button control passes its caption and size to a headless
 * widget and turns that widget's click into its own Click event. Class descriptions and member
 * tables are function statics, built at the first call and kept, so references and pointers to
 * them stay valid.
 */
#include "dremal/host/headless/plain_controls.h"

#include "dremal/host/headless/headless_form.h"

namespace dremal::headless {

const ControlClass& PlainLabel::Class() {
  static const ControlClass c{
      .name = u"Label",
      .design_width = 1215,
      .design_height = 255,
      .create = MakeControl<PlainLabel>,
      .members = &PlainLabel::Table,
  };
  return c;
}

const MemberTable& PlainLabel::Table() {
  static const MemberTable table =
      MemberTableBuilder<PlainLabel>(u"Label")
          .Property(u"Caption", &PlainLabel::Caption, &PlainLabel::SetCaption)
          .Build();
  return table;
}

// The default given here has to match the one in WriteProperties, so that saving and loading agree
// on an unset caption.
void PlainLabel::ReadProperties(const PropertyBag& bag) {
  caption_ = ReadSaved(bag, u"Caption", std::u16string());
}

void PlainLabel::WriteProperties(PropertyBag& bag) {
  WriteSaved(bag, u"Caption", caption_, std::u16string());
}

// The cast is unchecked: the site has to be a HeadlessSite. The callback may capture this because
// the control owns the button, and Click, declared before button_, is destroyed after it.
PlainCommandButton::PlainCommandButton(ControlSite& site)
    : Control(site),
      button_(std::make_unique<HeadlessCommandButton>(static_cast<HeadlessSite&>(site), u"")) {
  button_->on_click = [this] { Click(); };
}

const ControlClass& PlainCommandButton::Class() {
  static const ControlClass c{
      .name = u"CommandButton",
      .design_width = 1215,
      .design_height = 495,
      .create = MakeControl<PlainCommandButton>,
      .members = &PlainCommandButton::Table,
  };
  return c;
}

const MemberTable& PlainCommandButton::Table() {
  static const MemberTable table =
      MemberTableBuilder<PlainCommandButton>(u"CommandButton")
          .Property(u"Caption", &PlainCommandButton::Caption, &PlainCommandButton::SetCaption)
          .Event(u"Click", &PlainCommandButton::Click)
          .Build();
  return table;
}

void PlainCommandButton::ReadProperties(const PropertyBag& bag) {
  SetCaption(ReadSaved(bag, u"Caption", std::u16string()));
}

void PlainCommandButton::WriteProperties(PropertyBag& bag) {
  WriteSaved(bag, u"Caption", Caption(), std::u16string());
}

void PlainCommandButton::Resize() { button_->Move(0, 0, site().Width(), site().Height()); }

// Names match without regard to case, so "label" finds the Label class.
const ControlClass* FindPlainClass(std::u16string_view name) {
  if (EqualsIgnoreCase(name, u"Label")) return &PlainLabel::Class();
  if (EqualsIgnoreCase(name, u"CommandButton")) return &PlainCommandButton::Class();
  return nullptr;
}

}  // namespace dremal::headless
