/*
 * Answers the screen verbs without Qt: an error line on stderr and exit code 2.
 */
#include <iostream>

#include "tools/dremal/show.h"

namespace dremal::cli {

int RunShow(int, char**) {
  std::cerr << "dremal show: this build has no Qt host\n";
  return 2;
}

int RunDesign(int, char**) {
  std::cerr << "dremal design: this build has no Qt host\n";
  return 2;
}

}  // namespace dremal::cli
