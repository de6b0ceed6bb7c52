// The verbs that need a screen: `dremal show FORM [--screenshot FILE.png]` opens a form file in a
// real window in run mode; `dremal design FORM ...` opens it at design time, with the
// controls' property pages and Save (see docs/property-pages.md).
#pragma once

namespace dremal::cli {

// argv holds the arguments after "show". Returns the process exit code.
int RunShow(int argc, char** argv);
// argv holds the arguments after "design". Returns the process exit code.
int RunDesign(int argc, char** argv);

}  // namespace dremal::cli
