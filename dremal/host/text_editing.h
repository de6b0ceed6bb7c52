// What a single-line text box does with the user's input, the same in every backend: a typed
// character, Backspace, Delete, a paste. Each function works out the edit from the box's text,
// selection and MaxLength; the backend applies it (replace, caret after the inserted text,
// Change when the text changed).
//
//   if (auto edit = CharacterEdit(box, u'7', true, services)) Replace(edit->start, edit->length,
//   edit->text);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dremal/framework/host.h"
#include "dremal/framework/widgets.h"

namespace dremal {

// Replace `length` units at `start` with `text`.
struct TextEdit {
  int32_t start = 0;
  int32_t length = 0;
  std::u16string text;
};

// Inserting at the selection as the user types or pastes: what does not fit MaxLength is cut;
// nullopt when nothing would change.
std::optional<TextEdit> UserInsertEdit(const TextBox& box, std::u16string_view text);
// Backspace: the selection, else the unit before the caret.
std::optional<TextEdit> BackspaceEdit(const TextBox& box);
// Delete: the selection, else the unit after the caret.
std::optional<TextEdit> DeleteEdit(const TextBox& box);
// A character that reached the box: Backspace (8), the clipboard characters Ctrl+C (3),
// Ctrl+X (24) and Ctrl+V (22) when the box's own clipboard keys are on (the copy happens here),
// a printable character; Enter and the other control characters insert nothing.
std::optional<TextEdit> CharacterEdit(const TextBox& box, char16_t c, bool builtin_clipboard,
                                      HostServices& services);

}  // namespace dremal
