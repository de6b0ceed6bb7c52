// The library's public control classes, in the order the library declares them, and its
// property pages.
//
//   if (const ControlClass* c = FindControlClass(u"numinputbox")) auto box = c->create(site);
#pragma once

#include <span>
#include <string_view>

#include "dremal/framework/class_registry.h"

namespace dremal {

std::span<const ControlClass> ControlClasses();
// Case-insensitive; nullptr for a name the library does not have.
const ControlClass* FindControlClass(std::u16string_view name);

// The library's public property page classes, in the order the library declares them.
std::span<const ControlClass> PropertyPageClasses();
// Case-insensitive; nullptr for a name that is not a page of the library.
const ControlClass* FindPropertyPageClass(std::u16string_view name);

}  // namespace dremal
