// Fuzz target of the runner's script parser. The input is a script (or a transcript).
//
// Properties:
//   - parsing either gives the script or fails with a script error naming the file and line;
//   - every command's line, tokenised again, gives the same verb and arguments;
//   - the command written back (texts quoted and escaped as the trace writes them, other tokens
//     as they stand) tokenises to the same tokens: what the trace prints, a script can say;
//   - every line of the input is a command, a blank or comment line, or an expected line;
//   - no command nests arrays deeper than the documented limit, and the values of its
//     arguments either read or fail as the runner's `fail` line (never another exception).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/text.h"
#include "dremal/host/trace_format.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/dremal/fail.h"
#include "tools/dremal/script.h"
#include "tools/dremal/value_parse.h"

namespace dremal::fuzz {
namespace {

constexpr std::string_view kFile = "fuzz.dts";

bool SameTokens(const std::vector<cli::Token>& a, const std::vector<cli::Token>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].quoted != b[i].quoted) return false;
  }
  return true;
}

std::string Written(const cli::Command& c) {
  std::string line = c.verb;
  for (const cli::Token& t : c.args)
    line += " " + (t.quoted ? QuoteText(cli::DecodeText(t.text)) : t.text);
  return line;
}

void CheckValues(const cli::Command& c) {
  FUZZ_CHECK(cli::ArrayNesting(c.args) <= cli::kMaxArrayNesting,
             "line " << c.line << " nests arrays deeper than " << cli::kMaxArrayNesting);
  const cli::ObjectLookup lookup = [](const std::string& name) {
    return Variant::Text(FromUtf8(name));
  };
  try {
    (void)cli::ParseValues(c.args, 0, lookup);
  } catch (const cli::Fail&) {
  }
}

void CheckCommand(const cli::Command& c) {
  std::vector<cli::Token> tokens{cli::Token{c.verb, false}};
  tokens.insert(tokens.end(), c.args.begin(), c.args.end());
  const std::string file(kFile);
  FUZZ_CHECK(SameTokens(cli::Tokenize(c.source, file, c.line), tokens),
             "line " << c.line << " tokenises otherwise the second time: " << c.source);
  const std::string written = Written(c);
  std::vector<cli::Token> again;
  try {
    again = cli::Tokenize(written, file, c.line);
  } catch (const cli::ScriptError& e) {
    FUZZ_CHECK(false, "line " << c.line << " written back as " << written
                              << " does not tokenise: " << e.what());
  }
  FUZZ_CHECK(SameTokens(again, tokens),
             "line " << c.line << " written back as " << written << " tokenises otherwise");
}

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dremal;
  using namespace dremal::fuzz;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cli::Script script;
  try {
    script = cli::ParseScript(text, std::string(kFile));
  } catch (const cli::ScriptError& e) {
    FUZZ_CHECK(std::string_view(e.what()).starts_with(std::string(kFile) + ":"),
               "a script error names no file: " << e.what());
    return 0;
  }
  size_t expected = 0;
  for (const cli::Command& c : script.commands) {
    CheckCommand(c);
    CheckValues(c);
    expected += c.expected.size();
  }
  // Lines as the parser reads them: a final line feed ends the last line.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) +
                       (!text.empty() && text.back() != '\n');
  FUZZ_CHECK(script.layout.size() + expected == lines, lines << " lines read as "
                                                             << script.layout.size() << " and "
                                                             << expected << " expected lines");
  return 0;
}
