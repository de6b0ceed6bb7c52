// The task-menu entry "Edit Dremal properties..." of a control with property pages in Qt
// Designer: the control's pages (property_pages.h), what they change written back through
// Designer, so that undo and the .ui file see it.
//
//   manager->registerExtensions(new PropertyPagesTaskMenuFactory(LibraryPropertyPages(), manager),
//                               Q_TYPEID(QDesignerTaskMenuExtension));
#pragma once

#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

#include "tools/designer/property_pages.h"

namespace dremal::designer {

class ControlWidget;

// "Edit Dremal properties...": the control's property pages, what they change written back
// through Designer (so that undo and the .ui file see it).
class PropertyPagesTaskMenu : public QObject, public QDesignerTaskMenuExtension {
  Q_OBJECT
  Q_INTERFACES(QDesignerTaskMenuExtension)

 public:
  PropertyPagesTaskMenu(ControlWidget& widget, const PropertyPages& pages, QObject* parent);
  QAction* preferredEditAction() const override { return action_; }
  QList<QAction*> taskActions() const override { return {action_}; }

 private:
  void Edit();

  ControlWidget& widget_;
  const PropertyPages& pages_;
  QAction* action_;
};

// Gives a ControlWidget of a class with property pages its task menu.
class PropertyPagesTaskMenuFactory : public QExtensionFactory {
 public:
  PropertyPagesTaskMenuFactory(const PropertyPages& pages, QExtensionManager* parent);

 protected:
  QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;

 private:
  const PropertyPages& pages_;
};

}  // namespace dremal::designer
