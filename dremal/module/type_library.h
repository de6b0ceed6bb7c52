// The library's type library: its identity, the public classes the module carries in
// declaration order (kind, identifiers, toolbox picture, the members of the default interface
// and the events of the event interface, all from the classes' member tables), the
// enumerations with every value and the toolbox pictures. One listing, printed as JSON or as
// text (`dremal typelib`); docs/library.md describes it.
//
//   std::string json = TypeLibraryJson();   // {"name": "Dremal", ..., "classes": [...], ...}
//   std::string text = TypeLibraryText();   // "library Dremal 1.3 {...}\n..."
#pragma once

#include <string>

#include "dremal/framework/member_table.h"

namespace dremal {

// The name the listing gives a declared type: "int16", "text", "font" ...
std::string TypeName(ValueType type);

// Indented by two, ending with a line feed. Throws as PublicClasses does.
std::string TypeLibraryJson();
// The same listing for reading, one line per class, member, event and constant.
std::string TypeLibraryText();

}  // namespace dremal
