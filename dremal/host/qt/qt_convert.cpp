#include "dremal/host/qt/qt_convert.h"

#include <array>
#include <utility>

#include "dremal/framework/keys_and_colors.h"

namespace dremal::qt {

namespace {

constexpr uint32_t kGrayText = 17;
constexpr uint32_t kInactiveCaptionText = 19;

// Key codes of the keys that are not characters; 0 for a key not listed.
int16_t SpecialKeyCode(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Clear:
      return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Print:
      return 44;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    default:
      break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<int16_t>(112 + (key - Qt::Key_F1));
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
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(96 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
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
    const uint32_t index = c & 0xFFu;
    const bool grey = index == kGrayText || index == kInactiveCaptionText;
    return palette.color(grey ? QPalette::Disabled : QPalette::Active, SystemColorRole(index));
  }
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QFont ToQFont(const dremal::Font& f) {
  QFont q(ToQString(f.Name()));
  q.setPointSizeF(f.Size());
  q.setBold(f.Bold());
  q.setItalic(f.Italic());
  q.setUnderline(f.Underline());
  q.setStrikeOut(f.Strikethrough());
  return q;
}

FontFace FaceOf(const dremal::Font& f) {
  return FontFace{f.Name(), f.Size(), f.Bold(), f.Italic(), f.Underline(), f.Strikethrough()};
}

int16_t ShiftBits(Qt::KeyboardModifiers modifiers) {
  int16_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= 1;
  if (modifiers & Qt::ControlModifier) bits |= 2;
  if (modifiers & Qt::AltModifier) bits |= 4;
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
  if (shift & 1) m |= Qt::ShiftModifier;
  if (shift & 2) m |= Qt::ControlModifier;
  if (shift & 4) m |= Qt::AltModifier;
  return m;
}

KeyStroke TranslateKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  KeyStroke k;
  if (IsModifierKey(key)) {
    k.modifier_only = true;
    return k;
  }
  k.shift = ShiftBits(modifiers);
  const bool ctrl = (k.shift & 2) != 0;
  const bool alt = (k.shift & 4) != 0;

  if (const int16_t special = SpecialKeyCode(key); special != 0) {
    k.code = special;
    if (!alt && (special == 8 || special == 13 || special == 27))
      k.chars.push_back(static_cast<char16_t>(special));
    return k;
  }
  if (modifiers & Qt::KeypadModifier) {
    if (const int16_t pad = KeypadCode(key); pad != 0) k.code = pad;
  }
  if (k.code == 0 && key >= 0x20 && key < 0x7F) {
    // Qt names a letter key by its capital; the Shift bit comes from the modifiers.
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const auto [code, implied_shift] = UsKeyOf(static_cast<char16_t>(letter ? key + 32 : key));
    k.code = code;
    k.shift |= implied_shift;
  }
  if (alt) return k;
  if (ctrl) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
      k.chars.push_back(static_cast<char16_t>(key - Qt::Key_A + 1));
    return k;
  }
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c >= 0x20 && c != 0x7F) k.chars.push_back(c);
  }
  if (k.code == 0 && !k.chars.empty()) k.code = 229;
  return k;
}

}  // namespace dremal::qt
