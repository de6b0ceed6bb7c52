// Conversions between the library's values and Qt's: texts (both UTF-16, so nothing is lost),
// colours (0x00BBGGRR, or a system colour index with the high bit set, read from a palette),
// fonts, twips and the pixels of a host's screen, and the keys of a keyboard event as the
// controls receive them.
//
//   ToQColor(255, palette);                    // QColor(255, 0, 0)
//   ToQColor(0x80000005, palette);             // palette.color(QPalette::Base): window background
//   TranslateKey(Qt::Key_E, Qt::ShiftModifier, "E");   // {code 69, shift 1, chars u"E"}
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "dremal/framework/font.h"
#include "dremal/framework/host.h"
#include "dremal/framework/member_table.h"

namespace dremal::qt {

inline QString ToQString(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
inline std::u16string FromQString(const QString& s) { return s.toStdU16String(); }

// Twips and the pixels of the host's screen (its TwipsPerPixelX and TwipsPerPixelY); twips
// round to the nearest pixel.
int ToPixelsX(const HostServices& host, float twips);
int ToPixelsY(const HostServices& host, float twips);
inline float ToTwipsX(const HostServices& host, int pixels) {
  return static_cast<float>(pixels) * host.TwipsPerPixelX();
}
inline float ToTwipsY(const HostServices& host, int pixels) {
  return static_cast<float>(pixels) * host.TwipsPerPixelY();
}

// The palette role a system colour index (the low byte of 0x800000NN) maps to.
QPalette::ColorRole SystemColorRole(uint32_t index);
// A colour as the controls hold it: a system colour is read from `palette` (its active group,
// or the disabled group for grey text), a plain value is 0x00BBGGRR.
QColor ToQColor(Color c, const QPalette& palette);

// The Qt font of a library font: face, point size and style.
QFont ToQFont(const dremal::Font& f);

// What a font looks like; two fonts with the same face show the same.
struct FontFace {
  std::u16string name;
  float size = 0;
  bool bold = false, italic = false, underline = false, strikethrough = false;
  friend bool operator==(const FontFace&, const FontFace&) = default;
};
FontFace FaceOf(const dremal::Font& f);
// Whether `f` has the face `face` (FaceOf(f) == face, without copying its name).
bool HasFace(const dremal::Font& f, const FontFace& face);

// A key event as the controls see it: the US-layout key code (letters 65-90, digits 48-57,
// Backspace 8, Enter 13, Escape 27, Delete 46, arrows 37-40, Home 36, End 35, '-' 189, '.'
// 190, keypad digits 96-105, F1 112 ...), the Shift bits (shift 1, ctrl 2, alt 4), and the
// characters it makes: Ctrl+letter makes the control character (letter - 64), Backspace 8,
// Enter 13, Escape 27; an Alt key makes none. A character key outside the US layout has the
// code 229. Shift, Ctrl, Alt and Meta alone make no events (modifier_only).
struct KeyStroke {
  bool modifier_only = false;
  int16_t code = 0;
  int16_t shift = 0;
  std::u16string chars;
};
KeyStroke TranslateKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The Shift bits of Qt modifiers, and the Qt modifiers of Shift bits.
int16_t ShiftBits(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers ModifiersOf(int16_t shift);

// The Button bits of mouse buttons: left 1, right 2, middle 4.
int16_t MouseButtonBits(Qt::MouseButtons buttons);
// The Qt alignment of a text alignment: 0 left, 1 right, 2 centre (vertically centred).
Qt::Alignment AlignmentFlags(int32_t alignment);

}  // namespace dremal::qt
