#include "dremal/platform/ini_file.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/atomic_file.h"
#include "dremal/platform/config_folder.h"
#include "dremal/platform/narrow_text.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";
constexpr std::string_view kEscapeMarker = "@\"";
// A power of two, and Grow only doubles it, because the tables turn a hash into a slot with `size
// - 1` as a bit mask.
constexpr size_t kFirstSlots = 16;

template <typename Char>
bool IsBlank(Char c) {
  return c == ' ' || c == '\t';
}

template <typename Char>
std::basic_string_view<Char> Trim(std::basic_string_view<Char> s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// In one pass without a branch per byte.
bool IsAscii(std::string_view s) {
  unsigned char high = 0;
  for (const char c : s) high |= static_cast<unsigned char>(c);
  return high < 0x80;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// An ASCII character folded as FoldCase folds it, without a branch.
inline char16_t FoldAscii(char16_t c) {
  constexpr unsigned kLetters = 26;
  constexpr char16_t kCaseBit = 0x20;
  // The unsigned subtraction tests both bounds at once, since a character below "A" wraps to a
  // huge number. "G" (0x47) gives 6, which is under 26, and becomes 0x67, "g"; "[" (0x5B) gives
  // exactly 26 and stays as it is.
  return static_cast<char16_t>(c | (static_cast<unsigned>(c - u'A') < kLetters ? kCaseBit : 0));
}

// FNV-1a over the case-folded UTF-16 units of a name, finished with a mix so that the low bits
// the tables use depend on every unit. UTF-8 names hash alike to their UTF-16 form.
class NameHash {
 public:
  // Two names that SameName treats as equal have to hash equal, or Find would pass over the entry;
  // so folding happens here, before the unit is mixed in.
  void Add(char16_t c) { h_ = (h_ ^ (c < 0x80 ? FoldAscii(c) : FoldCase(c))) * 16777619u; }
  uint32_t Done() const {
    // Works on a copy, so the running state is not disturbed.
    uint32_t h = h_;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
  }

 private:
  uint32_t h_ = 2166136261u;
};

uint32_t HashName(std::u16string_view name) {
  NameHash h;
  for (char16_t c : name) h.Add(c);
  return h.Done();
}

uint32_t HashName(std::string_view utf8) {
  // One pass while the name is ASCII; a name that is not hashes its UTF-16 form.
  NameHash h;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) return HashName(FromUtf8(utf8));
    h.Add(b);
  }
  return h.Done();
}

// A hash of an ASCII name without regard to case, eight bytes at a time: for SeenNames, where
// it stands beside HashName of the names that are not ASCII (which never equal an ASCII name
// without regard to case, since folding keeps them outside ASCII).
uint32_t HashAsciiName(std::string_view name) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = kOnes * 0x80;
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15u;
  constexpr unsigned kFoldShift = 2;  // the high bit of a byte moved to its case bit (0x20)
  constexpr unsigned kWord = sizeof(uint64_t);
  constexpr unsigned kByteBits = 8;
  uint64_t h = name.size() * kMix;
  for (size_t i = 0; i < name.size(); i += kWord) {
    uint64_t w = 0;
    const size_t n = std::min<size_t>(kWord, name.size() - i);
    if (n == kWord) {
      std::memcpy(&w, name.data() + i, kWord);
    } else {
      for (size_t b = 0; b < n; ++b) {
        w |= uint64_t{static_cast<unsigned char>(name[i + b])} << (b * kByteBits);
      }
    }
    // Per byte (each below 0x80, so no carry crosses a byte): 'A' and above, and above 'Z',
    // show in the byte's high bit; the capitals get their case bit.
    const uint64_t from_a = w + kOnes * (0x80 - 'A');
    const uint64_t past_z = w + kOnes * (0x80 - 'Z' - 1);
    w |= (from_a & ~past_z & kHighBits) >> kFoldShift;
    h = (h ^ w) * kMix;
  }
  // A finishing mix, so that the low bits the tables use depend on every byte.
  constexpr uint64_t kFinish = 0xD6E8FEB86659FD93u;
  constexpr unsigned kHalf = 32;
  h ^= h >> kHalf;
  h *= kFinish;
  h ^= h >> kHalf;
  return static_cast<uint32_t>(h);
}

// The hash of a key within its section.
uint32_t KeyHash(uint32_t name_hash, uint32_t section) {
  // Keys of all sections share one table, so the section goes into the hash and a name used in
  // many sections does not pile up on one slot. The `+ 1` lets section 0 alter the hash too, and
  // the odd multiplier gives different sections different results for one name.
  return name_hash ^ ((section + 1) * 0x9E3779B1u);
}

bool SameName(std::string_view utf8, std::u16string_view name) {
  // One pass while both are ASCII; anything else compares as UTF-16.
  if (utf8.size() == name.size()) {
    size_t i = 0;
    for (; i < name.size(); ++i) {
      const char16_t a = static_cast<unsigned char>(utf8[i]);
      const char16_t b = name[i];
      // One test covers both characters. Leaving the loop early discards the partial result, and
      // the comparison at the end starts over on the full names.
      if ((a | b) >= 0x80) break;
      if (a != b && FoldAscii(a) != FoldAscii(b)) return false;
    }
    // Reached without a break, the loop has matched every unit; two empty names also end here as
    // equal.
    if (i == name.size()) return true;
  } else if (IsAscii(utf8)) {
    return false;  // an ASCII name is as long in UTF-8 as in UTF-16
  }
  return EqualsIgnoreCase(FromUtf8(utf8), name);
}

bool IsAscii(std::u16string_view s) {
  for (char16_t c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// The name of a line that begins with `rest` (not with a blank, ";" or "["): the text before
// the first "=", trimmed, and its hash, in one pass. False when the name is not ASCII (the
// general path decides); a line without "=" leaves `name` null.
bool AsciiKeyName(std::string_view rest, std::string_view& name, uint32_t& hash) {
  NameHash h;
  NameHash up_to_last;  // the hash of the name without the blanks after it
  size_t name_size = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    const auto b = static_cast<unsigned char>(rest[i]);
    if (b == '=') {
      name = rest.substr(0, name_size);
      hash = up_to_last.Done();
      return true;
    }
    if (b >= 0x80) return false;
    h.Add(b);
    if (!IsBlank(b)) {
      up_to_last = h;
      name_size = i + 1;
    }
  }
  name = {};
  return true;
}

// Exact equality, unit for unit, in one memcmp.
bool SameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

enum class NameMatch { kNo, kYes, kUnsure };

// Whether the key line at `line` of `bytes` (a key line: it holds its "=") is named `name`, an
// ASCII name without blanks at either end, compared in one pass up to the "="; `equals` gets
// the position of the "=" on a match. kUnsure where the line's name is not ASCII before the
// answer is known: then only the comparison of the whole names decides.
NameMatch MatchAsciiKeyName(std::string_view bytes, size_t line, std::u16string_view name,
                            size_t& equals) {
  size_t i = line;
  while (IsBlank(bytes[i])) ++i;
  for (const char16_t c : name) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x80) return NameMatch::kUnsure;
    if (b == '=' || (b != c && FoldAscii(b) != FoldAscii(c))) return NameMatch::kNo;
    ++i;
  }
  while (IsBlank(bytes[i])) ++i;
  if (bytes[i] != '=') return NameMatch::kNo;  // the line's name is longer
  equals = i;
  return NameMatch::kYes;
}

// Used while parsing, where both names are still UTF-8 bytes of the file.
bool SameName(std::string_view a, std::string_view b) {
  if (!IsAscii(a) || !IsAscii(b)) return EqualsIgnoreCase(FromUtf8(a), FromUtf8(b));
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(a[i])) !=
        FoldAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A key line cut in its parts: the name before the first "=" and the value after it, past the
// blanks that follow the "=". Not a key line: `is_key` false.
struct KeyParts {
  bool is_key = false;
  std::string_view name;   // trimmed
  std::string_view value;  // as it stands, up to the line end
};

// The parts are views into `line` and live only as long as its bytes. For "  Width = 120" the name
// starts at 2, the "=" is at 8 and the value starts at 10, which gives "Width" and "120". A line
// such as "=5" is a key line with an empty name.
KeyParts SplitKeyLine(std::string_view line) {
  size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  if (begin == line.size() || line[begin] == ';' || line[begin] == '[') return {};
  const size_t equals = line.find('=', begin);
  if (equals == std::string_view::npos) return {};
  size_t value = equals + 1;
  while (value < line.size() && IsBlank(line[value])) ++value;
  return {true, Trim(line.substr(begin, equals - begin)), line.substr(value)};
}

// The first CR or LF at or after `from`, or the end: the LF by memchr, then a CR before it.
size_t LineEndAt(std::string_view bytes, size_t from) {
  if (from >= bytes.size()) return bytes.size();
  const char* const begin = bytes.data() + from;
  const size_t rest = bytes.size() - from;
  const void* lf = std::memchr(begin, '\n', rest);
  const size_t to_lf =
      lf == nullptr ? rest : static_cast<size_t>(static_cast<const char*>(lf) - begin);
  const void* cr = std::memchr(begin, '\r', to_lf);
  return from + (cr == nullptr ? to_lf : static_cast<size_t>(static_cast<const char*>(cr) - begin));
}

// The text of an escaped value between @" and the closing quote, appended to `out`; false when
// it is not a valid escape (an unknown escape, a lone backslash at the end, an unescaped quote).
bool Unescape(std::string_view inner, std::string& out) {
  for (size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the character after the backslash, so the loop's own increment then passes the
    // whole pair.
    if (++i == inner.size()) return false;
    switch (inner[i]) {
      case '\\':
      case '"':
        out += inner[i];
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case '0':
        out += '\0';
        break;
      default:
        return false;
    }
  }
  return true;
}

// The UTF-16 form of UTF-8 text; ASCII text is widened as it stands, without a conversion.
void WidenUtf8(std::string_view utf8, std::u16string& out) {
  out.clear();
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      out = FromUtf8(utf8);
      return;
    }
    out.push_back(b);
  }
}

// The text a raw value reads as, still in UTF-8.
std::string DecodeToUtf8(std::string_view raw) {
  const std::string_view t = Trim(raw);
  // Three characters is the least that holds the marker and a closing quote of its own; in a bare
  // @" the same quote would serve as both.
  if (t.size() >= 3 && t.starts_with(kEscapeMarker) && t.back() == '"') {
    std::string text;
    text.reserve(t.size());
    // For @"a\nb", seven characters long, the inner part is the four from offset 2. When the
    // escape is invalid the partly filled `text` is dropped and the value is returned as it
    // stands, since it begins with "@" and so fails the quote test below.
    if (Unescape(t.substr(2, t.size() - 3), text)) return text;
  }
  // A lone double quote is one character and is kept as text. Only the outer pair is removed;
  // quotes inside are left alone.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
    return std::string(t.substr(1, t.size() - 2));
  }
  return std::string(t);
}

// Appends the written form of a UTF-8 value (see ini_file.h).
// Whether a value holds CR, LF or NUL, which only the escaped form can hold.
bool NeedsEscape(std::string_view value) {
  for (char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return true;
  }
  return false;
}

void EncodeValue(std::string_view value, std::string& out) {
  if (NeedsEscape(value) || value.starts_with(kEscapeMarker)) {
    out += kEscapeMarker;
    for (char c : value) {
      switch (c) {
        case '\\':
          out += "\\\\";
          break;
        case '"':
          out += "\\\"";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\0':
          out += "\\0";
          break;
        default:
          out += c;
      }
    }
    out += '"';
    return;
  }
  if ((!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) ||
      (value.size() >= 2 && value.front() == '"' && value.back() == '"')) {
    out += '"';
    out += value;
    out += '"';
    return;
  }
  out += value;
}

// Whether a value as it stands after the "=" reads as the UTF-8 text `value`; decoded only
// where it may be quoted or escaped.
bool ReadsAs(std::string_view raw, std::string_view value) {
  const std::string_view t = Trim(raw);
  if (t.empty() || (t.front() != '"' && t.front() != '@')) return t == value;
  return DecodeToUtf8(raw) == value;
}

// The UTF-8 form of `value` into `narrow`, and its written form (as EncodeValue writes it):
// `narrow` itself for printable ASCII that needs no quotes, the usual value, checked and
// copied in one pass; else made in `encoded`. False for a lone surrogate.
bool WrittenForm(std::u16string_view value, std::string& narrow, std::string& encoded,
                 std::string_view& written) {
  constexpr char16_t kFirstPrintable = 0x20;
  constexpr char16_t kLastAscii = 0x7F;
  narrow.resize(value.size());
  bool plain = true;
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    plain &= c >= kFirstPrintable && c < kLastAscii;
    narrow[i] = static_cast<char>(c);
  }
  if (!plain) {
    narrow.clear();
    if (!AppendNarrow(narrow, value)) return false;
  }
  if (plain && !narrow.empty() && narrow.front() != ' ' && narrow.back() != ' ' &&
      narrow.front() != '"' && !narrow.starts_with(kEscapeMarker)) {
    written = narrow;
    return true;
  }
  encoded.clear();
  EncodeValue(narrow, encoded);
  written = encoded;
  return true;
}

[[noreturn]] void ThrowBadName(std::u16string_view what, std::u16string_view name) {
  throw Error(kErrInvalidCall, u"",
              u"Invalid procedure call or argument: the INI " + std::u16string(what) + u" \"" +
                  EchoedInput(name) + u"\" cannot be stored");
}

// True when `name` holds CR, LF, NUL or `forbidden`: one pass, since every Set checks both names.
bool HoldsAny(std::u16string_view name, char16_t forbidden) {
  for (char16_t c : name) {
    if (c == u'\r' || c == u'\n' || c == u'\0' || c == forbidden) return true;
  }
  return false;
}

// True for a name that no check refuses: no control character, no surrogate, no `forbidden`.
bool PlainName(std::u16string_view name, char16_t forbidden) {
  constexpr char16_t kFirstPrintable = 0x20;
  constexpr char16_t kFirstSurrogate = 0xD800;
  for (char16_t c : name) {
    if (c < kFirstPrintable || c >= kFirstSurrogate || c == forbidden) return false;
  }
  return true;
}

void CheckNames(std::u16string_view section, std::u16string_view key) {
  if (PlainName(section, u']') && PlainName(key, u'=') && !key.starts_with(u'[') &&
      !key.starts_with(u';')) {
    return;
  }
  if (HoldsAny(section, u']')) ThrowBadName(u"section name", section);
  if (HoldsAny(key, u'=') || key.starts_with(u'[') || key.starts_with(u';')) {
    ThrowBadName(u"key name", key);
  }
  CheckNarrow(section, u"INI section name");
  CheckNarrow(key, u"INI key name");
}

// Open addressing over 64-bit values (0 is free), for SeenNames.
size_t SlotOf(uint64_t value, size_t mask) {
  return static_cast<size_t>(value ^ (value >> 29)) & mask;
}

// The names of a save's entries, taken run by run of one section: each section has one run and
// each key appears once in its run. Equal hashes count as equal names, which only costs the
// one-pass save its shortcut. The keys of the run at hand are in a table stamped with the run
// (a new run starts by bumping the stamp): as small as the longest run, so it stays in cache.
class SeenNames {
 public:
  // False when the section had a run before.
  bool NewSection(uint32_t hash) {
    ++run_;
    run_keys_ = 0;
    return Insert(sections_, section_count_, uint64_t{hash} | uint64_t{1} << 32,
                  [](uint64_t) { return true; });
  }
  // False when the run had this key before.
  bool AddKey(uint32_t hash) {
    return Insert(keys_, run_keys_, uint64_t{run_} << 32 | hash,
                  [&](uint64_t slot) { return slot >> 32 == run_; });
  }

 private:
  // Inserts `value` in `slots`, where a slot counts as taken when `taken` says so; false when
  // it is there already.
  template <class Taken>
  static bool Insert(std::vector<uint64_t>& slots, size_t& used, uint64_t value,
                     const Taken& taken) {
    if (slots.empty() || (used + 1) * 2 > slots.size()) {
      std::vector<uint64_t> grown(std::max(kFirstSlots, slots.size() * 2), 0);
      for (const uint64_t old : slots) {
        if (old == 0 || !taken(old)) continue;
        size_t i = SlotOf(old, grown.size() - 1);
        while (grown[i] != 0) i = (i + 1) & (grown.size() - 1);
        grown[i] = old;
      }
      slots.swap(grown);
    }
    const size_t mask = slots.size() - 1;
    for (size_t i = SlotOf(value, mask);; i = (i + 1) & mask) {
      if (slots[i] == 0 || !taken(slots[i])) {
        slots[i] = value;
        ++used;
        return true;
      }
      if (slots[i] == value) return false;
    }
  }

  std::vector<uint64_t> sections_, keys_;
  size_t section_count_ = 0, run_keys_ = 0;
  uint32_t run_ = 0;
};

// The file that Set of every entry in order makes of `bytes`, into `out`, in one pass: for
// entries that are the key lines of the file's sections in file order, one entry each, with
// names and values Set accepts. Every such Set finds its key in its line and replaces its value
// there, or leaves the line when the value reads the same; every other line stays. False
// (`out` then undefined) for entries of any other shape: the general path decides those.
// `changed` tells whether a line was written anew.
bool RewriteInOrder(std::string_view bytes, std::span<const IniEntry> entries, std::string& out,
                    bool& changed) {
  SeenNames seen;
  std::string narrow, encoded;
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 8);
  changed = false;
  size_t pos = bytes.starts_with(kBom) ? kBom.size() : 0;
  out += bytes.substr(0, pos);
  std::string_view header;  // the name of the section the lines are in
  bool in_section = false;
  bool header_checked = false;  // header matched against the section of entry `next - 1`
  std::u16string_view entry_section;
  size_t next = 0;
  while (pos < bytes.size()) {
    const size_t at = LineEndAt(bytes, pos);
    const std::string_view line = bytes.substr(pos, at - pos);
    size_t end = at;
    if (at < bytes.size()) {
      const bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
      end += crlf ? kCrLf.size() : kLf.size();
    }
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    const KeyParts parts = in_section ? SplitKeyLine(line) : KeyParts{};
    if (first < line.size() && line[first] == '[') {
      const size_t close = line.find(']', first + 1);
      header = Trim(line.substr(
          first + 1, close == std::string_view::npos ? std::string_view::npos : close - first - 1));
      in_section = true;
      header_checked = false;
    } else if (parts.is_key) {
      if (next == entries.size()) return false;
      const IniEntry& e = entries[next++];
      const std::u16string_view section = Trim(e.section);
      const std::u16string_view key = Trim(e.key);
      const bool new_section = next == 1 || !SameUnits(section, entry_section);
      if (new_section || !header_checked) {
        if (!PlainName(section, u']') || !SameName(header, section)) return false;
        header_checked = true;
      }
      if (new_section) {
        entry_section = section;
        if (!seen.NewSection(HashName(section))) return false;
      }
      if (!PlainName(key, u'=') || key.starts_with(u'[') || key.starts_with(u';') ||
          !SameName(parts.name, key) ||
          // The line's name is the key's without regard to case: an ASCII one hashes as bytes.
          !seen.AddKey(IsAscii(parts.name) ? HashAsciiName(parts.name) : HashName(key))) {
        return false;
      }
      std::string_view written;
      if (!WrittenForm(e.value, narrow, encoded, written)) return false;
      // The written form first: equal bytes read as equal values without decoding.
      if (parts.value != written && !ReadsAs(parts.value, narrow)) {
        out += parts.name;
        out += '=';
        out += written;
        out += bytes.substr(at, end - at);
        changed = true;
        pos = end;
        continue;
      }
    }
    out += bytes.substr(pos, end - pos);
    pos = end;
  }
  return next == entries.size();
}

}  // namespace

// --- the hash tables ---------------------------------------------------------------------

template <class Entries, class Matches>
uint32_t IniDocument::Slots::Find(const Entries& entries, uint32_t hash,
                                  const Matches& matches) const {
  // An unused table has no slots, and the mask below would be meaningless for it.
  if (slots_.empty()) return kNone;
  const size_t mask = slots_.size() - 1;
  // Linear probing that wraps at the end of the table. It ends because Insert keeps at least half
  // of the slots free, so a free slot is met sooner or later.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return kNone;
    // The stored hash is compared first, so that `matches`, which has to fetch and compare the
    // name, runs only for likely hits.
    if (entries[slot - 1].hash == hash && matches(entries[slot - 1])) return slot - 1;
  }
}

template <class Entries, class Matches>
uint32_t IniDocument::Slots::FindOrInsert(const Entries& entries, uint32_t hash, uint32_t index,
                                          const Matches& matches) {
  if ((used_ + 1) * 2 > slots_.size()) Grow(entries);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) {
      slots_[i] = index + 1;
      ++used_;
      return kNone;
    }
    if (entries[slot - 1].hash == hash && matches(entries[slot - 1])) return slot - 1;
  }
}

// Does not look for an equal entry: callers run Find first, or a second entry of the same name
// would be added.
template <class Entries>
void IniDocument::Slots::Insert(const Entries& entries, uint32_t hash, uint32_t index) {
  // Keeps the table at most half full. With 16 slots the eighth entry still fits (8 * 2 = 16),
  // while the ninth needs 18 and doubles the table to 32; the very first entry creates it.
  if ((used_ + 1) * 2 > slots_.size()) Grow(entries);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = index + 1;
  ++used_;
}

template <class Entries>
void IniDocument::Slots::Grow(const Entries& entries) {
  std::vector<uint32_t> old = std::move(slots_);
  slots_.assign(std::max(kFirstSlots, old.size() * 2), 0);
  const size_t mask = slots_.size() - 1;
  for (uint32_t slot : old) {
    if (slot == 0) continue;
    // Each entry's place depends on the mask, so all are placed again, from their stored hashes
    // and without reading a name.
    size_t i = entries[slot - 1].hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// --- parsing -------------------------------------------------------------------------------

IniDocument IniDocument::Parse(std::string_view bytes) { return Parse(std::string(bytes)); }

IniDocument IniDocument::Parse(std::string&& bytes) {
  // The limit keeps every offset in the file below kAdded, whose top bit marks a key's `line` as
  // an index into the added keys instead.
  if (bytes.size() > kMaxParseSize) throw Error::Standard(kErrOutOfMemory);
  IniDocument doc;
  doc.bytes_ = std::move(bytes);
  doc.Index();
  return doc;
}

void IniDocument::Index() {
  const std::string_view bytes = bytes_;
  bom_size_ = bytes.starts_with(kBom) ? kBom.size() : 0;
  // Until the first header there is no current section, and key lines found there are left out of
  // the index. They are still in the bytes and so are written back.
  uint32_t current = kNone;
  bool in_first = false;
  bool first_end = true;
  size_t pos = bom_size_;
  while (pos < bytes.size()) {
    const size_t at = LineEndAt(bytes, pos);
    size_t next = at;
    if (at < bytes.size()) {
      // CR, LF and CRLF each end one line. CRLF has to be recognised as a pair, or its LF would
      // count as a further, empty line.
      const bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
      const std::string_view end = crlf ? kCrLf : bytes[at] == '\r' ? kCr : kLf;
      // The view refers to one of the constants, not to `bytes_`, so it stays valid when the
      // document is moved or copied.
      if (first_end) line_end_ = end;
      first_end = false;
      next = at + end.size();
    }
    IndexLine(pos, at, next, current, in_first);
    pos = next;
  }
  // Keys that Set adds go behind this mark, so the indexes of parsed keys, which `edit_of_key_`
  // relies on, do not shift.
  parsed_keys_ = keys_.size();
}

// Indexes the line [begin, end) whose line end runs to `next`: a section header opens
// `current`, a key line of it enters the key table unless an earlier one has its name.
void IniDocument::IndexLine(size_t begin, size_t end, size_t next, uint32_t& current,
                            bool& in_first) {
  const std::string_view line = std::string_view(bytes_).substr(begin, end - begin);
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  if (first == line.size() || line[first] == ';') return;
  if (line[first] == '[') {
    const size_t close = line.find(']', first + 1);
    const std::string_view name = Trim(line.substr(
        first + 1, close == std::string_view::npos ? std::string_view::npos : close - first - 1));
    const uint32_t hash = HashName(name);
    current = section_slots_.Find(sections_, hash,
                                  [&](const Section& s) { return SameName(SectionName(s), name); });
    in_first = current == kNone;
    if (in_first) {
      Section section;
      section.hash = hash;
      section.name = {static_cast<uint32_t>(name.data() - bytes_.data()),
                      static_cast<uint32_t>(name.size())};
      sections_.push_back(section);
      current = static_cast<uint32_t>(sections_.size() - 1);
      section_slots_.Insert(sections_, hash, current);
    }
  } else {
    if (current == kNone) return;
    std::string_view name;
    uint32_t name_hash = 0;
    if (!AsciiKeyName(line.substr(first), name, name_hash)) {
      const KeyParts parts = SplitKeyLine(line);
      if (!parts.is_key) return;
      name = parts.name;
      name_hash = HashName(name);
    } else if (name.data() == nullptr) {
      return;  // no "=": not a key line
    }
    const uint32_t hash = KeyHash(name_hash, current);
    const auto index = static_cast<uint32_t>(keys_.size());
    const uint32_t found = key_slots_.FindOrInsert(keys_, hash, index, [&](const Key& k) {
      return k.section == current && SameName(KeyName(k), name);
    });
    if (found == kNone) keys_.push_back({hash, current, static_cast<uint32_t>(begin)});
  }
  if (in_first) {
    sections_[current].insert_at = static_cast<uint32_t>(next);
    sections_[current].insert_needs_end = next == end;
  }
}

// --- lookups -------------------------------------------------------------------------------

std::string_view IniDocument::Text(Span span) const {
  return std::string_view(arena_).substr(span.begin, span.size);
}

std::string_view IniDocument::SectionName(const Section& section) const {
  if (section.added) return Text(section.name);
  return std::string_view(bytes_).substr(section.name.begin, section.name.size);
}

std::string_view IniDocument::KeyLine(const Key& key) const {
  if ((key.line & kAdded) != 0) return Text(added_[key.line & ~kAdded].text);
  // The index comes from the address, so `key` has to be an element of `keys_` itself; a copy
  // would give a wrong index.
  const auto index = static_cast<size_t>(&key - keys_.data());
  if (!edit_of_key_.empty() && edit_of_key_[index] != kNone) {
    return Text(edits_[edit_of_key_[index]].text);
  }
  const std::string_view bytes = bytes_;
  return bytes.substr(key.line, LineEndAt(bytes, key.line) - key.line);
}

uint32_t IniDocument::FindSection(std::u16string_view name, uint32_t hash) const {
  return section_slots_.Find(sections_, hash,
                             [&](const Section& s) { return SameName(SectionName(s), name); });
}

// The name of a key line without looking for its end: a key line holds its "=".
std::string_view IniDocument::KeyName(const Key& key) const {
  if ((key.line & kAdded) != 0) return SplitKeyLine(Text(added_[key.line & ~kAdded].text)).name;
  // Reads the original line even when the key has been edited, which is sound because Rewrite
  // keeps the name's spelling.
  const std::string_view rest = std::string_view(bytes_).substr(key.line);
  return Trim(rest.substr(0, rest.find('=')));
}

// The value of a key, trimmed, in one pass over its line: a key line holds its "=".
std::string_view IniDocument::KeyValue(const Key& key) const {
  if (!IsAsParsed(key)) return Trim(SplitKeyLine(KeyLine(key)).value);
  const std::string_view bytes = bytes_;
  const size_t value = bytes.find('=', key.line) + 1;
  return Trim(bytes.substr(value, LineEndAt(bytes, value) - value));
}

bool IniDocument::IsAsParsed(const Key& key) const {
  return (key.line & kAdded) == 0 &&
         (edit_of_key_.empty() || edit_of_key_[static_cast<size_t>(&key - keys_.data())] == kNone);
}

uint32_t IniDocument::FindKey(uint32_t section, std::u16string_view name, uint32_t hash,
                              size_t* value_from) const {
  const bool ascii = IsAscii(name);
  return key_slots_.Find(keys_, KeyHash(hash, section), [&](const Key& k) {
    if (k.section != section) return false;
    if (ascii && (k.line & kAdded) == 0) {
      // The name of a line of the file is the same after an edit (Rewrite keeps it).
      size_t equals = 0;
      const NameMatch m = MatchAsciiKeyName(bytes_, k.line, name, equals);
      if (m != NameMatch::kUnsure) {
        if (m == NameMatch::kYes && value_from != nullptr && IsAsParsed(k)) {
          *value_from = equals + 1;
        }
        return m == NameMatch::kYes;
      }
    }
    return SameName(KeyName(k), name);
  });
}

std::optional<std::u16string> IniDocument::Get(std::u16string_view section,
                                               std::u16string_view key) const {
  return Get(FindSection(section), key);
}

IniDocument::SectionRef IniDocument::FindSection(std::u16string_view section) const {
  static_assert(kNone == SectionRef::kNoSection, "an empty SectionRef holds kNone");
  section = Trim(section);
  SectionRef ref;
  ref.index_ = FindSection(section, HashName(section));
  return ref;
}

std::optional<std::u16string> IniDocument::Get(SectionRef section, std::u16string_view key) const {
  if (!section) return std::nullopt;
  key = Trim(key);
  size_t value_from = std::string_view::npos;
  const uint32_t k = FindKey(section.index_, key, HashName(key), &value_from);
  if (k == kNone) return std::nullopt;
  std::optional<std::u16string> value(std::in_place);
  ValueOf(k, value_from, *value);
  return value;
}

// A key that follows the one looked up before in the file is usually the one looked up next:
// `hint` is tried first, by its name alone. The index holds one key per section and name, so a
// key of the section with the name is the key.
uint32_t IniDocument::FindKeyFrom(uint32_t hint, uint32_t section, std::u16string_view name,
                                  size_t& value_from) const {
  if (hint < keys_.size() && keys_[hint].section == section && IsAsParsed(keys_[hint]) &&
      IsAscii(name)) {
    size_t equals = 0;
    if (MatchAsciiKeyName(bytes_, keys_[hint].line, name, equals) == NameMatch::kYes) {
      value_from = equals + 1;
      return hint;
    }
  }
  return FindKey(section, name, HashName(name), &value_from);
}

// The value of key `k` as Get gives it, into `out`; `value_from` is where it begins, when known.
void IniDocument::ValueOf(uint32_t k, size_t value_from, std::u16string& out) const {
  std::string_view raw;
  if (value_from != std::string_view::npos) {
    const std::string_view bytes = bytes_;
    while (value_from < bytes.size() && IsBlank(bytes[value_from])) ++value_from;
    raw = Trim(bytes.substr(value_from, LineEndAt(bytes, value_from) - value_from));
  } else {
    raw = KeyValue(keys_[k]);
  }
  if (raw.empty() || (raw.front() != '"' && raw.front() != '@')) {
    WidenUtf8(raw, out);
  } else {
    WidenUtf8(DecodeToUtf8(raw), out);
  }
}

// --- many lookups --------------------------------------------------------------------------

IniReader::IniReader(const IniDocument& ini) : ini_(ini) {}

std::optional<std::u16string> IniReader::Get(std::u16string_view section, std::u16string_view key) {
  std::optional<std::u16string> value(std::in_place);
  if (!Get(section, key, *value)) value.reset();
  return value;
}

bool IniReader::Get(std::u16string_view section, std::u16string_view key, std::u16string& value) {
  if (!have_section_ || !SameUnits(section, section_name_)) {
    section_name_.assign(section);
    section_ = ini_.FindSection(section);
    have_section_ = true;
  }
  if (!section_) return false;
  key = Trim(key);
  size_t value_from = std::string_view::npos;
  const uint32_t k = ini_.FindKeyFrom(next_key_, section_.index_, key, value_from);
  if (k == IniDocument::kNone) return false;
  next_key_ = k + 1;
  ini_.ValueOf(k, value_from, value);
  return true;
}

// --- changes -------------------------------------------------------------------------------

IniDocument::Span IniDocument::Append(std::string_view a, std::string_view b, std::string_view c) {
  // Spans hold offsets, so earlier ones stay valid when the arena grows. Views into the arena do
  // not, which is why Rewrite reserves room before it passes one in.
  const Span span{static_cast<uint32_t>(arena_.size()),
                  static_cast<uint32_t>(a.size() + b.size() + c.size())};
  arena_ += a;
  arena_ += b;
  arena_ += c;
  return span;
}

void IniDocument::Set(std::u16string_view section, std::u16string_view key,
                      std::u16string_view value) {
  section = Trim(section);
  key = Trim(key);
  // The section of the Set before passed the checks already.
  const bool same_section = set_section_ != kNone && SameUnits(section, set_section_name_);
  CheckNames(same_section ? std::u16string_view() : section, key);
  scratch_.clear();
  if (!AppendNarrow(scratch_, value)) CheckNarrow(value, u"INI value");
  encoded_.clear();
  EncodeValue(scratch_, encoded_);

  const uint32_t s = same_section ? set_section_ : SetSection(section);
  size_t value_from = std::string_view::npos;
  const uint32_t k = FindKeyFrom(set_next_key_, s, key, value_from);
  if (k != kNone) set_next_key_ = k + 1;
  if (k != kNone) {
    std::string_view old_value;
    if (value_from != std::string_view::npos) {
      const std::string_view bytes = bytes_;
      while (value_from < bytes.size() && IsBlank(bytes[value_from])) ++value_from;
      old_value = bytes.substr(value_from, LineEndAt(bytes, value_from) - value_from);
    } else {
      old_value = SplitKeyLine(KeyLine(keys_[k])).value;
    }
    // The written form first: equal bytes read as equal values without decoding.
    if (old_value == encoded_ || DecodeToUtf8(old_value) == scratch_) return;
    Rewrite(k, SplitKeyLine(KeyLine(keys_[k])).name);
    return;
  }
  AddKey(s, key, HashName(key));
}

// The section Set writes to, found or added, remembered for the next Set.
uint32_t IniDocument::SetSection(std::u16string_view name) {
  const uint32_t hash = HashName(name);
  uint32_t s = FindSection(name, hash);
  if (s == kNone) s = AddSection(name, hash);
  set_section_name_.assign(name);
  set_section_ = s;
  return s;
}

// The key line written anew as the classic functions write it: name=value, the name spelled as
// the file spells it.
void IniDocument::Rewrite(uint32_t key, std::string_view line_name) {
  Key& k = keys_[key];
  // The name may point into the arena: made room for first, so that the append cannot move it.
  const bool in_arena = !arena_.empty() && line_name.data() >= arena_.data() &&
                        line_name.data() < arena_.data() + arena_.size();
  const size_t offset = in_arena ? static_cast<size_t>(line_name.data() - arena_.data()) : 0;
  arena_.reserve(arena_.size() + line_name.size() + 1 + encoded_.size());
  const std::string_view name =
      in_arena ? std::string_view(arena_).substr(offset, line_name.size()) : line_name;
  // A key added earlier only gets new text; its place among the section's added keys stays the
  // same.
  if ((k.line & kAdded) != 0) {
    added_[k.line & ~kAdded].text = Append(name, "=", encoded_);
    return;
  }
  if (edit_of_key_.empty()) edit_of_key_.assign(parsed_keys_, kNone);
  uint32_t& edit = edit_of_key_[key];
  // A parsed key has at most one edit. Setting it again only points that edit at the newer text,
  // so Serialize never meets two patches for one line.
  if (edit == kNone) {
    edit = static_cast<uint32_t>(edits_.size());
    edits_.push_back({k.line, {}});
  }
  edits_[edit].text = Append(name, "=", encoded_);
}

uint32_t IniDocument::AddSection(std::u16string_view name, uint32_t hash) {
  Section section;
  section.hash = hash;
  section.added = true;
  section.name = Append(ToUtf8(name));
  sections_.push_back(section);
  const auto index = static_cast<uint32_t>(sections_.size() - 1);
  section_slots_.Insert(sections_, hash, index);
  return index;
}

void IniDocument::AddKey(uint32_t section, std::u16string_view name, uint32_t hash) {
  const auto index = static_cast<uint32_t>(added_.size());
  added_.push_back({Append(ToUtf8(name), "=", encoded_), kNone});
  Section& s = sections_[section];
  // Added keys form a chain by index, with the tail kept in the section, so appending takes one
  // step and the keys come out in the order they were set.
  if (s.last_added == kNone) {
    s.first_added = index;
  } else {
    added_[s.last_added].next = index;
  }
  s.last_added = index;
  const uint32_t key_hash = KeyHash(hash, section);
  keys_.push_back({key_hash, section, kAdded | index});
  key_slots_.Insert(keys_, key_hash, static_cast<uint32_t>(keys_.size() - 1));
}

// --- writing out ---------------------------------------------------------------------------

void IniDocument::AppendInserts(std::string& out, const Section& section) const {
  for (uint32_t a = section.first_added; a != kNone; a = added_[a].next) {
    out += Text(added_[a].text);
    out += line_end_;
  }
}

std::string IniDocument::Serialize() const {
  if (!changed()) return bytes_;
  // The changes to lines of the file, in file order; keys added to a section of the file go
  // before an edit of the line that follows them.
  struct Patch {
    uint32_t at;
    bool is_edit;
    uint32_t index;
  };
  std::vector<Patch> patches;
  patches.reserve(edits_.size() + sections_.size());
  for (uint32_t e = 0; e < edits_.size(); ++e) patches.push_back({edits_[e].line, true, e});
  for (uint32_t s = 0; s < sections_.size(); ++s) {
    const Section& section = sections_[s];
    if (!section.added && section.first_added != kNone) {
      patches.push_back({section.insert_at, false, s});
    }
  }
  const auto in_file_order = [](const Patch& a, const Patch& b) {
    return a.at != b.at ? a.at < b.at : !a.is_edit && b.is_edit;
  };
  // Values changed in file order (a form-wide save) leave the edits in order already.
  if (!std::is_sorted(patches.begin(), patches.end(), in_file_order)) {
    std::sort(patches.begin(), patches.end(), in_file_order);
  }

  std::string out;
  out.reserve(bytes_.size() + arena_.size() + (added_.size() + sections_.size()) * 4 + 8);
  const std::string_view bytes = bytes_;
  size_t cursor = 0;
  for (const Patch& patch : patches) {
    out += bytes.substr(cursor, patch.at - cursor);
    cursor = patch.at;
    if (patch.is_edit) {
      out += Text(edits_[patch.index].text);
      cursor = LineEndAt(bytes, cursor);
    } else {
      if (sections_[patch.index].insert_needs_end) out += line_end_;
      AppendInserts(out, sections_[patch.index]);
    }
  }
  out += bytes.substr(cursor);
  for (const Section& section : sections_) {
    if (!section.added) continue;
    if (out.size() > bom_size_ && !IsLineEnd(out.back())) out += line_end_;
    out += '[';
    out += Text(section.name);
    out += ']';
    out += line_end_;
    AppendInserts(out, section);
  }
  return out;
}

std::optional<std::string> IniDocument::SerializeChanges() const {
  if (!changed()) return std::nullopt;
  std::string bytes = Serialize();
  if (bytes == bytes_) return std::nullopt;  // changed and changed back
  return bytes;
}

// --- files ---------------------------------------------------------------------------------

IniDocument LoadIni(const fs::path& path) {
  // Opening follows symbolic links by itself; a loop of them reads as a missing file.
  FileRead read = ReadWholeFile(path, kMaxIniFileSize);
  if (read.status != FileRead::Status::kOk) return IniDocument();
  return IniDocument::Parse(std::move(read.bytes));
}

namespace {

// The locked read and atomic replace of UpdateIni: `rewrite` gets the old file's bytes and
// gives the new ones, or nullopt when nothing changes.
void ReplaceIni(const fs::path& path,
                const std::function<std::optional<std::string>(std::string&&)>& rewrite) {
  const fs::path target = ReplaceTarget(path);
  if (!target.has_filename()) throw FileAccessError(target, EISDIR);
  const WriteLock lock(target);
  FileRead old = ReadWholeFile(target, kMaxIniFileSize);
  if (old.status == FileRead::Status::kFailed) throw FileAccessError(target, old.reason);
  const std::optional<std::string> bytes = rewrite(std::move(old.bytes));
  if (!bytes) return;
  const FileInfo* existing = old.status == FileRead::Status::kOk ? &old.info : nullptr;
  ReplaceFile(target, *bytes, {.temp = TempName::kLocked, .existing = existing});
}

}  // namespace

void UpdateIni(const fs::path& path, const std::function<void(IniDocument&)>& change) {
  ReplaceIni(path, [&](std::string&& old) -> std::optional<std::string> {
    IniDocument doc = IniDocument::Parse(std::move(old));
    change(doc);
    return doc.SerializeChanges();
  });
}

void UpdateIniValues(const fs::path& path, std::span<const IniEntry> entries) {
  ReplaceIni(path, [&](std::string&& old) -> std::optional<std::string> {
    std::string bytes;
    bool changed = false;
    if (RewriteInOrder(old, entries, bytes, changed)) {
      if (!changed) return std::nullopt;
      return bytes;
    }
    IniDocument doc = IniDocument::Parse(std::move(old));
    for (const IniEntry& e : entries) {
      try {
        doc.Set(e.section, e.key, e.value);
      } catch (const Error& error) {
        if (error.number() != kErrInvalidCall) throw;
      }
    }
    return doc.SerializeChanges();
  });
}

std::u16string ReadProfileString(const fs::path& path, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view default_value) {
  // The default stands in only for a missing key; a key with an empty value returns the empty
  // text. Each call reads and parses the whole file, so several values are cheaper from one
  // LoadIni.
  std::optional<std::u16string> value = LoadIni(path).Get(section, key);
  return value ? std::move(*value) : std::u16string(default_value);
}

void WriteProfileString(const fs::path& path, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  // Takes the lock and reads the file for each key, but writes nothing if the key already reads as
  // `value`.
  UpdateIni(path, [&](IniDocument& ini) { ini.Set(section, key, value); });
}

}  // namespace dremal::platform
