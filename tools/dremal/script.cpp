/*
 * Turns script text into commands and refuses what cannot be run. Bytes come in through a file or
 * a stream, both held to the same size limit, and a reader then cuts them into lines, splits each
 * line into tokens and checks the command against the verb table. Having read a command, the
 * reader looks ahead for the expected output below it, then passes over those same lines on the
 * next call. Token texts are UTF-8, except that a lone surrogate is kept as three bytes, so code
 * that needs UTF-16 must go through the matching decoder here. Malformed script lines throw with
 * file and line number, while reading failures throw with the label alone.
 */
#include "tools/dremal/script.h"

#include <cerrno>
#include <istream>
#include <stdexcept>
#include <system_error>

#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/trace_format.h"
#include "dremal/platform/atomic_file.h"
#include "tools/dremal/value_parse.h"
#include "tools/dremal/verbs.h"

namespace dremal::cli {

namespace {

constexpr size_t kMegabyte = size_t{1024} * 1024;
// What platform::ReadWholeFile gives for a file over its limit.
constexpr std::string_view kReadWholeFileTooLarge = "file too large";

[[noreturn]] void RefuseRead(const std::string& label, std::string_view reason) {
  throw ScriptReadError(label + ": cannot be read: " + std::string(reason));
}

[[noreturn]] void RefuseTooLarge(const std::string& label) {
  // The division drops any remainder, so the limit reads exactly only while it is a whole number
  // of megabytes.
  RefuseRead(label, "larger than " + std::to_string(kMaxScriptBytes / kMegabyte) + " MB");
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The three bytes of a surrogate unit (ED A0..BF 80..BF).
constexpr unsigned char kSurrogateLead = 0xED;
bool StartsSurrogate(std::string_view s, size_t i) {
  return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == kSurrogateLead &&
         (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0 &&
         (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80;
}

// An input echoed in a message: cut as form files cut it, control characters escaped, so that
// a message stays one readable line.
std::string Echo(std::string_view input) { return EscapeLine(DecodeText(EchoInput(input))); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ReadScriptFile(const std::string& file) {
  platform::FileRead read = platform::ReadWholeFile(file, kMaxScriptBytes);
  switch (read.status) {
    case platform::FileRead::Status::kOk:
      // `bytes` is a member, not a local variable, so without the move it would be copied.
      return std::move(read.bytes);
    case platform::FileRead::Status::kMissing:
      RefuseRead(file, std::system_category().message(ENOENT));
    case platform::FileRead::Status::kFailed:
      break;
  }
  // An oversized file comes back as kFailed too and is told apart only by its reason text. If the
  // constant stops matching that text, the message no longer states the limit.
  if (read.reason == kReadWholeFileTooLarge) RefuseTooLarge(file);
  RefuseRead(file, read.reason);
}

std::string ReadScriptStream(std::istream& in, const std::string& label) {
  constexpr size_t kChunk = size_t{64} * 1024;
  std::string text;
  while (in) {
    const size_t at = text.size();
    text.resize(at + kChunk);
    in.read(text.data() + at, static_cast<std::streamsize>(kChunk));
    // The last read is usually short; trimming to gcount() removes the zero bytes that resize()
    // put after the data.
    text.resize(at + static_cast<size_t>(in.gcount()));
    // Checked after each chunk, so an endless stream is stopped at most one chunk past the limit.
    if (text.size() > kMaxScriptBytes) RefuseTooLarge(label);
  }
  // Only bad() counts as a failure, because a normal end of input also sets the fail bit.
  if (in.bad()) RefuseRead(label, "the stream failed");
  return text;
}

// Well-formed runs go through ToUtf8 whole, and each lone surrogate between them is written by
// hand: D800 becomes ED A0 80.
std::string EncodeText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t run = 0;  // start of the units not yet encoded
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsSurrogate(text[i])) continue;
    // A proper pair stays in the run, so that ToUtf8 sees both halves together.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    }
    out += ToUtf8(text.substr(run, i - run));
    const auto unit = static_cast<unsigned>(text[i]);
    out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
    out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    run = i + 1;
  }
  out += ToUtf8(text.substr(run));
  return out;
}

// Reverses EncodeText. Two halves encoded separately, such as ED A0 BD ED B8 80, come out as the
// adjacent units D83D DE00, a proper pair that EncodeText would then write as one four-byte
// character.
std::u16string DecodeText(std::string_view text) {
  std::u16string out;
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!StartsSurrogate(text, i)) continue;
    out += FromUtf8(text.substr(run, i - run));
    out.push_back(static_cast<char16_t>(((static_cast<unsigned>(text[i]) & 0x0F) << 12) |
                                        ((static_cast<unsigned>(text[i + 1]) & 0x3F) << 6) |
                                        (static_cast<unsigned>(text[i + 2]) & 0x3F)));
    i += 2;
    run = i + 1;
  }
  out += FromUtf8(text.substr(run));
  return out;
}

ScriptError::ScriptError(std::string file, int line, std::string message)
    : what_(file + ":" + std::to_string(line) + ": " + message) {}

// Plain bytes gather in `run` and are converted together, since converting byte by byte would
// split multi-byte characters. Errors are std::invalid_argument without a position; Tokenize adds
// file and line for quoted tokens.
std::u16string DecodeEscapes(std::string_view body) {
  std::u16string out;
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
    // The text before the escape must go out first to keep the order.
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
      // Takes a single digit, not an octal number: \012 gives a NUL followed by "12".
      case '0':
        out.push_back(u'\0');
        break;
      case 'u': {
        // `i` stands on the 'u', so the last digit is at i + 4 and that index must exist.
        if (i + 4 >= body.size()) throw std::invalid_argument("\\u needs four hex digits");
        int v = 0;
        for (size_t k = 1; k <= 4; ++k) {
          const int d = HexDigit(body[i + k]);
          if (d < 0) throw std::invalid_argument("\\u needs four hex digits");
          v = v * 16 + d;
        }
        out.push_back(static_cast<char16_t>(v));
        i += 4;
        break;
      }
      default:
        throw std::invalid_argument("unknown escape \\" + Echo(std::string_view(&e, 1)));
    }
  }
  flush();
  return out;
}

// Gives no tokens for a blank or comment line, which callers use to recognise one.
std::vector<Token> Tokenize(const std::string& line, const std::string& file, int line_number) {
  std::vector<Token> tokens;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) break;
    // Reached only where a token would start, so a#b is one token while a #b is just a.
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      // A whole quoted token.
      size_t j = i + 1;
      std::string body;
      bool closed = false;
      while (j < n) {
        // Copying the backslash with its follower keeps \" from closing the text. A backslash that
        // ends the line is taken alone, and the text is then reported as not closed.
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
        // Escapes may name lone surrogates, hence EncodeText rather than plain UTF-8 conversion.
        t.text = EncodeText(DecodeEscapes(body));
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
      bool in_quotes = false;
      while (j < n) {
        const char c = line[j];
        // Blanks inside quotes do not end the token: x="a b" stays whole, quotes and backslashes
        // included.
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

ScriptReader::ScriptReader(std::string_view text, std::string file)
    : text_(text), file_(std::move(file)) {}

// Moves only the caller's `pos`, which lets TakeExpected look ahead without moving the reader.
// After a last line without a newline, `pos` is one past the text size, so callers must test it
// with < before calling again.
std::string_view ScriptReader::TakeLine(size_t& pos) const {
  size_t end = text_.find('\n', pos);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view line = text_.substr(pos, end - pos);
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

namespace {

// The mark must be in the first column and be followed by a space or nothing; ">x" is read as a
// command.
bool IsExpectedLine(std::string_view line) { return line.starts_with("> ") || line == ">"; }

}  // namespace

// Works on copies of the position and line number, since Next walks the same lines again. Blank
// and comment lines do not end the expected output; only the next command or the end of the text
// does.
void ScriptReader::TakeExpected(Command& c) const {
  size_t pos = pos_;
  int number = number_;
  while (pos < text_.size()) {
    const std::string_view line = TakeLine(pos);
    ++number;
    if (IsExpectedLine(line)) {
      // The size test covers a bare ">", where substr(2) would throw; both ">" and "> " expect an
      // empty line.
      c.expected.emplace_back(line.size() > 2 ? line.substr(2) : std::string_view());
      c.expected_lines.push_back(number);
    } else if (!Tokenize(std::string(line), file_, number).empty()) {
      return;  // the next command
    }
  }
}

// `tokens` must not be empty; Next returns earlier for lines without any.
Command ScriptReader::ReadCommand(std::string_view line, std::vector<Token> tokens) const {
  Command c;
  c.line = number_;
  c.source = line;
  if (tokens.front().quoted)
    throw ScriptError(file_, number_, "a command must start with its name");
  c.verb = tokens.front().text;
  tokens.erase(tokens.begin());
  c.args = std::move(tokens);
  const VerbSpec* verb = FindVerb(c.verb);
  if (verb == nullptr)
    throw ScriptError(file_, number_, "unknown command \"" + Echo(c.verb) + "\"");
  if (!verb->Accepts(c.args.size())) {
    throw ScriptError(file_, number_,
                      "wrong number of arguments for \"" + c.verb +
                          "\" (usage: " + std::string(verb->usage) + ")");
  }
  if (ArrayNesting(c.args) > kMaxArrayNesting) {
    throw ScriptError(file_, number_,
                      "arrays nest deeper than " + std::to_string(kMaxArrayNesting) + " levels");
  }
  return c;
}

// Returns true for a command and also for a blank or comment line, which leaves `command` empty;
// false means the end of the text.
bool ScriptReader::Next(ScriptLine& out) {
  while (pos_ < text_.size()) {
    const std::string_view line = TakeLine(pos_);
    ++number_;
    if (IsExpectedLine(line)) {
      // Taken with the command before it.
      if (!seen_command_) throw ScriptError(file_, number_, "expected output before any command");
      continue;
    }
    std::vector<Token> tokens = Tokenize(std::string(line), file_, number_);
    out.line = line;
    // Callers reuse one ScriptLine, so without the reset a comment line would still carry the
    // previous command.
    out.command.reset();
    if (tokens.empty()) return true;
    out.command = ReadCommand(line, std::move(tokens));
    seen_command_ = true;
    TakeExpected(*out.command);
    return true;
  }
  return false;
}

// The layout keeps each line other than expected output, paired with its command's index or -1.
// For a comment, a command and "> ok", it holds -1 and 0, and "ok" is in the command's `expected`.
Script ParseScript(const std::string& text, const std::string& file) {
  Script script;
  script.file = file;
  ScriptReader reader(text, file);
  for (ScriptLine l; reader.Next(l);) {
    if (!l.command) {
      script.layout.emplace_back(-1, std::move(l.line));
      continue;
    }
    // The index is taken before push_back, so it names the command about to be added.
    script.layout.emplace_back(static_cast<int>(script.commands.size()), std::move(l.line));
    script.commands.push_back(std::move(*l.command));
  }
  return script;
}

void CheckScript(std::string_view text, const std::string& file) {
  ScriptReader reader(text, file);
  // The empty body is enough: reading each line makes the checks, and the first error leaves as an
  // exception.
  for (ScriptLine l; reader.Next(l);) {
  }
}

}  // namespace dremal::cli
