#include "dremal/framework/keys_and_colors.h"

#include "dremal/framework/text.h"

namespace dremal {

std::pair<int16_t, int16_t> UsKeyOf(char16_t c) {
  // Lower-case letters sit 32 above their capitals, so 'a' (97) gives key code 65 with no Shift,
  // while 'A' gives the same 65 with Shift.
  if (c >= u'a' && c <= u'z') return {static_cast<int16_t>(c - 32), 0};
  if (c >= u'A' && c <= u'Z') return {static_cast<int16_t>(c), kShiftShift};
  if (c >= u'0' && c <= u'9') return {static_cast<int16_t>(c), 0};
  switch (c) {
    case u' ':
      return {32, 0};
    case u'-':
      return {189, 0};
    case u'=':
      return {187, 0};
    case u'[':
      return {219, 0};
    case u']':
      return {221, 0};
    case u'\\':
      return {220, 0};
    case u';':
      return {186, 0};
    case u'\'':
      return {222, 0};
    case u',':
      return {188, 0};
    case u'.':
      return {190, 0};
    case u'/':
      return {191, 0};
    case u'`':
      return {192, 0};
    // From here on, each symbol repeats the code of the unshifted character on its key: '!' gives
    // 49 like '1', and '+' gives 187 like '='.
    case u')':
      return {48, 1};
    case u'!':
      return {49, 1};
    case u'@':
      return {50, 1};
    case u'#':
      return {51, 1};
    case u'$':
      return {52, 1};
    case u'%':
      return {53, 1};
    case u'^':
      return {54, 1};
    case u'&':
      return {55, 1};
    case u'*':
      return {56, 1};
    case u'(':
      return {57, 1};
    case u'_':
      return {189, 1};
    case u'+':
      return {187, 1};
    case u'{':
      return {219, 1};
    case u'}':
      return {221, 1};
    case u'|':
      return {220, 1};
    case u':':
      return {186, 1};
    case u'"':
      return {222, 1};
    case u'<':
      return {188, 1};
    case u'>':
      return {190, 1};
    case u'?':
      return {191, 1};
    case u'~':
      return {192, 1};
    // Control characters and non-ASCII text end here; no mapped character has key code 0, so
    // testing the code alone is enough.
    default:
      return {0, 0};
  }
}

namespace {

constexpr std::u16string_view kHexPrefix = u"&H", kHexSuffix = u"&";
constexpr size_t kColorHexDigits = 8;
constexpr uint32_t kHexDigitBits = 4;

// The value of a hexadecimal digit; -1 for any other character.
int HexDigit(char16_t c) {
  constexpr int kTen = 10;
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + kTen;
  if (c >= u'a' && c <= u'f') return c - u'a' + kTen;
  return -1;
}

std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

constexpr SystemColorName kSystemColorNames[] = {
    {0, u"ScrollBars"},
    {1, u"Desktop"},
    {2, u"ActiveCaption"},
    {3, u"InactiveCaption"},
    {4, u"Menu"},
    {SystemColorIndex(kColorWindowBackground), u"WindowBackground"},
    {6, u"WindowFrame"},
    {7, u"MenuText"},
    {SystemColorIndex(kColorWindowText), u"WindowText"},
    {9, u"CaptionText"},
    {10, u"ActiveBorder"},
    {11, u"InactiveBorder"},
    {12, u"ApplicationWorkspace"},
    {13, u"Highlight"},
    {14, u"HighlightText"},
    {SystemColorIndex(kColorButtonFace), u"ButtonFace"},
    {SystemColorIndex(kColorButtonShadow), u"ButtonShadow"},
    {17, u"GrayText"},
    {SystemColorIndex(kColorButtonText), u"ButtonText"},
    {19, u"InactiveCaptionText"},
    {SystemColorIndex(kColorButtonHighlight), u"ButtonHighlight"},
    {21, u"ButtonDarkShadow"},
    {22, u"ButtonLight"},
    {23, u"TooltipText"},
    {24, u"TooltipBackground"},
};

}  // namespace

std::span<const SystemColorName> SystemColorNames() { return kSystemColorNames; }

const SystemColorName* FindSystemColorName(uint32_t color) {
  if (!IsSystemColor(color)) return nullptr;
  const uint32_t index = SystemColorIndex(color);
  for (const SystemColorName& n : kSystemColorNames) {
    if (n.index == index) return &n;
  }
  return nullptr;
}

std::u16string ColorText(uint32_t color) {
  if (const SystemColorName* n = FindSystemColorName(color)) return std::u16string(n->name);
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out(kHexPrefix);
  for (size_t i = kColorHexDigits; i-- > 0;) {
    out += kDigits[(color >> (i * kHexDigitBits)) & 0xFu];
  }
  out += kHexSuffix;
  return out;
}

std::optional<uint32_t> ColorFromText(std::u16string_view text) {
  text = TrimBlanks(text);
  for (const SystemColorName& n : kSystemColorNames) {
    if (EqualsIgnoreCase(text, n.name)) return kSystemColorBit | n.index;
  }
  if (text.size() <= kHexPrefix.size() ||
      !EqualsIgnoreCase(text.substr(0, kHexPrefix.size()), kHexPrefix))
    return std::nullopt;
  text.remove_prefix(kHexPrefix.size());
  if (text.ends_with(kHexSuffix)) text.remove_suffix(kHexSuffix.size());
  if (text.empty() || text.size() > kColorHexDigits) return std::nullopt;
  uint32_t value = 0;
  for (const char16_t c : text) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = (value << kHexDigitBits) | static_cast<uint32_t>(d);
  }
  return value;
}

}  // namespace dremal
