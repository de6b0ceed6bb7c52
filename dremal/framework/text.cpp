/*
 * Converts text between UTF-8 and UTF-16 and compares it without regard to case. The decoder and
 * encoder replace malformed input with U+FFFD and carry on, so neither reports an error. The
 * comparisons, the lower-casing and the hash all fold one UTF-16 unit at a time through FoldCase,
 * which is what keeps them consistent with one another.
 */
#include "dremal/framework/text.h"

#include <algorithm>
#include <cstdint>

namespace dremal {

std::u16string FromUtf8(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    const auto b0 = static_cast<uint8_t>(in[i]);
    // The defaults cover a byte that cannot start a sequence: one U+FFFD, one byte consumed.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xF4) {
      size_t need = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
      uint32_t v = b0 & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
      size_t k = 1;
      for (; k < need && i + k < n; ++k) {
        const auto b = static_cast<uint8_t>(in[i + k]);
        if ((b & 0xC0) != 0x80) break;
        v = (v << 6) | (b & 0x3F);
      }
      if (k == need) {
        // A value that would fit a shorter sequence is refused: E0 80 80 gives 0, below 0x800.
        const bool overlong = (need == 3 && v < 0x800) || (need == 4 && v < 0x10000);
        const bool surrogate = v >= 0xD800 && v <= 0xDFFF;
        if (!overlong && !surrogate && v <= 0x10FFFF) cp = v;
        len = need;
        if (cp == 0xFFFD && (overlong || surrogate || v > 0x10FFFF)) len = need;
      } else {
        // Skips only the bytes that matched, so the one that broke the sequence is decoded afresh:
        // E2 82 41 gives U+FFFD and then "A".
        len = k;
      }
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string ToUtf8(std::u16string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      // The low surrogate has been used up with the high one.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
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
  return out;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::u16string ToLowerCase(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = FoldCase(c);
  return out;
}

bool LessIgnoreCase::operator()(std::u16string_view a, std::u16string_view b) const {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

size_t HashIgnoreCase::operator()(std::u16string_view s) const {
  size_t h = 1469598103934665603ull;
  for (char16_t c : s) {
    // Hashing folded units gives keys that differ only in case the same hash, as a map using
    // EqualIgnoreCase requires.
    h ^= FoldCase(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace dremal
