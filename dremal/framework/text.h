// UTF-8 <-> UTF-16 conversion and the case-insensitive comparisons used for member names,
// property-bag keys and INI names. Controls count every position in UTF-16 units; UTF-8
// appears only at the edges (files, console, command line).
//
//   std::u16string s = dremal::FromUtf8("Warning!!");   // u"Warning!!"
//   std::string b = dremal::ToUtf8(u"警告!!");           // "\xE8\xAD\xA6..."
#pragma once

#include <string>
#include <string_view>

namespace dremal {

// Decodes UTF-8; an invalid byte sequence becomes U+FFFD, never an exception.
std::u16string FromUtf8(std::string_view utf8);
// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// ASCII and Latin letters fold without regard to case; other characters compare as they are.
inline char16_t FoldCase(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  // Latin-1 capitals (except the multiplication sign) and full-width Latin capitals.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0xFF21 && c <= 0xFF3A))
    return static_cast<char16_t>(c + 32);
  return c;
}
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
std::u16string ToLowerCase(std::u16string_view s);
// Strict weak order for maps keyed without regard to case.
struct LessIgnoreCase {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};
struct HashIgnoreCase {
  using is_transparent = void;
  size_t operator()(std::u16string_view s) const;
};
struct EqualIgnoreCase {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    return EqualsIgnoreCase(a, b);
  }
};

}  // namespace dremal
