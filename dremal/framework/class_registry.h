// ControlClass: what the library knows of a public control class before an instance exists
// (its name, design size, toolbox picture, whether it is invisible at run time, its member
// table) and how to create one on a site. The list of classes itself is the module's
// (dremal/module/classes.h). A class whose constructor takes the site and whose members are
// C::Table writes its entry with ClassOf:
//
//   const ControlClass& NumInputBox::Class() {
//     static const ControlClass c = ClassOf<NumInputBox>(u"NumInputBox", 3165, 780, 30014);
//     return c;
//   }
//
// Anything else (a test's probe class, say) writes the record with designated initialisers.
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

// The class record of C: the name, design size (twips) and toolbox picture given, created by
// MakeControl<C>, members from C::Table, visible at run time.
template <class C>
ControlClass ClassOf(std::u16string name, float design_width, float design_height,
                     int32_t toolbox_picture) {
  return ControlClass{
      .name = std::move(name),
      .design_width = design_width,
      .design_height = design_height,
      .toolbox_picture = toolbox_picture,
      .create = MakeControl<C>,
      .members = &C::Table,
  };
}

}  // namespace dremal
