/*
 * Wraps a QLabel and a QtCommandButton as form controls that live on the surface of their site.
 * FindQtPlainClass finds a class record by name; the record carries the function that creates the
 * control and the table through which its members are reached by name. Loading from a property bag
 * goes through SetCaption, so a loaded caption reaches the widget the same way as an assigned one.
 * Both constructors cast the site to QtSite and therefore need a site of this host.
 */
#include "dremal/host/qt/qt_plain_controls.h"

#include <QLabel>

#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_widgets.h"

namespace dremal::qt {

// --- QtPlainLabel ------------------------------------------------------------------------

QtPlainLabel::QtPlainLabel(ControlSite& site)
    : Control(site), label_(std::make_unique<QLabel>(&static_cast<QtSite&>(site).surface())) {
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Qt leaves a child hidden when it is added to a parent that is already visible; on a surface
  // not yet shown, the label appears together with it.
  if (label_->parentWidget()->isVisible()) label_->show();
}

// Defined here because the header only forward-declares QLabel, and unique_ptr needs the complete
// type to delete it. The button's destructor follows the same rule.
QtPlainLabel::~QtPlainLabel() = default;

const ControlClass& QtPlainLabel::Class() {
  static const ControlClass c{
      .name = u"Label",
      .design_width = 1215,
      .design_height = 255,
      .create = MakeControl<QtPlainLabel>,
      .members = &QtPlainLabel::Table,
  };
  return c;
}

const MemberTable& QtPlainLabel::Table() {
  static const MemberTable table =
      MemberTableBuilder<QtPlainLabel>(u"Label")
          .Property(u"Caption", &QtPlainLabel::Caption, &QtPlainLabel::SetCaption)
          .Build();
  return table;
}

void QtPlainLabel::SetCaption(std::u16string v) {
  // Caption reads this copy back, so the label's converted text is never the source of the value.
  caption_ = std::move(v);
  label_->setText(ToQString(caption_));
}

void QtPlainLabel::ReadProperties(const PropertyBag& bag) {
  SetCaption(ReadSaved(bag, u"Caption", std::u16string()));
}

void QtPlainLabel::WriteProperties(PropertyBag& bag) {
  WriteSaved(bag, u"Caption", caption_, std::u16string());
}

void QtPlainLabel::Resize() { label_->setGeometry(label_->parentWidget()->rect()); }

// --- QtPlainCommandButton ----------------------------------------------------------------

QtPlainCommandButton::QtPlainCommandButton(ControlSite& site)
    : Control(site),
      button_(std::make_unique<QtCommandButton>(static_cast<QtSite&>(site), u"",
                                                &static_cast<QtSite&>(site).surface())) {
  // Capturing this is sound because the control owns the button. button_ is declared after Click,
  // so it is destroyed first and the event outlives its caller.
  button_->on_click = [this] { Click(); };
}

QtPlainCommandButton::~QtPlainCommandButton() = default;

const ControlClass& QtPlainCommandButton::Class() {
  static const ControlClass c{
      .name = u"CommandButton",
      .design_width = 1215,
      .design_height = 495,
      .create = MakeControl<QtPlainCommandButton>,
      .members = &QtPlainCommandButton::Table,
  };
  return c;
}

const MemberTable& QtPlainCommandButton::Table() {
  static const MemberTable table =
      MemberTableBuilder<QtPlainCommandButton>(u"CommandButton")
          .Property(u"Caption", &QtPlainCommandButton::Caption, &QtPlainCommandButton::SetCaption)
          .Event(u"Click", &QtPlainCommandButton::Click)
          .Build();
  return table;
}

std::u16string QtPlainCommandButton::Caption() const { return button_->Caption(); }

void QtPlainCommandButton::SetCaption(std::u16string v) { button_->SetCaption(std::move(v)); }

void QtPlainCommandButton::ReadProperties(const PropertyBag& bag) {
  SetCaption(ReadSaved(bag, u"Caption", std::u16string()));
}

void QtPlainCommandButton::WriteProperties(PropertyBag& bag) {
  WriteSaved(bag, u"Caption", Caption(), std::u16string());
}

// Works in the site's units, while the label above takes its surface's rectangle in pixels. The
// origin is 0, 0 because the button is a child of the surface.
void QtPlainCommandButton::Resize() { button_->Move(0, 0, site().Width(), site().Height()); }

Widget* QtPlainCommandButton::FirstWidget() { return button_.get(); }

// The result points to a function-local static: it stays valid until the program ends, and the
// caller must not delete it.
const ControlClass* FindQtPlainClass(std::u16string_view name) {
  if (EqualsIgnoreCase(name, u"Label")) return &QtPlainLabel::Class();
  if (EqualsIgnoreCase(name, u"CommandButton")) return &QtPlainCommandButton::Class();
  return nullptr;
}

}  // namespace dremal::qt
