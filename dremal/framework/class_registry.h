// ControlClass: what the library knows of a public control class before an instance exists
// (its name, design size, toolbox picture, whether it is invisible at run time, its member
// table) and how to create one on a site. The list of classes itself is the module's
// (dremal/module/classes.h). A class writes its entry with designated initialisers, leaving
// out what it does not have:
//
//   static const ControlClass c{
//       .name = u"NumInputBox",
//       .design_width = 3165,
//       .design_height = 780,
//       .toolbox_picture = 30014,
//       .create = MakeControl<NumInputBox>,
//       .members = &NumInputBox::Table,
//   };
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dremal/framework/control.h"

namespace dremal {

struct ControlClass {
  std::u16string name;
  float design_width = 0;   // twips
  float design_height = 0;  // twips
  int32_t toolbox_picture = 0;
  bool invisible_at_run_time = false;
  std::function<std::unique_ptr<Control>(ControlSite&)> create;
  // The class's member table, without an instance.
  const MemberTable& (*members)() = nullptr;
  // The classes of the control's design-time property pages, in the order of their tabs.
  std::vector<const ControlClass& (*)()> property_pages;
};

// The `create` of a class whose constructor takes the site.
template <class C>
std::unique_ptr<Control> MakeControl(ControlSite& site) {
  return std::make_unique<C>(site);
}

}  // namespace dremal
