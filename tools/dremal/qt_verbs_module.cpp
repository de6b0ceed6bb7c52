// The entry points of the module dremal-qt-verbs.so, which the program loads for `dremal show`
// and `dremal design` (tools/dremal/qt_verbs.h).
#include "tools/dremal/qt_verbs.h"
#include "tools/dremal/show.h"

extern "C" {

__attribute__((visibility("default"))) int dremal_qt_verbs_show(int argc, char** argv) {
  return dremal::cli::RunShow(argc, argv);
}

__attribute__((visibility("default"))) int dremal_qt_verbs_design(int argc, char** argv) {
  return dremal::cli::RunDesign(argc, argv);
}

}  // extern "C"
