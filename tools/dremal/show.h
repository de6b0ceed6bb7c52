// `dremal show FORM [--screenshot FILE.png]`: opens a form file in a real window, in run mode.
#pragma once

namespace dremal::cli {

// argv holds the arguments after "show". Returns the process exit code.
int RunShow(int argc, char** argv);

}  // namespace dremal::cli
