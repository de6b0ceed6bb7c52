// `dremal typelib [--json]`: prints the library's type library (dremal/module/type_library.h)
// as text or as JSON.
#pragma once

namespace dremal::cli {

// Exit 0 after printing; 2 for an argument it does not know (with the usage on stderr), 1 when
// the listing cannot be built (its error on stderr).
int RunTypelib(int argc, char** argv);

}  // namespace dremal::cli
