// The key codes, Shift bits and system colours that controls and hosts share.
//
//   if ((shift & kShiftCtrl) != 0 && key_code == 'V') ...
//   box.SetBackColor(kColorWindowBackground);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace dremal {

// Shift bits of key and mouse events.
inline constexpr int16_t kShiftShift = 1;
inline constexpr int16_t kShiftCtrl = 2;
inline constexpr int16_t kShiftAlt = 4;

// Button bits of mouse events.
inline constexpr int16_t kMouseButtonLeft = 1;
inline constexpr int16_t kMouseButtonRight = 2;
inline constexpr int16_t kMouseButtonMiddle = 4;

// Key codes of keys that make no printable character (letters and digits are their capitals'
// and digits' character codes).
inline constexpr int16_t kKeyBackspace = 8;
inline constexpr int16_t kKeyTab = 9;
inline constexpr int16_t kKeyEnter = 13;
inline constexpr int16_t kKeyEscape = 27;
inline constexpr int16_t kKeyPageUp = 33;
inline constexpr int16_t kKeyPageDown = 34;
inline constexpr int16_t kKeyEnd = 35;
inline constexpr int16_t kKeyHome = 36;
inline constexpr int16_t kKeyLeft = 37;
inline constexpr int16_t kKeyUp = 38;
inline constexpr int16_t kKeyRight = 39;
inline constexpr int16_t kKeyDown = 40;
inline constexpr int16_t kKeyInsert = 45;
inline constexpr int16_t kKeyDelete = 46;
inline constexpr int16_t kKeyF1 = 112;
inline constexpr int16_t kKeyF4 = 115;
// A character from an input method (Japanese, full-width).
inline constexpr int16_t kKeyIme = 229;

// (KeyCode, Shift) of a printable ASCII character on a US keyboard: letters 65-90 (Shift 1
// for capitals), digits 48-57, space 32, "-" 189, "." 190 ..., a shifted symbol with the code
// of its key and Shift 1; (0, 0) for any other character.
std::pair<int16_t, int16_t> UsKeyOf(char16_t c);

// System colours: the high bit set and the colour's index.
inline constexpr uint32_t kSystemColorBit = 0x80000000u;
inline constexpr uint32_t kColorWindowBackground = 0x80000005u;
inline constexpr uint32_t kColorWindowText = 0x80000008u;
inline constexpr uint32_t kColorButtonFace = 0x8000000Fu;
inline constexpr uint32_t kColorButtonShadow = 0x80000010u;
inline constexpr uint32_t kColorButtonText = 0x80000012u;
inline constexpr uint32_t kColorButtonHighlight = 0x80000014u;

// A system colour's index is the low byte of 0x800000NN.
inline constexpr uint32_t kSystemColorIndexMask = 0xFFu;
inline constexpr bool IsSystemColor(uint32_t c) { return (c & kSystemColorBit) != 0; }
inline constexpr uint32_t SystemColorIndex(uint32_t c) { return c & kSystemColorIndexMask; }

// The system colours by name: the index of each and the name the constants above give it
// ("ButtonFace" for kColorButtonFace, index 15), in index order from 0 ("ScrollBars") to 24
// ("TooltipBackground").
//
//   SystemColorNames()[15].name;         // u"ButtonFace"
//   FindSystemColorName(0x80000005u);    // the entry of "WindowBackground"; nullptr for 255
struct SystemColorName {
  uint32_t index;
  std::u16string_view name;
};
std::span<const SystemColorName> SystemColorNames();
// The entry of a system colour's index (the low byte alone counts, as the hosts read it);
// nullptr for a plain colour or an index without a name.
const SystemColorName* FindSystemColorName(uint32_t color);

// A colour as a form designer shows it: a system colour by its name, any other value as
// &H followed by eight hexadecimal digits and & (0x00BBGGRR, as a colour literal is written).
//
//   ColorText(0x8000000Fu);   // u"ButtonFace"
//   ColorText(255);           // u"&H000000FF&"
std::u16string ColorText(uint32_t color);
// The colour that `text` names: what ColorText shows (the name without regard to case; the
// closing & of the hexadecimal form may be left out, and it has one to eight digits), blanks
// around it ignored; nullopt for any other text (a decimal number among them).
std::optional<uint32_t> ColorFromText(std::u16string_view text);

}  // namespace dremal
