#include "dremal/platform/narrow_text.h"

#include <cstdint>

#include "dremal/framework/error.h"

namespace dremal::platform {

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool AppendNarrow(std::string& out, std::u16string_view text) {
  const size_t old_size = out.size();
  const size_t n = text.size();
  size_t i = 0;
  // ASCII runs, the usual case, go byte for byte.
  while (i < n && text[i] < 0x80) out.push_back(static_cast<char>(text[i++]));
  for (; i < n; ++i) {
    uint32_t cp = text[i];
    if (IsHigh(text[i]) && i + 1 < n && IsLow(text[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHigh(text[i]) || IsLow(text[i])) {
      out.resize(old_size);
      return false;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

void CheckNarrow(std::u16string_view text, std::u16string_view what) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      ++i;
    } else if (IsHigh(text[i]) || IsLow(text[i])) {
      throw Error(kErrInvalidCall, u"",
                  u"Invalid procedure call or argument: the " + std::u16string(what) +
                      u" holds a lone surrogate, which the file's UTF-8 cannot hold");
    }
  }
}

}  // namespace dremal::platform
