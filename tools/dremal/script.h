// The script language of `dremal run` and `dremal test`: lines of commands with their
// tokens, and transcript lines (`> ` expected output). See docs/runner.md.
//
//   const std::string text = ReadScriptFile("a.dts");   // throws ScriptReadError
//   ScriptReader reader(text, "a.dts");
//   for (ScriptLine line; reader.Next(line);)            // throws ScriptError
//     if (line.command) Run(*line.command);
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dremal::cli {

// The largest script or transcript read: 64 MB, as a form file.
inline constexpr size_t kMaxScriptBytes = size_t{64} * 1024 * 1024;

// A script or transcript that cannot be read; what() names it and gives the reason.
class ScriptReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a script or transcript whole: a regular file of at most kMaxScriptBytes, opened without
// waiting. Throws ScriptReadError "FILE: cannot be read: REASON", the reason the system's
// ("No such file or directory", "Permission denied", "Is a directory"), "not a regular file"
// (a FIFO, a device) or "larger than 64 MB".
std::string ReadScriptFile(const std::string& file);
// Reads a stream to its end, at most kMaxScriptBytes (standard input: a pipe or a terminal is
// read too). Throws ScriptReadError "LABEL: cannot be read: larger than 64 MB" past the limit.
std::string ReadScriptStream(std::istream& in, const std::string& label);

// A text of a script in memory (a token's text): UTF-8, where a lone surrogate (`\uD800`) is
// kept in its three-byte form, so that every UTF-16 unit a script writes reaches the controls
// as written. EncodeText(DecodeText(t)) == t for every such text.
std::string EncodeText(std::u16string_view text);
// Decodes such a text (and any UTF-8): the three-byte form of a surrogate gives that unit; an
// invalid sequence gives U+FFFD.
std::u16string DecodeText(std::string_view text);

struct Token {
  std::string text;     // as written (for a quoted text: the decoded text, as EncodeText gives)
  bool quoted = false;  // written in double quotes
};

struct Command {
  int line = 0;        // 1-based line number in the file
  std::string source;  // the line as written
  std::string verb;
  std::vector<Token> args;
  std::vector<std::string> expected;  // transcript lines that follow it
  std::vector<int> expected_lines;
};

struct Script {
  std::string file;  // for messages
  std::vector<Command> commands;
  // Lines as written, for `--transcript`: each is a command index, or -1 for a blank line or
  // a comment kept as it stands.
  std::vector<std::pair<int, std::string>> layout;
};

class ScriptError : public std::exception {
 public:
  ScriptError(std::string file, int line, std::string message);
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

// Splits one line into tokens: blanks separate tokens, "..." is a text with escapes (a quoted
// part may also stand inside a token, as in n1.List("a b")); a token starting with # starts a
// comment. Throws ScriptError.
std::vector<Token> Tokenize(const std::string& line, const std::string& file, int line_number);

// Decodes the escapes of a text: \" \\ \r \n \t \b \0 \uXXXX (one UTF-16 unit, so a lone
// surrogate stays one). Throws std::invalid_argument.
std::u16string DecodeEscapes(std::string_view body);

// A line of a script as the reader gives it: a command with the expected lines that follow it
// (up to the next command), or a blank or comment line kept as written.
struct ScriptLine {
  std::optional<Command> command;
  std::string line;  // the line as written, without its line end
};

// Reads a script line by line, so that what a script costs in memory is one line and its
// expected lines at a time (blank lines cost nothing). The expected lines (`> `) are not given
// as lines of their own: they come with their command. Checks every command's verb and
// argument count as it reads it; a script is checked to its end before it runs by reading it
// twice.
class ScriptReader {
 public:
  // `text` must outlive the reader.
  ScriptReader(std::string_view text, std::string file);
  // The next line; false at the end. Throws ScriptError naming the file and line.
  bool Next(ScriptLine& out);

 private:
  // The line at `pos` (its end excluded, a final CR dropped); moves `pos` past it.
  std::string_view TakeLine(size_t& pos) const;
  // The expected lines after the command just read: up to the next command, over blank and
  // comment lines.
  void TakeExpected(Command& c) const;
  Command ReadCommand(std::string_view line, std::vector<Token> tokens) const;

  std::string_view text_;
  std::string file_;
  size_t pos_ = 0;
  int number_ = 0;  // of the line last read
  bool seen_command_ = false;
};

// Reads a whole script (ScriptReader to its end); checks every command's verb and argument
// count. Throws ScriptError.
Script ParseScript(const std::string& text, const std::string& file);
// Reads a whole script only to check it. Throws ScriptError.
void CheckScript(std::string_view text, const std::string& file);

}  // namespace dremal::cli
