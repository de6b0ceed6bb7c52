#include "tools/dremal/transcript.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "tools/dremal/runner.h"

namespace dremal::cli {

namespace {

std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dremal-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

// Runs one transcript; returns an empty string when it passes, else the failure line.
std::string RunOne(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file + ": cannot be read";
  std::ostringstream buf;
  buf << in.rdbuf();
  Script script;
  try {
    script = ParseScript(buf.str(), file);
  } catch (const ScriptError& e) {
    return e.what();
  }
  const std::filesystem::path folder = MakeTempFolder();
  std::string failure;
  {
    Runner runner(folder, folder / ".config" / "dremal");
    for (const Command& c : script.commands) {
      std::vector<std::string> actual;
      runner.Run(c, [&](const std::string& line) { actual.push_back(line); });
      if (const auto m = CompareLines(c.expected, actual)) {
        const int line = m->expected_index < c.expected_lines.size()
                             ? c.expected_lines[m->expected_index]
                             : c.line;
        failure = file + ":" + std::to_string(line) + ": " + m->what;
        break;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return failure;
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
  for (size_t i = 1; i + 1 < parts.size(); ++i) {
    const size_t found = actual.find(parts[i], pos);
    if (found == std::string::npos) return false;
    pos = found + parts[i].size();
  }
  const std::string& last = parts.back();
  return actual.size() >= pos + last.size() &&
         actual.compare(actual.size() - last.size(), last.size(), last) == 0;
}

int RunTranscripts(const std::vector<std::string>& files) {
  int passed = 0, failed = 0;
  for (const auto& f : files) {
    const std::string failure = RunOne(f);
    if (failure.empty()) {
      ++passed;
    } else {
      ++failed;
      std::cout << "FAIL " << failure << "\n";
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace dremal::cli
