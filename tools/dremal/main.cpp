// dremal: runs a form headless from a script (run), checks transcripts (test), shows a form in
// a real window (show), edits its design-time settings in a real window (design), lists the
// type library (typelib). See docs/runner.md, docs/property-pages.md and docs/library.md.
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/text.h"
#include "dremal/host/trace_format.h"
#include "dremal/platform/config_folder.h"
#include "tools/dremal/runner.h"
#include "tools/dremal/script.h"
#include "tools/dremal/qt_verbs.h"
#include "tools/dremal/transcript.h"
#include "tools/dremal/typelib.h"
#include "tools/dremal/usage.h"

#ifndef DREMAL_VERSION
// Stands in when the build passes no version, so that `--version` still prints a line: "dremal
// unknown".
#define DREMAL_VERSION "unknown"
#endif

namespace {

using dremal::cli::QuotedArgument;
using dremal::cli::WrongArgument;

// An empty form means that no form is opened before the script, and an empty script_file means
// that the script comes from standard input.
struct RunOptions {
  std::string form, script_file;
  bool transcript = false;
};

// Reads the arguments of `dremal run`; the message of the first wrong one.
std::optional<std::string> ParseRunArgs(int argc, char** argv, RunOptions& o) {
  // Kept apart from script_file, because an empty FILE leaves that string empty and a second
  // --script must still be refused.
  bool has_script = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--script") {
      if (i + 1 >= argc) return "--script needs a FILE";
      if (has_script) return "--script is given twice";
      // Stepping i past the value here makes a FILE that begins with a dash a file name and not an
      // unknown option.
      o.script_file = argv[++i];
      has_script = true;
    } else if (a == "--transcript") {
      o.transcript = true;
    } else if (a.starts_with("-")) {
      return "unknown option " + QuotedArgument(a);
    } else if (!o.form.empty()) {
      return "a second FORM " + QuotedArgument(a) + " (one form file at most)";
    } else {
      o.form = a;
    }
  }
  return std::nullopt;
}

// Returns 2 when the script or the form fails before the first command, and 0 once the script has
// run, even if commands in it printed fail or error lines.
int Run(int argc, char** argv) {
  RunOptions o;
  if (const auto wrong = ParseRunArgs(argc, argv, o)) return WrongArgument("run", *wrong);
  const std::string label = o.script_file.empty() ? "<stdin>" : o.script_file;
  std::string text;
  try {
    // The whole input is read before anything runs, so a script on standard input takes effect
    // after its end has been reached.
    text = o.script_file.empty() ? dremal::cli::ReadScriptStream(std::cin, label)
                                 : dremal::cli::ReadScriptFile(o.script_file);
    // A script that cannot be parsed runs nothing.
    dremal::cli::CheckScript(text, label);
  } catch (const dremal::cli::ScriptReadError& e) {
    std::cerr << dremal::EscapeLine(dremal::FromUtf8(e.what())) << "\n";
    return 2;
  } catch (const dremal::cli::ScriptError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  dremal::cli::Runner runner(std::filesystem::current_path(),
                             dremal::platform::DefaultConfigFolder());
  const auto print = [](const std::string& line) { std::cout << line << "\n"; };
  // With --transcript, output lines get "> " in front, which tells them from the script lines
  // echoed among them.
  const auto print_expected = [](const std::string& line) { std::cout << "> " << line << "\n"; };
  if (!o.form.empty()) {
    // A form that cannot be loaded runs no script.
    if (const auto failure = runner.OpenForm(o.form, o.transcript ? print_expected : print)) {
      std::cerr << dremal::EscapeLine(dremal::cli::DecodeText(*failure)) << "\n";
      return 2;
    }
  }
  dremal::cli::ScriptReader reader(text, label);
  for (dremal::cli::ScriptLine l; reader.Next(l);) {
    // A line that holds no command is still echoed, so the transcript keeps the script's full
    // text.
    if (o.transcript) std::cout << l.line << "\n";
    if (l.command) runner.Run(*l.command, o.transcript ? print_expected : print);
  }
  return 0;
}

// The range constructor copies the arguments; the check before it ensures there is at least one.
int Test(int argc, char** argv) {
  if (argc < 1) return WrongArgument("test", "needs a FILE or a FOLDER");
  return dremal::cli::RunTranscripts(std::vector<std::string>(argv, argv + argc));
}

int Help(int argc, char** argv) {
  // `dremal --help` arrives here with a null argv, so argv must not be read before this test.
  if (argc == 0) {
    dremal::cli::PrintProgramHelp(std::cout);
    return 0;
  }
  if (argc > 1) return WrongArgument("help", "takes one VERB");
  const dremal::cli::VerbUsage* verb = dremal::cli::FindVerbUsage(argv[0]);
  if (verb == nullptr) return WrongArgument("help", "unknown verb " + QuotedArgument(argv[0]));
  dremal::cli::PrintHelp(std::cout, *verb);
  return 0;
}

// The program's verbs: each gets the arguments after its name. A new verb is one row here
// and one in the usage table (tools/dremal/usage.cpp).
struct ProgramVerb {
  std::string_view name;
  int (*run)(int argc, char** argv);
};
constexpr ProgramVerb kVerbs[] = {
    {"run", &Run},
    {"test", &Test},
    {"show", &dremal::cli::ShowVerb},
    {"design", &dremal::cli::DesignVerb},
    {"typelib", &dremal::cli::RunTypelib},
    {"help", &Help},
};

bool IsHelpOption(std::string_view a) { return a == "--help" || a == "-h"; }

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "dremal: which verb? (`dremal --help` lists them)\n";
    return 2;
  }
  const std::string_view first = argv[1];
  if (IsHelpOption(first)) return Help(0, nullptr);
  if (first == "--version") {
    std::cout << "dremal " << DREMAL_VERSION << "\n";
    return 0;
  }
  for (const ProgramVerb& v : kVerbs) {
    if (v.name != first) continue;
    // Looks just at the word after the verb: `dremal run --help` prints help, while in `dremal run
    // a.frm --help` the option reaches ParseRunArgs, which refuses it.
    if (argc >= 3 && IsHelpOption(argv[2]) && v.name != "help") {
      // The result is dereferenced untested, so each row of kVerbs needs its row in the usage
      // table.
      dremal::cli::PrintHelp(std::cout, *dremal::cli::FindVerbUsage(v.name));
      return 0;
    }
    // Skips the program and the verb: for `dremal run a.frm`, Run gets argc 1 and argv[0] "a.frm".
    return v.run(argc - 2, argv + 2);
  }
  std::cerr << "dremal: unknown verb " << QuotedArgument(first)
            << " (`dremal --help` lists them)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    // bad_alloc derives from std::exception, so its handler has to come first; it prints a fixed
    // text and builds no string while memory is short.
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "dremal: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "dremal: " << dremal::EscapeLine(dremal::FromUtf8(e.what())) << "\n";
  }
  return 2;
}
