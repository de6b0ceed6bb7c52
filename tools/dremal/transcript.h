// `dremal test`: runs transcripts (scripts with their expected lines) and reports every
// file whose output differs; and the transcript form that `dremal run --transcript` prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/dremal/script.h"

namespace dremal::cli {

// Whether an actual line matches an expected one; `{*}` in the expected line matches any run
// of characters.
bool LineMatches(const std::string& expected, const std::string& actual);

// Where a command's actual lines first differ from its expected ones: the index of the expected
// line at fault (expected.size() for an unexpected extra line) and what differs.
struct LineMismatch {
  size_t expected_index;
  std::string what;
};

// Compares a command's actual lines with its expected lines, in order, each as LineMatches
// does. An expected line that is exactly `{...}` matches any number of actual lines, none
// included, up to the first actual line that matches the expected line after it (to the end
// when it is the last): `{...}` then `= int32 1` against `notify a X`, `= int32 1` matches.
// nullopt when all match.
std::optional<LineMismatch> CompareLines(const std::vector<std::string>& expected,
                                         const std::vector<std::string>& actual);

// Runs each file in a fresh temporary working folder with its own configuration folder; a
// folder stands for every *.dts below it, in name order. Prints one line per failing file
// (an unreadable one fails) and the summary; returns the exit code: 0 when all passed, 1 when
// any failed, 2 when no transcript ran at all (nothing found, nothing readable).
int RunTranscripts(const std::vector<std::string>& files);

}  // namespace dremal::cli
