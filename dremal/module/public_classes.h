// The public classes that this build of the module carries: the rows of the identity table
// (library_identity.h) whose class the module has, in the order the library declares them.
// A control is carried once its class is in the class list (classes.cpp); the class that holds
// the enumerations is always carried; a property page once it is in the page list.
//
//   for (const PublicClass& c : PublicClasses())
//     if (c.control != nullptr) ... c.control->toolbox_picture ...
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/module/library_identity.h"

namespace dremal {

struct PublicClass {
  const ClassIdentity* identity = nullptr;
  // The control's class; nullptr for a class that is not a control.
  const ControlClass* control = nullptr;
};

// Throws Error 5 naming the class when the class list holds a class that the identity table
// does not declare as a control (it would have no identifiers).
std::vector<PublicClass> PublicClasses();

// The carried class with that class identifier (see FindClassIdentityById); nullopt when the
// module carries none.
std::optional<PublicClass> FindPublicClassById(std::string_view class_id);

}  // namespace dremal
