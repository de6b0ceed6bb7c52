/*
 * Turns text into key presses, each a key code, Shift bits and, where the key makes one, a
 * character. ParseKeySpec takes the modifiers off the front, then tries the named keys, then
 * letters, and leaves other single characters to KeyOfTyped, which also serves by itself for a
 * typed character. A modifier or key name it does not know ends in Refuse, which throws, so no
 * half-read key comes back.
 */
#include "tools/dremal/key_spec.h"

#include <string_view>

#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "tools/dremal/fail.h"

namespace dremal::cli {

namespace {

// The space bar's code is its character's, as letters' and digits' are.
constexpr int16_t kKeySpace = u' ';
// Ctrl with a letter makes the letter's control character: its code less that of '@'.
constexpr char16_t kControlBase = u'@';
constexpr char16_t kEscapeChar = u'\x1b';

// The character a shifted key makes on a US keyboard.
char16_t Shifted(char16_t c) {
  // The two strings pair up by position, '1' with '!' and '/' with '?', so they must stay equally
  // long. Letters are left to LetterKey.
  static const std::u16string_view plain = u"1234567890-=[]\\;',./`";
  static const std::u16string_view shifted = u"!@#$%^&*()_+{}|:\"<>?~";
  const size_t i = plain.find(c);
  return i == std::u16string_view::npos ? c : shifted[i];
}

struct NamedKey {
  std::u16string_view name;
  int16_t code;
  char16_t ch;  // 0: the key makes no character
};

constexpr NamedKey kNamedKeys[] = {
    {u"Backspace", kKeyBackspace, u'\b'},
    {u"Enter", kKeyEnter, u'\r'},
    {u"Escape", kKeyEscape, kEscapeChar},
    {u"Delete", kKeyDelete, 0},
    {u"Insert", kKeyInsert, 0},
    {u"Left", kKeyLeft, 0},
    {u"Right", kKeyRight, 0},
    {u"Home", kKeyHome, 0},
    {u"End", kKeyEnd, 0},
    {u"Space", kKeySpace, u' '},
    {u"Tab", kKeyTab, u'\t'},
    {u"Up", kKeyUp, 0},
    {u"Down", kKeyDown, 0},
    {u"PageUp", kKeyPageUp, 0},
    {u"PageDown", kKeyPageDown, 0},
    {u"F4", kKeyF4, 0},
};

struct Modifier {
  std::u16string_view name;
  int16_t bit;
};

constexpr Modifier kModifiers[] = {
    {u"ctrl", kShiftCtrl}, {u"shift", kShiftShift}, {u"alt", kShiftAlt}};

// Takes the `mod+` prefixes off `rest` into Shift bits.
int16_t TakeModifiers(std::string& rest, const std::string& spec) {
  int16_t bits = 0;
  while (true) {
    const size_t plus = rest.find('+');
    // A '+' with nothing after it is the key itself: "ctrl++" gives Ctrl and leaves "+".
    if (plus == std::string::npos || plus + 1 >= rest.size()) return bits;
    const std::u16string mod = FromUtf8(rest.substr(0, plus));
    bool known = false;
    for (const auto& m : kModifiers) {
      if (EqualsIgnoreCase(mod, m.name)) {
        bits |= m.bit;
        known = true;
      }
    }
    if (!known)
      Refuse("unknown modifier \"" + EchoInput(rest.substr(0, plus)) + "\" in key " +
             EchoInput(spec));
    rest = rest.substr(plus + 1);
  }
}

KeyPress LetterKey(char16_t c, int16_t shift) {
  // Expects an ASCII letter. Its case in the spec does not matter: "A" without Shift makes 'a',
  // and "shift+a" makes 'A'.
  const char16_t upper = c >= u'a' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  KeyPress k{static_cast<int16_t>(upper), shift, std::nullopt};
  // Alt wins over Ctrl and leaves the key without a character.
  if ((shift & kShiftAlt) != 0) return k;
  if ((shift & kShiftCtrl) != 0) {
    // For example 'C' is 67 and '@' is 64, so ctrl+c makes character 3.
    k.ch = static_cast<char16_t>(upper - kControlBase);
  } else {
    k.ch = (shift & kShiftShift) != 0 ? upper : static_cast<char16_t>(upper - u'A' + u'a');
  }
  return k;
}

}  // namespace

KeyPress KeyOfTyped(char16_t c) {
  switch (c) {
    case u'\b':
      return {kKeyBackspace, 0, c};
    case u'\r':
      return {kKeyEnter, 0, c};
    case u'\t':
      return {kKeyTab, 0, c};
    default:
      break;
  }
  const auto [code, shift] = UsKeyOf(c);
  // No US key makes this character, so it travels under the kKeyIme code with the character kept.
  if (code == 0) return {kKeyIme, 0, c};
  return {code, shift, c};
}

KeyPress ParseKeySpec(const std::string& spec) {
  std::string rest = spec;
  const int16_t shift = TakeModifiers(rest, spec);
  const bool no_char = (shift & (kShiftCtrl | kShiftAlt)) != 0;
  const std::u16string name = FromUtf8(rest);
  for (const auto& n : kNamedKeys) {
    if (!EqualsIgnoreCase(name, n.name)) continue;
    KeyPress k{n.code, shift, std::nullopt};
    // Ctrl keeps a named key's character, so ctrl+Enter still makes '\r'; only Alt drops it.
    if (n.ch != 0 && (shift & kShiftAlt) == 0) k.ch = n.ch;
    return k;
  }
  // Also refuses an empty key, and a character that takes two UTF-16 units.
  if (name.size() != 1) Refuse("unknown key \"" + EchoInput(rest) + "\"");
  const char16_t c = name[0];
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return LetterKey(c, shift);
  const KeyPress typed = KeyOfTyped(c);
  KeyPress k{typed.code, static_cast<int16_t>(shift | typed.shift), std::nullopt};
  // "shift+1" makes '!', while a character that already needs Shift stays as it is and only brings
  // its Shift bit along.
  const bool shifted_here = (shift & kShiftShift) != 0 && typed.shift == 0;
  if (!no_char) k.ch = shifted_here ? Shifted(c) : c;
  return k;
}

}  // namespace dremal::cli
