// The script language of `dremal run` and `dremal test`: lines of commands with their
// tokens, and transcript lines (`> ` expected output). See docs/script-language.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dremal::cli {

struct Token {
  std::string text;     // as written (for a quoted text: the decoded text, UTF-8)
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

// Decodes the escapes of a text: \" \\ \r \n \t \b \0 \uXXXX. Throws std::invalid_argument.
std::u16string DecodeEscapes(std::string_view body);

// Reads a whole script; checks every command's verb and argument count.
Script ParseScript(const std::string& text, const std::string& file);

}  // namespace dremal::cli
