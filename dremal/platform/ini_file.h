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

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/text.h"

namespace dremal::platform {

// The largest file LoadIni and UpdateIni read; a larger one is not an INI file.
inline constexpr size_t kMaxIniFileSize = size_t{64} << 20;

// One value of a save of many: what IniDocument::Set takes.
struct IniEntry {
  std::u16string_view section;
  std::u16string_view key;
  std::u16string_view value;
};

// One INI file: its bytes as read, an index of its sections and keys, and the changes Set made.
// Parsing never fails: every byte sequence is a document, and Serialize() gives back the parsed
// bytes exactly until Set changes something. The index holds only the first occurrence of each
// section and key (about 12 bytes each), never a record per line, so a document takes little more
// memory than its file; lookups and sets are hash lookups, and a set that changes nothing
// allocates nothing.
class IniDocument {
 public:
  IniDocument() = default;  // an empty file
  // Throws Error 7 (Out of memory) for more than kMaxParseSize bytes.
  static IniDocument Parse(std::string_view bytes);
  static IniDocument Parse(std::string&& bytes);
  static constexpr size_t kMaxParseSize = size_t{1} << 30;

  // The value of `key` in `section` (names trimmed of blanks, matched without regard to case,
  // the first such key in file order), unquoted or unescaped; nullopt when there is none.
  std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;

  // A section found once for the lookup of several of its keys; empty when there is none. It
  // stays valid as long as the document:
  //   const IniDocument::SectionRef win = ini.FindSection(u"Win");
  //   ini.Get(win, u"Width");   // as ini.Get(u"Win", u"Width")
  class SectionRef {
   public:
    explicit operator bool() const { return index_ != kNoSection; }

   private:
    friend class IniDocument;
    friend class IniReader;
    static constexpr uint32_t kNoSection = 0xFFFFFFFF;
    uint32_t index_ = kNoSection;
  };
  SectionRef FindSection(std::u16string_view section) const;
  // Get(section, key) of the section FindSection found; nullopt for an empty SectionRef.
  std::optional<std::u16string> Get(SectionRef section, std::u16string_view key) const;

  // Replaces the value of the first such key in place, or adds the key after the last key line
  // of the section's first occurrence, or adds the section at the end of the file. A set to the
  // value the key already reads as changes nothing. Throws Error 5 (Invalid procedure call or
  // argument) and changes nothing for names the format cannot hold (a section name with "]", a
  // key name with "=", a key name beginning with "[" or ";", and either with CR, LF or NUL),
  // and for a name or value holding a lone UTF-16 surrogate, which UTF-8 cannot hold.
  void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

  // True once a Set has changed the document.
  bool changed() const { return !edits_.empty() || !added_.empty(); }

  std::string Serialize() const;
  // Serialize(), or nullopt when that gives the bytes as parsed (nothing set, or set back).
  std::optional<std::string> SerializeChanges() const;

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  // Text Set wrote lives in `arena_`: one buffer for every new line of the document.
  struct Span {
    uint32_t begin = 0;
    uint32_t size = 0;
  };
  struct Section {
    uint32_t hash = 0;
    bool added = false;  // added by Set: its name is in arena_, it goes at the end of the file
    Span name;           // in bytes_, or in arena_ when added
    // Where new keys of the section go: past the header or the last key line of its first
    // occurrence, line end included; and whether that line lacks a line end (the file's last).
    uint32_t insert_at = 0;
    bool insert_needs_end = false;
    uint32_t first_added = kNone, last_added = kNone;  // its keys added by Set, in order
  };
  struct Key {
    uint32_t hash = 0;     // of the folded name
    uint32_t section = 0;  // index in sections_
    uint32_t line = 0;     // start of its line in bytes_, or kAdded | index in added_
  };
  static constexpr uint32_t kAdded = 0x80000000;
  struct Edit {  // a key line of the file written anew
    uint32_t line = 0;
    Span text;
  };
  struct Added {  // a key line added by Set
    Span text;
    uint32_t next = kNone;  // the next added key of the same section
  };
  // An open-addressing hash table of entry indexes; the entries live in a vector of their own.
  class Slots {
   public:
    template <class Entries, class Matches>
    uint32_t Find(const Entries& entries, uint32_t hash, const Matches& matches) const;
    template <class Entries>
    void Insert(const Entries& entries, uint32_t hash, uint32_t index);
    // Find, or else entry `index` (about to be added to `entries`) inserted and kNone.
    template <class Entries, class Matches>
    uint32_t FindOrInsert(const Entries& entries, uint32_t hash, uint32_t index,
                          const Matches& matches);

   private:
    template <class Entries>
    void Grow(const Entries& entries);
    std::vector<uint32_t> slots_;  // entry index + 1; 0 is free
    size_t used_ = 0;
  };

  void Index();
  void IndexLine(size_t begin, size_t end, size_t next, uint32_t& current, bool& in_first);
  uint32_t FindSection(std::u16string_view name, uint32_t hash) const;
  // The key `name` of `section`; `value_from`, when not null, gets where the key's value
  // begins (past the "=") if the search learned it, else stays npos.
  uint32_t FindKey(uint32_t section, std::u16string_view name, uint32_t hash,
                   size_t* value_from = nullptr) const;
  uint32_t FindKeyFrom(uint32_t hint, uint32_t section, std::u16string_view name,
                       size_t& value_from) const;
  void ValueOf(uint32_t key, size_t value_from, std::u16string& out) const;
  bool IsAsParsed(const Key& key) const;
  std::string_view Text(Span span) const;
  std::string_view SectionName(const Section& section) const;
  std::string_view KeyLine(const Key& key) const;
  std::string_view KeyName(const Key& key) const;
  std::string_view KeyValue(const Key& key) const;
  Span Append(std::string_view a, std::string_view b = {}, std::string_view c = {});
  uint32_t AddSection(std::u16string_view name, uint32_t hash);
  uint32_t SetSection(std::u16string_view name);
  void AddKey(uint32_t section, std::u16string_view name, uint32_t hash);
  void Rewrite(uint32_t key, std::string_view line_name);
  void AppendInserts(std::string& out, const Section& section) const;

  std::string bytes_;  // the file as parsed, byte order mark included
  size_t bom_size_ = 0;
  std::string_view line_end_ = "\n";  // for added lines: the file's first line end
  std::vector<Section> sections_;
  std::vector<Key> keys_;
  Slots section_slots_, key_slots_;
  size_t parsed_keys_ = 0;             // keys_[0, parsed_keys_) are lines of the file
  std::vector<uint32_t> edit_of_key_;  // per parsed key, its index in edits_; made at the 1st edit
  std::vector<Edit> edits_;
  std::vector<Added> added_;
  std::string arena_;
  // Set's value in UTF-8 and in its written form, kept to spare two allocations per call.
  std::string scratch_;
  std::string encoded_;
  // The section of the last Set, by its name as given (trimmed).
  std::u16string set_section_name_;
  uint32_t set_section_ = kNone;
  uint32_t set_next_key_ = 0;  // the key after the one the last Set found

  friend void UpdateIni(const std::filesystem::path&, const std::function<void(IniDocument&)>&);
  friend class IniReader;
};

// Many lookups in one document, as a form-wide load makes them, each giving what
// IniDocument::Get gives. Lookups in the order of the file are the quick ones: the section of
// the lookup before is not searched again, and the key that follows the one found before is
// tried first. Holds a reference to the document, which must outlive it and not change.
//
//   IniReader reader(ini);
//   for (const Box& b : boxes) b.value = reader.Get(b.section, b.key).value_or(b.fallback);
class IniReader {
 public:
  explicit IniReader(const IniDocument& ini);
  std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key);
  // The same into `value` (its buffer reused), true when found; `value` is left as it was
  // when not.
  bool Get(std::u16string_view section, std::u16string_view key, std::u16string& value);

 private:
  const IniDocument& ini_;
  std::u16string section_name_;  // as the lookup before gave it
  bool have_section_ = false;
  IniDocument::SectionRef section_;
  uint32_t next_key_ = 0;
};

// Reads `path` once, without a lock (writers replace the file whole). A missing or unreadable
// file, anything that is not a regular file, and a file over kMaxIniFileSize read as an empty
// document. Takes about the file's size in memory, and 12 bytes per section and key.
IniDocument LoadIni(const std::filesystem::path& path);

// Reads `path`, lets `change` edit it and replaces the file with the result, all under the
// WriteLock of "<path>.lock" (waited for at most kLockDeadline), with ReplaceFile: a temporary
// file beside it, fsync, rename, fsync of the folder; the file keeps its permissions and, where
// the process may, its owner and group. A symbolic link is followed, also a dangling one, and
// the file it names replaced or created; the link stays. Nothing is written when the content
// does not change, nor when `change` throws (its exception passes on). `change` must not write
// the same file: it would wait for its own lock.
// Throws Error 75 (Path/File access error, with the path and the system's reason): the lock
// cannot be had (naming the lock file), the file exists but cannot be read, or cannot be
// written (a file without write permission for this process, or none at all, even for root:
// "Permission denied"); the file is then as it was.
void UpdateIni(const std::filesystem::path& path, const std::function<void(IniDocument&)>& change);

// UpdateIni with a change that Sets every entry in order, passing over an entry whose names or
// value the file cannot hold (the Error 5 of Set): the same file byte for byte, the same lock,
// durability and errors. When the entries are the key lines of the file's sections in file
// order, one entry each (as a form-wide save finds the file it wrote before), the new file is
// written in one pass over the old one, without an index; otherwise the file is parsed and each
// entry Set.
void UpdateIniValues(const std::filesystem::path& path, std::span<const IniEntry> entries);

// One key, as the classic private-profile functions: the default for a missing file, section
// or key. Never throws for a read error.
std::u16string ReadProfileString(const std::filesystem::path& path, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view default_value);

// One key through UpdateIni: creates the file, the section and the key as needed.
void WriteProfileString(const std::filesystem::path& path, std::u16string_view section,
                        std::u16string_view key, std::u16string_view value);

}  // namespace dremal::platform
