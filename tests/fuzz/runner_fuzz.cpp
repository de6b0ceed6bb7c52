// Fuzz target of the runner: the input is a script, run command by command against a fresh
// headless host, as `dremal run` runs it. Only commands that touch no file run (no `write`,
// `cat`, `remove`, `open`, `save`, `drive`, and no SettingHandle, whose saves write files):
// forms, controls, members by name, user actions, boxes and dialogs, design-time pages.
//
// Properties:
//   - no command crashes, hangs or trips a sanitizer, whatever the controls are asked;
//   - every trace line is valid UTF-8 with no control character (texts are escaped), so no
//     input can forge a trace line;
//   - a command that fails says why in the runner's own words: no `fail` line carries the
//     message of a C++ library exception (an index or a conversion the runner did not check).
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "dremal/framework/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/dremal/runner.h"
#include "tools/dremal/script.h"

namespace dremal::fuzz {
namespace {

constexpr std::array<std::string_view, 28> kVerbsRun = {
    "locale",   "mode",   "screen", "clipboard", "measure", "font",   "form",
    "place",    "reload", "resize", "show",      "close",   "get",    "set",
    "call",     "focus",  "leave",  "type",      "key",     "select", "click",
    "dblclick", "pick",   "drop",   "mouse",     "handler", "answer", "dialog",
};
constexpr std::array<std::string_view, 3> kVerbsRunToo = {"page", "apply", "about"};
// How the standard library's exceptions begin their messages: a fail line whose message begins
// so is a fault.
constexpr std::array<std::string_view, 10> kLibraryMessages = {
    "basic_string", "vector", "deque", "map::at", "std::", "stoi", "stol", "stoul", "stod", "stof"};

bool Runs(const cli::Command& c) {
  const auto listed = [&](const auto& verbs) {
    for (std::string_view v : verbs) {
      if (c.verb == v) return true;
    }
    return false;
  };
  if (!listed(kVerbsRun) && !listed(kVerbsRunToo)) return false;
  return c.verb != "place" || c.args.empty() ||
         !EqualsIgnoreCase(FromUtf8(c.args[0].text), u"SettingHandle");
}

// One scratch folder for the whole process, as working and configuration folder; removed at
// exit.
class Scratch {
 public:
  Scratch()
      : folder_(std::filesystem::temp_directory_path() /
                ("dremal-runner-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  static const std::filesystem::path& Folder() {
    static const Scratch scratch;
    return scratch.folder_;
  }

 private:
  std::filesystem::path folder_;
};

void CheckLine(const std::string& line, const cli::Command& c) {
  FUZZ_CHECK(ToUtf8(FromUtf8(line)) == line, "line " << c.line << " printed invalid UTF-8");
  for (unsigned char b : line) {
    FUZZ_CHECK(b >= 0x20 && b != 0x7F, "line " << c.line << " printed a control character: " << line
                                               << "\n  command: " << c.source);
  }
  constexpr std::string_view kFail = "fail \"";
  if (!line.starts_with(kFail)) return;
  for (std::string_view m : kLibraryMessages) {
    FUZZ_CHECK(!std::string_view(line).substr(kFail.size()).starts_with(m),
               "line " << c.line << " failed with a library message: " << line
                       << "\n  command: " << c.source);
  }
}

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dremal;
  using namespace dremal::fuzz;
  cli::Script script;
  try {
    script = cli::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.dts");
  } catch (const cli::ScriptError&) {
    return 0;
  }
  cli::Runner runner(Scratch::Folder(), Scratch::Folder());
  for (const cli::Command& c : script.commands) {
    if (!Runs(c)) continue;
    runner.Run(c, [&](const std::string& line) { CheckLine(line, c); });
  }
  return 0;
}
