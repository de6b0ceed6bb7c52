// The library's public control classes, in the order the library declares them.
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

}  // namespace dremal
