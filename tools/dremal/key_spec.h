// Keys as the user presses them: the key of a typed character, and the key specs of the
// runner's `key` command (`ctrl+V`, `shift+Home`, `Enter`). See docs/runner.md.
//
//   const KeyPress k = ParseKeySpec("ctrl+c");  // code 'C', Shift kShiftCtrl, character 3
//   const KeyPress t = KeyOfTyped(u'!');        // code of the 1 key, Shift kShiftShift, '!'
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dremal::cli {

// One key press: its KeyCode, its Shift bits, and the character it makes, if any (a key
// that makes a character also passes through KeyPress).
struct KeyPress {
  int16_t code = 0;
  int16_t shift = 0;
  std::optional<char16_t> ch;
};

// The key that types `c` on a US keyboard, making `c`; a character the keyboard has no key
// for comes from an input method (kKeyIme, Shift 0).
KeyPress KeyOfTyped(char16_t c);

// A key spec: `ctrl+`, `shift+`, `alt+` before a letter, a digit, a symbol or a key name
// (Backspace, Enter, Escape, Delete, Left, Right, Home, End, Space, Tab, Up, Down), without
// regard to case. With ctrl a letter makes its control character, with alt nothing is made.
// Throws Fail for an unknown modifier or key.
KeyPress ParseKeySpec(const std::string& spec);

}  // namespace dremal::cli
