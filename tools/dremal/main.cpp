// dremal: runs a form headless from a script (run), checks transcripts (test), shows a form in
// a real window (show), edits its design-time settings in a real window (design), lists the
// type library (typelib). See docs/runner.md, docs/property-pages.md and docs/library.md.
#include <fstream>
#include <iostream>
#include <sstream>

#include "dremal/framework/text.h"
#include "dremal/host/trace_format.h"
#include "dremal/platform/config_folder.h"
#include "tools/dremal/runner.h"
#include "tools/dremal/script.h"
#include "tools/dremal/show.h"
#include "tools/dremal/transcript.h"
#include "tools/dremal/typelib.h"

namespace {

constexpr const char* kUsage =
    "usage: dremal run [FORM] [--script FILE] [--transcript]\n"
    "       dremal test FILE...\n"
    "       dremal show FORM [--screenshot FILE.png] [--trace]\n"
    "       dremal design FORM [--pages CONTROL | --about CONTROL] [--screenshot FILE.png]\n"
    "       dremal design FORM --save\n"
    "       dremal typelib [--json]\n";

int Run(int argc, char** argv) {
  std::string form, script_file;
  bool transcript = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--script" && i + 1 < argc) {
      script_file = argv[++i];
    } else if (a == "--transcript") {
      transcript = true;
    } else if (!a.starts_with("--") && form.empty()) {
      form = a;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  std::string text;
  const std::string label = script_file.empty() ? "<stdin>" : script_file;
  if (script_file.empty()) {
    std::ostringstream buf;
    buf << std::cin.rdbuf();
    text = buf.str();
  } else {
    std::ifstream in(script_file, std::ios::binary);
    if (!in) {
      std::cerr << script_file << ": cannot be read\n";
      return 2;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
  }
  dremal::cli::Script script;
  try {
    script = dremal::cli::ParseScript(text, label);
  } catch (const dremal::cli::ScriptError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  dremal::cli::Runner runner(std::filesystem::current_path(),
                             dremal::platform::DefaultConfigFolder());
  const auto print = [](const std::string& line) { std::cout << line << "\n"; };
  const auto print_expected = [](const std::string& line) { std::cout << "> " << line << "\n"; };
  if (!form.empty()) {
    // A form that cannot be loaded runs no script.
    if (const auto failure = runner.OpenForm(form, transcript ? print_expected : print)) {
      std::cerr << dremal::EscapeLine(dremal::FromUtf8(*failure)) << "\n";
      return 2;
    }
  }
  if (!transcript) {
    for (const auto& c : script.commands) runner.Run(c, print);
    return 0;
  }
  for (const auto& [index, line] : script.layout) {
    std::cout << line << "\n";
    if (index >= 0) runner.Run(script.commands[index], print_expected);
  }
  return 0;
}

int Test(int argc, char** argv) {
  if (argc < 1) {
    std::cerr << kUsage;
    return 2;
  }
  return dremal::cli::RunTranscripts(std::vector<std::string>(argv, argv + argc));
}

// The program's verbs: each gets the arguments after its name. A new verb is one row here.
struct ProgramVerb {
  std::string_view name;
  int (*run)(int argc, char** argv);
};
constexpr ProgramVerb kVerbs[] = {
    {"run", &Run},
    {"test", &Test},
    {"show", &dremal::cli::RunShow},
    {"design", &dremal::cli::RunDesign},
    {"typelib", &dremal::cli::RunTypelib},
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc >= 2) {
    for (const ProgramVerb& v : kVerbs) {
      if (v.name == argv[1]) return v.run(argc - 2, argv + 2);
    }
  }
  std::cerr << kUsage;
  return 2;
}
