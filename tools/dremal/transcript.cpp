#include "tools/dremal/transcript.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>

#include "tools/dremal/runner.h"

namespace dremal::cli {

namespace {

std::filesystem::path MakeTempFolder() {
  // mkdtemp writes the final name over the X characters, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "dremal-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

// What became of one transcript.
struct Outcome {
  bool ran = false;     // it was read (a parse error counts as a run that failed)
  std::string failure;  // empty: it passed
};

// Runs the commands of a checked transcript in `folder`; the failure line, or empty.
std::string RunCommands(const std::string& text, const std::string& file,
                        const std::filesystem::path& folder) {
  Runner runner(folder, folder / ".config" / "dremal");
  ScriptReader reader(text, file);
  for (ScriptLine l; reader.Next(l);) {
    if (!l.command) continue;
    const Command& c = *l.command;
    std::vector<std::string> actual;
    runner.Run(c, [&](const std::string& line) { actual.push_back(line); });
    if (const auto m = CompareLines(c.expected, actual)) {
      const int line = m->expected_index < c.expected_lines.size()
                           ? c.expected_lines[m->expected_index]
                           : c.line;
      return file + ":" + std::to_string(line) + ": " + m->what;
    }
  }
  return {};
}

Outcome RunOne(const std::string& file) {
  Outcome outcome;
  std::string text;
  try {
    text = ReadScriptFile(file);
  } catch (const ScriptReadError& e) {
    outcome.failure = e.what();
    return outcome;
  }
  outcome.ran = true;
  try {
    // A transcript that cannot be parsed runs nothing.
    CheckScript(text, file);
  } catch (const ScriptError& e) {
    outcome.failure = e.what();
    return outcome;
  }
  const std::filesystem::path folder = MakeTempFolder();
  try {
    outcome.failure = RunCommands(text, file, folder);
  } catch (const std::bad_alloc&) {
    outcome.failure = file + ": out of memory";
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return outcome;
}

// RunOne, where running out of memory fails the transcript and the next one still runs.
Outcome RunOneWithin(const std::string& file) {
  try {
    return RunOne(file);
  } catch (const std::bad_alloc&) {
    return Outcome{true, file + ": out of memory"};
  }
}

// The transcripts a FILE argument names: the file itself, or for a folder every *.dts below
// it, in name order. A folder that cannot be walked gives its failure line in `failures`.
std::vector<std::string> Expand(const std::string& arg, std::vector<std::string>& failures) {
  std::error_code ec;
  if (!std::filesystem::is_directory(arg, ec)) return {arg};
  std::vector<std::string> found;
  try {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
      if (entry.path().extension() == ".dts" && !entry.is_directory())
        found.push_back(entry.path().string());
    }
  } catch (const std::filesystem::filesystem_error& e) {
    failures.push_back(arg + ": cannot be read: " + e.code().message());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The expected line that stands for any number of actual lines.
constexpr std::string_view kAnyLines = "{...}";

}  // namespace

std::optional<LineMismatch> CompareLines(const std::vector<std::string>& expected,
                                         const std::vector<std::string>& actual) {
  size_t a = 0;
  for (size_t e = 0; e < expected.size(); ++e) {
    if (expected[e] == kAnyLines) {
      // Skip to the first actual line that matches the next expected line (one that is not
      // {...} itself), or to the end when nothing follows.
      size_t next = e + 1;
      while (next < expected.size() && expected[next] == kAnyLines) ++next;
      if (next == expected.size()) return std::nullopt;
      while (a < actual.size() && !LineMatches(expected[next], actual[a])) ++a;
      if (a == actual.size()) return LineMismatch{next, "missing line: " + expected[next]};
      e = next;
      ++a;
      continue;
    }
    if (a >= actual.size()) return LineMismatch{e, "missing line: " + expected[e]};
    if (!LineMatches(expected[e], actual[a]))
      return LineMismatch{e, "expected: " + expected[e] + " | actual: " + actual[a]};
    ++a;
  }
  if (a < actual.size()) return LineMismatch{expected.size(), "unexpected line: " + actual[a]};
  return std::nullopt;
}

bool LineMatches(const std::string& expected, const std::string& actual) {
  // Glob match where only {*} is special.
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t star = expected.find("{*}", start);
    if (star == std::string::npos) {
      parts.push_back(expected.substr(start));
      break;
    }
    parts.push_back(expected.substr(start, star - start));
    start = star + 3;
  }
  if (parts.size() == 1) return expected == actual;
  if (!actual.starts_with(parts.front())) return false;
  size_t pos = parts.front().size();
  // Taking the earliest match of a middle part leaves the most text for the parts after it.
  for (size_t i = 1; i + 1 < parts.size(); ++i) {
    const size_t found = actual.find(parts[i], pos);
    if (found == std::string::npos) return false;
    pos = found + parts[i].size();
  }
  const std::string& last = parts.back();
  // The size check keeps the last part from reusing matched text: ab{*}ba refuses aba, since 2 + 2
  // is more than 3.
  return actual.size() >= pos + last.size() &&
         actual.compare(actual.size() - last.size(), last.size(), last) == 0;
}

int RunTranscripts(const std::vector<std::string>& files) {
  int passed = 0, failed = 0, ran = 0;
  std::vector<std::string> unreadable;
  for (const auto& arg : files) {
    for (const auto& f : Expand(arg, unreadable)) {
      const Outcome o = RunOneWithin(f);
      ran += o.ran ? 1 : 0;
      if (o.failure.empty()) {
        ++passed;
      } else {
        ++failed;
        std::cout << "FAIL " << o.failure << "\n";
      }
    }
  }
  for (const auto& u : unreadable) {
    ++failed;
    std::cout << "FAIL " << u << "\n";
  }
  if (ran == 0) {
    std::cerr << "dremal test: no transcript was run (no *.dts file found, or none could be "
                 "read)\n";
    return 2;
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace dremal::cli
