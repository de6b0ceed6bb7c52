// Private-profile INI files: sections in square brackets, key=value lines, names matched
// without regard to case, every line that is not touched kept byte for byte. A write replaces
// the file atomically under an advisory lock, so that neither a crash nor a second process
// leaves a truncated file or loses a key. docs/ini-files.md gives the exact rules.
//
//   WriteProfileString(path, u"Win", u"Width", u"120");
//   ReadProfileString(path, u"win", u"WIDTH", u"100");   // u"120"
//   ReadProfileString(path, u"Win", u"Height", u"80");   // u"80": no such key
//
//   UpdateIni(path, [&](IniDocument& ini) {               // a whole form in one write
//     ini.Set(u"Win", u"Width", u"120");
//     ini.Set(u"Memo", u"Text", u"line 1\r\nline 2");    // stored as Text=@"line 1\r\nline 2"
//   });
//   IniDocument ini = LoadIni(path);                      // and in one read
//   ini.Get(u"Memo", u"Text");                            // u"line 1\r\nline 2"
//
// A value is written as the classic private-profile functions write it (key=value) unless the
// plain form would not read back the same:
//   - a value holding CR, LF or NUL, or beginning with @" is written escaped: @"..." with
//     \\ \" \r \n \0 standing for backslash, quote, CR, LF and NUL;
//   - else a value with a blank (space, tab) at either end, or beginning and ending with a
//     double quote, is written in double quotes, which the read removes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dremal/framework/text.h"

namespace dremal::platform {

// The lines of one INI file. Parsing never fails: every byte sequence is a document, and
// Serialize() gives back the parsed bytes exactly until Set changes something.
class IniDocument {
 public:
  IniDocument() = default;  // an empty file
  static IniDocument Parse(std::string_view bytes);

  // The value of `key` in `section` (names trimmed of blanks, matched without regard to case,
  // the first such key in file order), unquoted or unescaped; nullopt when there is none.
  std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;

  // Replaces the value of the first such key in place, or adds the key after the last key line
  // of the section's first occurrence, or adds the section at the end of the file. A set to the
  // value the key already reads as changes nothing. Throws Error 5 (Invalid procedure call or
  // argument) for names the format cannot hold: a section name with "]", a key name with "=",
  // a key name beginning with "[" or ";", and either with CR, LF or NUL.
  void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

  std::string Serialize() const;

 private:
  enum class Kind { kOther, kSection, kKey };
  struct Line {
    std::string text;      // without the line end
    std::string_view end;  // "\r\n", "\n", "\r" (literals), or "" on a last line without one
    Kind kind = Kind::kOther;
    std::u16string name;   // section or key name, trimmed
    size_t value_pos = 0;  // key line: where the value begins, past the blanks after "="
  };

  static Line ParseLine(std::string text, std::string_view end);
  void InsertLine(size_t index, std::string text);
  // The lookup index, built at the first Get or Set: the first key line of each
  // (section, key) and, per section, the line after which a new key of it goes.
  void BuildIndex() const;

  bool bom_ = false;
  std::string_view line_end_ = "\n";  // for added lines: the file's first line end
  std::vector<Line> lines_;
  mutable bool indexed_ = false;
  template <class V>
  using NameMap = std::unordered_map<std::u16string, V, HashIgnoreCase, EqualIgnoreCase>;
  struct SectionIndex {
    size_t insert_after = 0;  // the header or last key line of the first occurrence
    NameMap<size_t> keys;     // the first line of each key in any occurrence
  };
  mutable NameMap<SectionIndex> sections_;
};

// Reads `path` once under a shared advisory lock (when its lock file exists). A missing or
// unreadable file, or anything that is not a regular file, reads as an empty document.
IniDocument LoadIni(const std::filesystem::path& path);

// Reads `path`, lets `change` edit it and replaces the file with the result, all under the
// exclusive advisory lock of "<path>.lock". The new content goes to a temporary file beside
// it, is flushed to disk and renamed over the old file, which keeps its permissions; a
// symbolic link is followed and the file it names replaced. Nothing is written when the content
// does not change, nor when `change` throws (its exception passes on). `change` must not write
// the same file: it would wait for its own lock.
// Throws Error 75 (Path/File access error, with the path and the system's reason) when the
// file exists but cannot be read, or cannot be written.
void UpdateIni(const std::filesystem::path& path, const std::function<void(IniDocument&)>& change);

// One key, as the classic private-profile functions: the default for a missing file, section
// or key. Never throws for a read error.
std::u16string ReadProfileString(const std::filesystem::path& path, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view default_value);

// One key through UpdateIni: creates the file, the section and the key as needed.
void WriteProfileString(const std::filesystem::path& path, std::u16string_view section,
                        std::u16string_view key, std::u16string_view value);

}  // namespace dremal::platform
