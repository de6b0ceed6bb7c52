// The verbs that need a screen, as the program starts them: `dremal show` and `dremal design`
// load the Qt host from the module dremal-qt-verbs.so only when they run, so that the other
// verbs load no Qt. The module is looked up at DREMAL_QT_VERBS_PATH relative to the program's
// own folder (/proc/self/exe), the same in the build tree as once installed:
// ../lib/dremal/modules/dremal-qt-verbs.so.
// It links no copy of the library: its references resolve to the program's one copy, which the
// program exports (-rdynamic), so both share one set of registries and statics.
//
//   {"show", &dremal::cli::ShowVerb},   // the row of main.cpp's verb table
#pragma once

namespace dremal::cli {

// argv holds the arguments after "show" (after "design"). Each returns the process exit code:
// the verb's own, or 2 with a message on standard error when the Qt host cannot be loaded.
int ShowVerb(int argc, char** argv);
int DesignVerb(int argc, char** argv);

}  // namespace dremal::cli

// What the module exports: one C entry point a verb, calling its RunShow and RunDesign
// (tools/dremal/show.h).
namespace dremal::cli {

using QtVerbEntry = int (*)(int argc, char** argv);
inline constexpr const char* kQtShowEntry = "dremal_qt_verbs_show";
inline constexpr const char* kQtDesignEntry = "dremal_qt_verbs_design";

}  // namespace dremal::cli
