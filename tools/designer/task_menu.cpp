/*
 * Offers a control's property pages in Designer's task menu and carries their result into the
 * form. The factory makes a menu object only for a ControlWidget whose class has pages, and
 * triggering its action runs Edit. Edit reads the design properties before and after the dialog
 * and hands Designer those that differ.
 */
#include "tools/designer/task_menu.h"

#include <QAction>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

#include "dremal/designer/control_widget.h"
#include "dremal/host/qt/qt_convert.h"
#include "tools/designer/design_properties.h"

namespace dremal::designer {

namespace {

const QString kEditEntry = QStringLiteral("Edit Dremal properties...");

}  // namespace

// --- PropertyPagesTaskMenu -----------------------------------------------------------------

PropertyPagesTaskMenu::PropertyPagesTaskMenu(ControlWidget& widget, const PropertyPages& pages,
                                             QObject* parent)
    : QObject(parent), widget_(widget), pages_(pages), action_(new QAction(kEditEntry, this)) {
  connect(action_, &QAction::triggered, this, &PropertyPagesTaskMenu::Edit);
}

void PropertyPagesTaskMenu::Edit() {
  const auto& props = DesignProperties(widget_.control_class());
  std::vector<QVariant> before;
  for (const DesignProperty& p : props) {
    // Filled in the order of props, so before[i] belongs to props[i] in the loop below.
    before.push_back(widget_.property(qt::ToQString(p.name).toLatin1()));
  }
  pages_.Edit(widget_.host(), widget_.site(), &widget_);
  // The pages leave applied values in the control, while the comparison reads the widget's
  // properties, so this call must come between them.
  widget_.ShowProperties();
  // Through the form's cursor, so that the change can be undone and the form is modified.
  QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(&widget_);
  if (form == nullptr) return;
  for (size_t i = 0; i < props.size(); ++i) {
    const QString name = qt::ToQString(props[i].name);
    const QVariant now = widget_.property(name.toLatin1());
    // Equal values are skipped: closing the dialog with nothing applied sets no property.
    if (now != before[i]) form->cursor()->setWidgetProperty(&widget_, name, now);
  }
}

PropertyPagesTaskMenuFactory::PropertyPagesTaskMenuFactory(const PropertyPages& pages,
                                                           QExtensionManager* parent)
    : QExtensionFactory(parent), pages_(pages) {}

QObject* PropertyPagesTaskMenuFactory::createExtension(QObject* object, const QString& iid,
                                                       QObject* parent) const {
  // A null result means no extension here, for another interface as for a class without pages.
  if (iid != QLatin1String(Q_TYPEID(QDesignerTaskMenuExtension))) return nullptr;
  auto* widget = qobject_cast<ControlWidget*>(object);
  if (widget == nullptr || !pages_.Has(widget->control_class())) return nullptr;
  return new PropertyPagesTaskMenu(*widget, pages_, parent);
}

}  // namespace dremal::designer
