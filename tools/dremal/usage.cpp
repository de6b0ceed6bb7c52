/*
 * Holds the help text of the verbs in one table and prints it in three sizes: the synopsis alone,
 * the synopsis with its description, and the synopses of the whole program. All three lay out
 * their synopsis lines through PrintSynopsis, so these line up alike. WrongArgument joins an error
 * message to the verb's synopsis and supplies the exit code, so that a verb can return its result
 * directly.
 */
#include "tools/dremal/usage.h"

#include <iostream>

#include "dremal/framework/text.h"
#include "dremal/host/trace_format.h"

namespace dremal::cli {

namespace {

// Each entry is a name, a synopsis and a description. The order here is the order of the program
// help. A synopsis may span several lines, split at '\n'; a description ends without a line break,
// because PrintHelp adds it. The array has static storage, so spans and pointers into it stay
// valid for the whole run.
constexpr VerbUsage kVerbs[] = {
    {"run", "dremal run [FORM] [--script FILE] [--transcript]",
     "Opens FORM (a form file) in the headless host when given, runs the script FILE (standard\n"
     "input without --script) and prints the trace on standard output.\n"
     "  --script FILE  the script: a regular file of at most 64 MB\n"
     "  --transcript   print the script back with the actual lines as `> ` lines\n"
     "Exit codes: 0 the script ran to its end; 2 a script that cannot be read or parsed, a form\n"
     "that cannot be loaded (no script runs), or a wrong argument."},
    {"test", "dremal test FILE|FOLDER...",
     "Runs each transcript (a script with its expected `> ` lines), each in a fresh temporary\n"
     "folder, and prints one line per failing file and the summary `N passed, N failed`.\n"
     "A FOLDER stands for every *.dts file below it, in name order.\n"
     "Exit codes: 0 all passed; 1 any failed (an unreadable file fails); 2 no transcript ran\n"
     "(none found, none readable), or a wrong argument."},
    {"show", "dremal show FORM [--screenshot FILE.png] [--trace]",
     "Opens FORM in a real window, in run mode (the Qt host).\n"
     "  --screenshot FILE.png  write the window's picture and end; no message box is shown:\n"
     "                         its `msgbox` line goes to standard output and it is answered\n"
     "                         with its default button\n"
     "  --trace                print the trace lines on standard output\n"
     "Needs a display; with --screenshot, when no display is reachable and QT_QPA_PLATFORM is\n"
     "unset, the offscreen platform is chosen.\n"
     "Exit codes: 0 the window was closed or the picture written; 2 no display, a form that\n"
     "cannot be loaded, a picture that cannot be written, or a wrong argument."},
    {"design",
     "dremal design FORM [--pages CONTROL | --about CONTROL] [--screenshot FILE.png]\n"
     "dremal design FORM [--select CONTROL[,CONTROL...]] [--grid TWIPS] [--screenshot FILE.png]\n"
     "                   [--tools FILE.png]\n"
     "dremal design FORM --save",
     "Opens FORM at design time in a real window (the Qt host), with a toolbox and a property\n"
     "list beside it: the mouse and keys select, move, resize, add and delete controls on a\n"
     "grid, Ctrl+Z and Ctrl+Y undo and redo; a context menu on each control opens its property\n"
     "pages or its About entry; Save (Ctrl+S) writes the form file, and closing a changed form\n"
     "asks whether to save it.\n"
     "  --pages CONTROL        open the control's property pages at once\n"
     "  --about CONTROL        run the control's About entry at once\n"
     "  --select CONTROL,...   select these controls at first\n"
     "  --grid TWIPS           the grid step (120 unless set otherwise)\n"
     "  --tools FILE.png       write the picture of the toolbox and property list and end\n"
     "  --screenshot FILE.png  write the window's picture (with --pages, FILE-1.png ... one per\n"
     "                         page) and end\n"
     "  --save                 write the form file again, as Save does, and end (an untouched\n"
     "                         form keeps its bytes)\n"
     "With --screenshot, --tools or --save no message box is shown: its `msgbox` line goes to "
     "standard\n"
     "output and it is answered with its default button; when no display is reachable and\n"
     "QT_QPA_PLATFORM is unset, the offscreen platform is chosen. Otherwise a display is needed.\n"
     "Exit codes: 0 the window was closed, the picture or the form written; 2 no display, a form\n"
     "that cannot be loaded or written, no such control, or a wrong argument."},
    {"typelib", "dremal typelib [--json]",
     "Prints the type library: every class with its members, as text or, with --json, as JSON.\n"
     "Exit codes: 0 printed; 1 the listing failed; 2 a wrong argument."},
    {"help", "dremal help [VERB]",
     "Prints what VERB does, or every verb's usage.\n"
     "Exit codes: 0 printed; 2 an unknown verb."},
};

// Prints each line of a synopsis behind a lead: `first` for the first line, then seven spaces, the
// width of "usage: ". The synopsis of `design` gives four lines, with "usage: " on the first and
// the other three indented below it. An empty synopsis prints nothing, not even the lead.
void PrintSynopsis(std::ostream& out, std::string_view synopsis, std::string_view first) {
  std::string_view lead = first;
  while (!synopsis.empty()) {
    const size_t end = synopsis.find('\n');
    out << lead << synopsis.substr(0, end) << '\n';
    // The last line has no '\n', and substr has already taken all of it. Without this break, npos
    // + 1 would wrap to 0, remove nothing and repeat the line forever.
    if (end == std::string_view::npos) break;
    synopsis.remove_prefix(end + 1);
    lead = "       ";
  }
}

}  // namespace

std::span<const VerbUsage> VerbUsages() { return kVerbs; }

// Compares the name exactly, case included. The result points into the table, so the caller must
// not free it; an unknown name gives nullptr.
const VerbUsage* FindVerbUsage(std::string_view name) {
  for (const VerbUsage& v : kVerbs) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

void PrintUsage(std::ostream& out, const VerbUsage& verb) {
  PrintSynopsis(out, verb.synopsis, "usage: ");
}

void PrintHelp(std::ostream& out, const VerbUsage& verb) {
  PrintUsage(out, verb);
  // The first '\n' makes a blank line between synopsis and description, since PrintUsage has
  // already ended its own last line.
  out << '\n' << verb.description << '\n';
}

void PrintProgramHelp(std::ostream& out) {
  out << "dremal: runs, tests, shows and designs forms of the Dremal controls.\n\n";
  std::string_view lead = "usage: ";
  for (const VerbUsage& v : kVerbs) {
    PrintSynopsis(out, v.synopsis, lead);
    // Only the first verb is printed behind "usage: "; the later ones start with the same seven
    // spaces that PrintSynopsis gives continuation lines.
    lead = "       ";
  }
  // These forms are options and not verbs, so they have no table entry and carry their indent in
  // the text.
  out << "       dremal --help | -h | --version\n\n"
         "`dremal help VERB` (or `dremal VERB --help`) tells what VERB does, its options and its\n"
         "exit codes. See docs/runner.md.\n";
}

// The argument's bytes are decoded as UTF-8 first, because QuoteText is given the decoded text.
std::string QuotedArgument(std::string_view argument) { return QuoteText(FromUtf8(argument)); }

// Writes to standard error, which keeps standard output free for a verb's own results. A verb that
// is not in the table gets the message without a usage line, and the return value is 2 either way.
int WrongArgument(std::string_view verb, const std::string& why) {
  std::cerr << "dremal " << verb << ": " << why << '\n';
  if (const VerbUsage* v = FindVerbUsage(verb)) PrintUsage(std::cerr, *v);
  return 2;
}

}  // namespace dremal::cli
