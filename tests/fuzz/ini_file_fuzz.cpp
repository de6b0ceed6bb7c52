// Fuzz target of the INI reader and writer. The input is an INI file; its bytes also choose up to
// eight sets: a section and key (the file's own names, which hit existing lines, or new ones)
// and a UTF-16 value full of the characters the format has to escape or quote (surrogate pairs,
// and now and then a lone half, which must be refused).
//
// Properties:
//   - an untouched file serialises back byte for byte;
//   - a set changes at most one line of the file (the key's line, or the last line gaining its
//     line end) and adds at most the key line and its section's header: every other line is
//     kept byte for byte;
//   - a set is refused with error 5 exactly for the names the format cannot hold and for a lone
//     surrogate in a name or value, and a refused set changes nothing;
//   - after the sets, the file read again gives every value set exactly, and every other key
//     of the file reads as it did before.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/ini_file.h"
#include "tests/fuzz/fuzz_input.h"

namespace dremal::fuzz {
namespace {

using platform::IniDocument;

constexpr size_t kMaxSets = 8;
constexpr size_t kMaxNameUnits = 12;
// The names of the file asked for after the sets: the first this many sections and keys.
constexpr size_t kMaxNames = 24;
constexpr size_t kMaxValueUnits = 40;
// With both halves of a surrogate pair: a value may hold a pair or a lone half.
constexpr std::u16string_view kValueAlphabet =
    Alphabet(u"a1 \t\"@\\\r\n\0=[];x\u00e9\u8b66\xD83D\xDE00");
constexpr std::u16string_view kNameAlphabet = Alphabet(u"aB1 \t]=[;\r\n_\u00c9\xDC00");
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Lines with their line ends ("\r\n", "\n" or "\r"); the last may have none.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t at = bytes.find_first_of("\r\n", start);
    if (at == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    at += bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back(bytes.substr(start, at - start));
    start = at;
  }
  return lines;
}

std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

// Section and key names that the file may hold: what stands between "[" and "]", and before "=".
// They need not be right: both documents are asked the same names.
struct FileNames {
  std::vector<std::u16string> sections{u""};
  std::vector<std::u16string> keys;
};

FileNames NamesOf(std::string_view bytes) {
  FileNames names;
  for (std::string_view line : Lines(bytes)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with(kBom)) line.remove_prefix(kBom.size());
    const std::u16string text = FromUtf8(line);
    const std::u16string_view t = TrimBlanks(text);
    if (t.starts_with(u'[')) {
      if (names.sections.size() < kMaxNames)
        names.sections.emplace_back(t.substr(1, t.find(u']') - 1));
    } else if (const size_t eq = t.find(u'='); eq != std::u16string_view::npos) {
      if (names.keys.size() < kMaxNames) names.keys.emplace_back(t.substr(0, eq));
    }
  }
  return names;
}

bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      return true;
    }
  }
  return false;
}

// Whether a set is one the format can hold: the names' rules, and no lone surrogate anywhere
// (UTF-8 cannot hold one).
bool SetAllowed(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  if (HasLoneSurrogate(section) || HasLoneSurrogate(key) || HasLoneSurrogate(value)) return false;
  constexpr std::u16string_view kBreaks(u"\r\n\0", 3);
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  return section.find_first_of(kBreaks) == section.npos && section.find(u']') == section.npos &&
         key.find_first_of(kBreaks) == key.npos && key.find(u'=') == key.npos &&
         !key.starts_with(u'[') && !key.starts_with(u';');
}

std::u16string PickName(FuzzInput& in, const std::vector<std::u16string>& known) {
  if (!known.empty() && in.Bool()) return known[in.Below(static_cast<uint32_t>(known.size()))];
  return in.TextFrom(kNameAlphabet, kMaxNameUnits);
}

// One set changed bytes within one line at most (the key's line) and added at most three line
// ends (the last line's, the section's header, the key line): every other line is kept.
void CheckOneEdit(std::string_view before, std::string_view after, std::u16string_view key) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
  const std::string_view added = after.substr(prefix, after.size() - prefix - suffix);
  FUZZ_CHECK(removed.find_first_of("\r\n") == removed.npos && Lines(added).size() <= 4,
             "a set of " << Hex(key) << " changed more than its line\n--- before\n"
                         << before << "\n--- after\n"
                         << after);
  if (removed.empty()) return;
  const size_t start = prefix == 0 ? 0 : before.find_last_of("\r\n", prefix - 1) + 1;
  std::string_view line = before.substr(start, before.find_first_of("\r\n", prefix) - start);
  if (start == 0 && line.starts_with(kBom)) line.remove_prefix(kBom.size());
  const std::u16string text = FromUtf8(line);
  const std::u16string_view name = TrimBlanks(std::u16string_view(text).substr(0, text.find(u'=')));
  FUZZ_CHECK(text.find(u'=') != text.npos && EqualsIgnoreCase(name, TrimBlanks(key)),
             "a set of " << Hex(key) << " rewrote the line " << line << "\n--- before\n"
                         << before << "\n--- after\n"
                         << after);
}

using Key = std::pair<std::u16string, std::u16string>;
struct KeyLess {
  bool operator()(const Key& a, const Key& b) const {
    const LessIgnoreCase less;
    if (less(TrimBlanks(a.first), TrimBlanks(b.first))) return true;
    if (less(TrimBlanks(b.first), TrimBlanks(a.first))) return false;
    return less(TrimBlanks(a.second), TrimBlanks(b.second));
  }
};

void CheckGet(const IniDocument& doc, const Key& k, const std::optional<std::u16string>& expected,
              std::string_view what) {
  const std::optional<std::u16string> got = doc.Get(k.first, k.second);
  FUZZ_CHECK(got == expected, what << ": [" << ToUtf8(k.first) << "] " << ToUtf8(k.second)
                                   << " reads " << (got ? Hex(*got) : "nothing") << ", expected "
                                   << (expected ? Hex(*expected) : "nothing"));
}

}  // namespace
}  // namespace dremal::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dremal;
  using namespace dremal::fuzz;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const IniDocument original = IniDocument::Parse(file);
  FUZZ_CHECK(original.Serialize() == file, "an untouched file does not serialise back");

  FuzzInput in(data, size);
  const FileNames names = NamesOf(file);
  IniDocument doc = original;
  std::map<Key, std::u16string, KeyLess> set;
  const size_t count = in.Below(kMaxSets + 1);
  for (size_t i = 0; i < count; ++i) {
    Key key{PickName(in, names.sections), PickName(in, names.keys)};
    const std::u16string value = in.TextFrom(kValueAlphabet, kMaxValueUnits);
    const std::string before = doc.Serialize();
    bool refused = false;
    try {
      doc.Set(key.first, key.second, value);
    } catch (const Error& e) {
      FUZZ_CHECK(e.number() == kErrInvalidCall, "a set fails with error " << e.number());
      refused = true;
    }
    FUZZ_CHECK(refused != SetAllowed(key.first, key.second, value),
               "[" << Hex(key.first) << "] " << Hex(key.second) << " = " << Hex(value)
                   << (refused ? " is refused" : " is accepted"));
    const std::string after = doc.Serialize();
    if (refused) {
      FUZZ_CHECK(after == before, "a refused set changed the file");
      continue;
    }
    CheckOneEdit(before, after, key.second);
    CheckGet(doc, key, value, "just set");
    set[key] = value;
  }

  const IniDocument reread = IniDocument::Parse(doc.Serialize());
  for (const auto& [key, value] : set) CheckGet(reread, key, value, "set, then read again");
  for (const auto& section : names.sections) {
    for (const auto& k : names.keys) {
      const Key key{section, k};
      if (set.count(key) == 0) CheckGet(reread, key, original.Get(section, k), "not set");
    }
  }
  return 0;
}
