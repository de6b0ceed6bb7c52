#include "dremal/platform/narrow_text.h"

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"

namespace dremal::platform {

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

constexpr char16_t kSurrogateMask = 0xF800;
constexpr char16_t kSurrogateBits = 0xD800;

// Whether any unit is a surrogate, high or low: one pass without a branch per unit, which the
// compiler turns into vector code.
bool HasSurrogateUnit(std::u16string_view text) {
  bool any = false;
  for (char16_t c : text) any |= (c & kSurrogateMask) == kSurrogateBits;
  return any;
}

}  // namespace

bool HasLoneSurrogate(std::u16string_view text) {
  // Nearly every text has no surrogate at all: only one that has is checked pair by pair.
  if (!HasSurrogateUnit(text)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      ++i;
    } else if (IsHigh(text[i]) || IsLow(text[i])) {
      return true;
    }
  }
  return false;
}

bool CopyNotingSurrogates(std::u16string_view text, char16_t* out) {
  // Branch-free, as HasSurrogateUnit, so that the copy and the test are vector code together;
  // the buffers do not overlap.
  const char16_t* __restrict__ from = text.data();
  char16_t* __restrict__ to = out;
  unsigned any = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = from[i];
    to[i] = c;
    any |= static_cast<unsigned>((c & kSurrogateMask) == kSurrogateBits);
  }
  return any != 0;
}

bool AppendNarrow(std::string& out, std::u16string_view text) {
  size_t ascii = 0;
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  const std::u16string_view rest = text.substr(ascii);
  // Checked before out grows, so refused text leaves it unchanged.
  if (HasLoneSurrogate(rest)) return false;
  // ASCII, the usual case, goes byte for byte; the rest through the framework's encoder.
  const size_t at = out.size();
  out.resize(at + ascii);
  for (size_t i = 0; i < ascii; ++i) out[at + i] = static_cast<char>(text[i]);
  if (!rest.empty()) out += ToUtf8(rest);
  return true;
}

void CheckNarrow(std::u16string_view text, std::u16string_view what) {
  if (HasLoneSurrogate(text)) {
    throw Error(kErrInvalidCall, u"",
                u"Invalid procedure call or argument: the " + std::u16string(what) +
                    u" holds a lone surrogate, which the file's UTF-8 cannot hold");
  }
}

}  // namespace dremal::platform
