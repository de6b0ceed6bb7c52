// The baseline of startup_bench: a program linked with the headless library and the runner
// only (no Qt), which runs a script file as `dremal run --script FILE` does (read, check, a
// runner, each command run, its lines printed).
//   startup_headless_run FILE
#include <filesystem>
#include <iostream>
#include <string>

#include "dremal/platform/config_folder.h"
#include "tools/dremal/runner.h"
#include "tools/dremal/script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: startup_headless_run FILE\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  const std::string file = argv[1];
  try {
    const std::string text = dremal::cli::ReadScriptFile(file);
    dremal::cli::CheckScript(text, file);
    dremal::cli::Runner runner(std::filesystem::current_path(),
                               dremal::platform::DefaultConfigFolder());
    const auto print = [](const std::string& line) { std::cout << line << "\n"; };
    dremal::cli::ScriptReader reader(text, file);
    for (dremal::cli::ScriptLine l; reader.Next(l);) {
      if (l.command) runner.Run(*l.command, print);
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  return 0;
}
