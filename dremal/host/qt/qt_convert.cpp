#include "dremal/host/qt/qt_convert.h"

#include <array>
#include <cmath>
#include <utility>

#include "dremal/framework/keys_and_colors.h"

namespace dremal::qt {

namespace {

// This index and the next are the two that ToQColor reads from the palette's disabled group.
constexpr uint32_t kGrayText = 17;
constexpr uint32_t kInactiveCaptionText = 19;

// Key codes of keys the framework does not name (the platform's virtual-key codes).
constexpr int16_t kKeyClear = 12, kKeyPause = 19, kKeyCapsLock = 20, kKeyPrint = 44, kKeyMenu = 93,
                  kKeyNumLock = 144, kKeyScrollLock = 145;

// Key codes of the keys that are not characters; 0 for a key not listed.
int16_t SpecialKeyCode(int key) {
  struct Special {
    int qt;
    int16_t code;
  };
  // Qt reports Shift+Tab as Key_Backtab, so it shares Tab's code and the Shift bit tells the two
  // apart. Return and the keypad's Enter likewise share one code.
  static constexpr Special kSpecial[] = {{Qt::Key_Backspace, kKeyBackspace},
                                         {Qt::Key_Tab, kKeyTab},
                                         {Qt::Key_Backtab, kKeyTab},
                                         {Qt::Key_Clear, kKeyClear},
                                         {Qt::Key_Return, kKeyEnter},
                                         {Qt::Key_Enter, kKeyEnter},
                                         {Qt::Key_Pause, kKeyPause},
                                         {Qt::Key_CapsLock, kKeyCapsLock},
                                         {Qt::Key_Escape, kKeyEscape},
                                         {Qt::Key_PageUp, kKeyPageUp},
                                         {Qt::Key_PageDown, kKeyPageDown},
                                         {Qt::Key_End, kKeyEnd},
                                         {Qt::Key_Home, kKeyHome},
                                         {Qt::Key_Left, kKeyLeft},
                                         {Qt::Key_Up, kKeyUp},
                                         {Qt::Key_Right, kKeyRight},
                                         {Qt::Key_Down, kKeyDown},
                                         {Qt::Key_Print, kKeyPrint},
                                         {Qt::Key_Insert, kKeyInsert},
                                         {Qt::Key_Delete, kKeyDelete},
                                         {Qt::Key_Menu, kKeyMenu},
                                         {Qt::Key_NumLock, kKeyNumLock},
                                         {Qt::Key_ScrollLock, kKeyScrollLock}};
  for (const Special& k : kSpecial) {
    if (k.qt == key) return k.code;
  }
  // Qt numbers the function keys consecutively, so the offset from F1 carries over: F5 gives 112 +
  // 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<int16_t>(kKeyF1 + (key - Qt::Key_F1));
  return 0;
}

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
      return true;
    default:
      return false;
  }
}

// The key codes of the numeric keypad.
int16_t KeypadCode(int key) {
  // Keypad 5 gives 96 + 5 = 101. A key not covered here gives 0, which sends TranslateKey on to
  // the US layout lookup.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(96 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    // The decimal key types a point or a comma depending on the keyboard layout; both have the
    // same code.
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 110;
    case Qt::Key_Slash:
      return 111;
    default:
      return 0;
  }
}

}  // namespace

int ToPixelsX(const HostServices& host, float twips) {
  return static_cast<int>(std::lround(twips / host.TwipsPerPixelX()));
}

int ToPixelsY(const HostServices& host, float twips) {
  return static_cast<int>(std::lround(twips / host.TwipsPerPixelY()));
}

// The role is only half of the answer for indices 17 and 19: they share their roles with ordinary
// text, and look grey only when read from the disabled group. An index above 24 falls back to the
// window colour.
QPalette::ColorRole SystemColorRole(uint32_t index) {
  switch (index) {
    case 0:
      return QPalette::Button;  // scroll bars
    case 1:
      return QPalette::Dark;  // desktop
    case 2:
      return QPalette::Highlight;  // active caption
    case 3:
      return QPalette::Mid;  // inactive caption
    case 4:
      return QPalette::Window;  // menu
    case 5:
      return QPalette::Base;  // window background
    case 6:
      return QPalette::Shadow;  // window frame
    case 7:
      return QPalette::WindowText;  // menu text
    case 8:
      return QPalette::Text;  // window text
    case 9:
      return QPalette::HighlightedText;  // caption text
    case 10:                             // active border
    case 11:
      return QPalette::Button;  // inactive border
    case 12:
      return QPalette::Dark;  // application workspace
    case 13:
      return QPalette::Highlight;  // highlight
    case 14:
      return QPalette::HighlightedText;  // highlighted text
    case 15:
      return QPalette::Button;  // button face
    case 16:
      return QPalette::Dark;  // button shadow
    case kGrayText:
      return QPalette::Text;  // grey text (disabled group)
    case 18:
      return QPalette::ButtonText;  // button text
    case kInactiveCaptionText:
      return QPalette::WindowText;  // (disabled group)
    case 20:
      return QPalette::Light;  // button highlight
    case 21:
      return QPalette::Shadow;  // 3D dark shadow
    case 22:
      return QPalette::Midlight;  // 3D light
    case 23:
      return QPalette::ToolTipText;  // tooltip text
    case 24:
      return QPalette::ToolTipBase;  // tooltip background
    default:
      return QPalette::Window;
  }
}

QColor ToQColor(Color c, const QPalette& palette) {
  if ((c & kSystemColorBit) != 0) {
    // Only the low byte counts: 0x80000011 is index 17, so the disabled Text colour is read.
    const uint32_t index = c & 0xFFu;
    const bool grey = index == kGrayText || index == kInactiveCaptionText;
    return palette.color(grey ? QPalette::Disabled : QPalette::Active, SystemColorRole(index));
  }
  // Red is in the lowest byte, the reverse of Qt's usual 0xRRGGBB: 0x00FF8000 gives red 0, green
  // 128, blue 255.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QFont ToQFont(const dremal::Font& f) {
  QFont q(ToQString(f.Name()));
  // The floating-point setter keeps fractional sizes such as 8.25.
  q.setPointSizeF(f.Size());
  q.setBold(f.Bold());
  q.setItalic(f.Italic());
  q.setUnderline(f.Underline());
  q.setStrikeOut(f.Strikethrough());
  return q;
}

FontFace FaceOf(const dremal::Font& f) {
  // The values are copied, so a face kept from earlier can be compared with the font's present one
  // to detect a change.
  return FontFace{f.Name(), f.Size(), f.Bold(), f.Italic(), f.Underline(), f.Strikethrough()};
}

bool HasFace(const dremal::Font& f, const FontFace& face) {
  return f.Size() == face.size && f.Bold() == face.bold && f.Italic() == face.italic &&
         f.Underline() == face.underline && f.Strikethrough() == face.strikethrough &&
         f.Name() == face.name;
}

int16_t ShiftBits(Qt::KeyboardModifiers modifiers) {
  // Meta and keypad modifiers have no bit here and are lost, so ModifiersOf cannot restore them.
  int16_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= kShiftShift;
  if (modifiers & Qt::ControlModifier) bits |= kShiftCtrl;
  if (modifiers & Qt::AltModifier) bits |= kShiftAlt;
  return bits;
}

int16_t MouseButtonBits(Qt::MouseButtons buttons) {
  int16_t bits = 0;
  if (buttons & Qt::LeftButton) bits |= kMouseButtonLeft;
  if (buttons & Qt::RightButton) bits |= kMouseButtonRight;
  if (buttons & Qt::MiddleButton) bits |= kMouseButtonMiddle;
  return bits;
}

Qt::KeyboardModifiers ModifiersOf(int16_t shift) {
  Qt::KeyboardModifiers m;
  if (shift & kShiftShift) m |= Qt::ShiftModifier;
  if (shift & kShiftCtrl) m |= Qt::ControlModifier;
  if (shift & kShiftAlt) m |= Qt::AltModifier;
  return m;
}

KeyStroke TranslateKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  KeyStroke k;
  if (IsModifierKey(key)) {
    // Returned before the shift bits are filled in: code and shift stay 0.
    k.modifier_only = true;
    return k;
  }
  k.shift = ShiftBits(modifiers);
  const bool ctrl = (k.shift & kShiftCtrl) != 0;
  const bool alt = (k.shift & kShiftAlt) != 0;

  // Named keys come before the keypad test, so a keypad key that Qt reports as Home gets Home's
  // code 36, not a digit's. Returning here also ignores Qt's text for these keys: Tab and Delete
  // make no character.
  if (const int16_t special = SpecialKeyCode(key); special != 0) {
    k.code = special;
    // For these three the key code is also the character (8, 13, 27). Ctrl does not suppress it,
    // but Alt does.
    if (!alt && (special == kKeyBackspace || special == kKeyEnter || special == kKeyEscape))
      k.chars.push_back(static_cast<char16_t>(special));
    return k;
  }
  // Must precede the US layout lookup, which would otherwise treat keypad 5 as the digit key, 53
  // instead of 101. The character still comes from the text below.
  if (modifiers & Qt::KeypadModifier) {
    if (const int16_t pad = KeypadCode(key); pad != 0) k.code = pad;
  }
  if (k.code == 0 && key >= 0x20 && key < 0x7F) {
    // Qt names a letter key by its capital; the Shift bit comes from the modifiers.
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    // Adding 32 makes the letter lower case: Key_E, 69, is looked up as 'e', 101.
    const auto [code, implied_shift] = UsKeyOf(static_cast<char16_t>(letter ? key + 32 : key));
    k.code = code;
    // The lookup's Shift is added to the modifiers' bits and never clears one.
    k.shift |= implied_shift;
  }
  // Tested before Ctrl, so Ctrl+Alt with a letter makes no control character either; code and
  // shift are kept.
  if (alt) return k;
  if (ctrl) {
    // Ctrl+C gives 67 - 65 + 1 = 3. With any other key Ctrl makes no character, whatever text Qt
    // supplies.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
      k.chars.push_back(static_cast<char16_t>(key - Qt::Key_A + 1));
    return k;
  }
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    // Control characters are dropped. A character outside the basic plane arrives as two surrogate
    // units, and both pass.
    if (c >= 0x20 && c != 0x7F) k.chars.push_back(c);
  }
  // Has to come last, since it depends on the characters: 'é' lies outside the ASCII range above,
  // so it has text but no code and gets 229. A key with neither keeps code 0.
  if (k.code == 0 && !k.chars.empty()) k.code = kKeyIme;
  return k;
}

Qt::Alignment AlignmentFlags(int32_t alignment) {
  constexpr int32_t kRight = 1, kCentre = 2;
  switch (alignment) {
    case kRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case kCentre:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    // Any value other than 1 or 2 aligns left.
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace dremal::qt
