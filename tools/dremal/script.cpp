/*
 * Turns script text into commands with their arguments and the output lines expected after them.
 * ParseScript goes line by line: Tokenize cuts a line into tokens, DecodeEscapes resolves the
 * backslash escapes of quoted ones, and the verb table checks the name and argument count. A
 * problem ends the parse with a ScriptError carrying file and line. DecodeEscapes knows no
 * position, so it throws std::invalid_argument and Tokenize converts that.
 */
#include "tools/dremal/script.h"

#include <sstream>
#include <stdexcept>

#include "dremal/framework/text.h"
#include "tools/dremal/value_parse.h"
#include "tools/dremal/verbs.h"

namespace dremal::cli {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ScriptError::ScriptError(std::string file, int line, std::string message)
    : what_(file + ":" + std::to_string(line) + ": " + message) {}

std::u16string DecodeEscapes(std::string_view body) {
  std::u16string out;
  // Gathers plain bytes until an escape or the end, so that a character of several UTF-8 bytes is
  // converted whole.
  std::string run;
  const auto flush = [&] {
    out += FromUtf8(run);
    run.clear();
  };
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c != '\\') {
      run.push_back(c);
      continue;
    }
    if (i + 1 >= body.size()) throw std::invalid_argument("a text ends with a lone backslash");
    flush();
    const char e = body[++i];
    switch (e) {
      case '"':
        out.push_back(u'"');
        break;
      case '\\':
        out.push_back(u'\\');
        break;
      case 'r':
        out.push_back(u'\r');
        break;
      case 'n':
        out.push_back(u'\n');
        break;
      case 't':
        out.push_back(u'\t');
        break;
      case 'b':
        out.push_back(u'\b');
        break;
      // Takes no further digits: `\01` is a null character followed by 1.
      case '0':
        out.push_back(u'\0');
        break;
      case 'u': {
        if (i + 4 >= body.size()) throw std::invalid_argument("\\u needs four hex digits");
        int v = 0;
        for (size_t k = 1; k <= 4; ++k) {
          const int d = HexDigit(body[i + k]);
          if (d < 0) throw std::invalid_argument("\\u needs four hex digits");
          v = v * 16 + d;
        }
        // Four digits give at most 0xFFFF, one UTF-16 unit. A character beyond that takes two
        // escapes, one for each surrogate.
        out.push_back(static_cast<char16_t>(v));
        i += 4;
        break;
      }
      default:
        throw std::invalid_argument(std::string("unknown escape \\") + e);
    }
  }
  flush();
  return out;
}

std::vector<Token> Tokenize(const std::string& line, const std::string& file, int line_number) {
  std::vector<Token> tokens;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) break;
    // A comment starts only where a token could start; in `a#b` the sign is part of the token.
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      // A whole quoted token.
      size_t j = i + 1;
      std::string body;
      bool closed = false;
      while (j < n) {
        // The backslash takes the next character with it, so `\"` does not close the text. Both
        // are kept for DecodeEscapes.
        if (line[j] == '\\' && j + 1 < n) {
          body.push_back(line[j]);
          body.push_back(line[j + 1]);
          j += 2;
          continue;
        }
        if (line[j] == '"') {
          closed = true;
          break;
        }
        body.push_back(line[j++]);
      }
      if (!closed) throw ScriptError(file, line_number, "a text is not closed");
      try {
        t.text = ToUtf8(DecodeEscapes(body));
      } catch (const std::invalid_argument& e) {
        throw ScriptError(file, line_number, e.what());
      }
      t.quoted = true;
      i = j + 1;
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        throw ScriptError(file, line_number, "a blank must follow a text");
      }
    } else {
      // A bare token; quoted parts inside it are kept as written (decoded later).
      size_t j = i;
      // Blanks inside quotes do not end the token: `n1.List("a b",3)` stays in one piece.
      bool in_quotes = false;
      while (j < n) {
        const char c = line[j];
        if (in_quotes) {
          if (c == '\\' && j + 1 < n) {
            t.text.push_back(c);
            t.text.push_back(line[j + 1]);
            j += 2;
            continue;
          }
          if (c == '"') in_quotes = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
          break;
        } else if (c == '"') {
          in_quotes = true;
        }
        t.text.push_back(c);
        ++j;
      }
      if (in_quotes) throw ScriptError(file, line_number, "a text is not closed");
      i = j;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

Script ParseScript(const std::string& text, const std::string& file) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline leaves the carriage return of a CR LF file on the line, where it would spoil the
    // comparison of expected output.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("> ") || line == ">") {
      if (script.commands.empty())
        throw ScriptError(file, number, "expected output before any command");
      // `> = 3` expects "= 3", and a lone `>` expects an empty line. The text always belongs to
      // the latest command.
      script.commands.back().expected.push_back(line.size() > 2 ? line.substr(2) : std::string());
      script.commands.back().expected_lines.push_back(number);
      continue;
    }
    std::vector<Token> tokens = Tokenize(line, file, number);
    if (tokens.empty()) {
      // Blank and comment lines are kept with index -1, in their order among the commands.
      script.layout.emplace_back(-1, line);
      continue;
    }
    Command c;
    c.line = number;
    c.source = line;
    if (tokens.front().quoted)
      throw ScriptError(file, number, "a command must start with its name");
    c.verb = tokens.front().text;
    tokens.erase(tokens.begin());
    c.args = std::move(tokens);
    // Checked while parsing, so a mistake in the last line stops the script before its first
    // command runs.
    const VerbSpec* verb = FindVerb(c.verb);
    if (verb == nullptr) throw ScriptError(file, number, "unknown command \"" + c.verb + "\"");
    if (!verb->Accepts(c.args.size())) {
      throw ScriptError(file, number,
                        "wrong number of arguments for \"" + c.verb +
                            "\" (usage: " + std::string(verb->usage) + ")");
    }
    if (ArrayNesting(c.args) > kMaxArrayNesting) {
      throw ScriptError(file, number,
                        "arrays nest deeper than " + std::to_string(kMaxArrayNesting) + " levels");
    }
    // The size before the push is the index the command is about to get.
    script.layout.emplace_back(static_cast<int>(script.commands.size()), line);
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace dremal::cli
