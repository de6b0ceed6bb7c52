// How the Designer plugin reaches a control's property pages: whether a class has pages, and
// showing them for one control, which takes what the user applies. The plugin's task-menu entry
// "Edit Dremal properties..." is there only for the classes that have pages.
//
//   const PropertyPages& pages = LibraryPropertyPages();
//   if (pages.Has(cls)) pages.Edit(widget.host(), widget.site(), &widget);
#pragma once

#include "dremal/framework/class_registry.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/site_base.h"

class QWidget;

namespace dremal::designer {

class PropertyPages {
 public:
  virtual ~PropertyPages() = default;
  virtual bool Has(const ControlClass& cls) const = 0;
  // Shows the class's pages for the control at `site`, modal over `parent`, until the user
  // closes them; what the user applied is in the control then.
  virtual void Edit(qt::QtHost& host, SiteBase& site, QWidget* parent) const = 0;
};

// The library's pages, in the Qt host's property dialog.
const PropertyPages& LibraryPropertyPages();

}  // namespace dremal::designer
