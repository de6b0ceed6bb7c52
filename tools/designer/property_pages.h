// How the Designer plugin reaches a control's property pages: whether a class has pages, and
// showing them for one control, which takes what the user applies. The plugin's task-menu entry
// "Edit Dremal properties..." is there only for the classes that have pages.
//
//   const PropertyPages& pages = LibraryPropertyPages();
//   if (pages.Has(cls) && pages.Edit(widget.control(), &widget)) widget.ShowProperties();
#pragma once

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"

class QWidget;

namespace dremal::designer {

class PropertyPages {
 public:
  virtual ~PropertyPages() = default;
  virtual bool Has(const ControlClass& cls) const = 0;
  // Shows the class's pages for `control`, modal over `parent`; true when the user applied a
  // change to the control.
  virtual bool Edit(Control& control, QWidget* parent) const = 0;
};

// The pages this build of the library has.
const PropertyPages& LibraryPropertyPages();

}  // namespace dremal::designer
