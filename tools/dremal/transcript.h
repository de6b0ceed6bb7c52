// `dremal test`: runs transcripts (scripts with their expected lines) and reports every
// file whose output differs; and the transcript form that `dremal run --transcript` prints.
#pragma once

#include <string>
#include <vector>

#include "tools/dremal/script.h"

namespace dremal::cli {

// Whether an actual line matches an expected one; `{*}` in the expected line matches any run
// of characters.
bool LineMatches(const std::string& expected, const std::string& actual);

// Runs each file in a fresh temporary working folder with its own configuration folder.
// Prints one line per failing file and the summary; returns the exit code (0 or 1).
int RunTranscripts(const std::vector<std::string>& files);

}  // namespace dremal::cli
