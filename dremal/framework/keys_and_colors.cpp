#include "dremal/framework/keys_and_colors.h"

namespace dremal {

std::pair<int16_t, int16_t> UsKeyOf(char16_t c) {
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
    default:
      return {0, 0};
  }
}

namespace {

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

}  // namespace dremal
