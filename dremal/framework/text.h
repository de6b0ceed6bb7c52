// UTF-8 <-> UTF-16 conversion, the text parameter of the typed API (TextArg), and the
// case-insensitive comparisons used for member names, property-bag keys and INI names. Controls
// count every position in UTF-16 units; UTF-8 appears only at the edges (files, console, command
// line, and the texts an application passes in).
//
//   std::u16string s = dremal::FromUtf8("Warning!!");   // u"Warning!!"
//   std::string b = dremal::ToUtf8(u"警告!!");           // "\xE8\xAD\xA6..."
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace dremal {

// Decodes UTF-8; an invalid byte sequence becomes U+FFFD, never an exception.
std::u16string FromUtf8(std::string_view utf8);
// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// A text parameter of the typed C++ API: UTF-16 as it is, or UTF-8 decoded by FromUtf8 (an
// invalid byte sequence becomes U+FFFD, as in Variant::Text). It converts implicitly from each
// string kind, so one setter takes them all; the callee takes the UTF-16 text out of it.
//
//   box.SetText(u"警告");              // UTF-16: const char16_t*, std::u16string_view
//   box.SetText("警告");               // UTF-8: const char*, std::string, std::string_view,
//   box.SetText(u8"警告");             //   const char8_t*, std::u8string, std::u8string_view
//   box.SetText(std::move(held));     // a std::u16string moves in: its buffer is not copied
//
//   void Box::SetText(TextArg v) { text_ = std::move(v).text(); }
//
// It converts to nothing itself, so `text_ = std::move(v)` cannot compile as a silent copy (a
// std::u16string assigns from anything that converts to a view). A null pointer is no text:
// the pointer forms make SetText(nullptr) ambiguous.
class TextArg {
 public:
  TextArg() = default;
  TextArg(std::u16string&& text) noexcept : text_(std::move(text)) {}
  TextArg(const std::u16string& text) : text_(text) {}
  TextArg(std::u16string_view text) : text_(text) {}
  TextArg(const char16_t* text) : text_(text) {}
  TextArg(std::string_view utf8) : text_(FromUtf8(utf8)) {}
  TextArg(const std::string& utf8) : text_(FromUtf8(utf8)) {}
  TextArg(const char* utf8) : text_(FromUtf8(utf8)) {}
  TextArg(std::u8string_view utf8) : text_(FromUtf8(AsChars(utf8))) {}
  TextArg(const std::u8string& utf8) : text_(FromUtf8(AsChars(utf8))) {}
  TextArg(const char8_t* utf8) : TextArg(std::u8string_view(utf8)) {}

  // The UTF-16 text; from an rvalue, to be moved out (`std::u16string t = std::move(v).text();`).
  const std::u16string& text() const& { return text_; }
  std::u16string&& text() && { return std::move(text_); }

 private:
  static std::string_view AsChars(std::u8string_view utf8) {
    return {reinterpret_cast<const char*>(utf8.data()), utf8.size()};
  }
  std::u16string text_;
};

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
