// The runner: executes script commands against a headless host and collects the trace
// lines each command prints.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/host/headless/headless_host.h"
#include "tools/dremal/script.h"
#include "tools/dremal/verbs.h"

namespace dremal::cli {

class Runner {
 public:
  // `working_folder` is where relative paths resolve; `config_folder` is `~config/`.
  Runner(std::filesystem::path working_folder, std::filesystem::path config_folder);
  ~Runner();

  // Runs one command; its trace lines go to `out` as they happen.
  void Run(const Command& command, const std::function<void(const std::string&)>& out);
  // Opens a form file as `open` does (for `dremal run FORM`). Returns the message (UTF-8,
  // naming the file, control and key) when the form cannot be loaded: then nothing of it is
  // loaded and nothing is printed.
  std::optional<std::string> OpenForm(const std::string& file,
                                      const std::function<void(const std::string&)>& out);

 private:
  class Impl;
  friend const VerbSpec* FindVerb(std::string_view name);  // the rows of Impl's verb table
  std::unique_ptr<Impl> impl_;
};

}  // namespace dremal::cli
