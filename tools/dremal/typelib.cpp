/*
 * Writes the type library listing to standard output, as text or JSON, once every argument has
 * been checked.
 */
#include "tools/dremal/typelib.h"

#include <iostream>
#include <string>

#include "dremal/module/type_library.h"
#include "tools/dremal/usage.h"

namespace dremal::cli {

int RunTypelib(int argc, char** argv) {
  bool json = false;
  for (int i = 0; i < argc; ++i) {
    // The std::string makes this compare characters; two char pointers would compare addresses.
    if (std::string(argv[i]) != "--json")
      return WrongArgument("typelib", "unknown option " + QuotedArgument(argv[i]));
    json = true;
  }
  try {
    std::cout << (json ? TypeLibraryJson() : TypeLibraryText());
  } catch (const std::exception& e) {
    std::cerr << "dremal typelib: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace dremal::cli
