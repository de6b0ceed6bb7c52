// What a text box (or a combo box's edit field) does with the user's input, the same in every
// backend: a typed character, Backspace, Delete, a paste, the caret keys. The edit functions
// work out the change from the box's text, selection and MaxLength (any type with Text(),
// SelStart(), SelLength() and MaxLength()); the box applies it (replace, caret after the
// inserted text, Change when the text changed). EditableText is that state, with the errors of
// the text box's members, for the boxes that keep it themselves.
//
//   EditableText t;
//   t.SetText(u"abc");                         // true: changed; the caret at the start
//   if (auto edit = CharacterEdit(t, u'7', {}, services)) t.Replace(*edit);
//   t.Text();                                  // u"7abc"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dremal/framework/error.h"
#include "dremal/framework/host.h"

namespace dremal {

// Replace `length` units at `start` with `text`.
struct TextEdit {
  int32_t start = 0;
  int32_t length = 0;
  std::u16string text;
};

// How a box handles characters: its own clipboard keys, and whether Enter starts a line.
struct EditOptions {
  bool builtin_clipboard = true;
  bool multi_line = false;
};

// Error 380 unless 0 <= v (a selection start or length, a MaxLength).
void CheckNotNegative(int32_t v);
// Error 380 unless 0 <= v <= last (an alignment, a border style).
void CheckRange(int32_t v, int32_t last);

// Inserting at the selection as the user types or pastes: what does not fit MaxLength is cut;
// nullopt when nothing would change.
template <class B>
std::optional<TextEdit> UserInsertEdit(const B& box, std::u16string_view text) {
  const int32_t sel_length = box.SelLength();
  std::u16string_view fit = text;
  if (box.MaxLength() > 0) {
    const int32_t room = box.MaxLength() - (static_cast<int32_t>(box.Text().size()) - sel_length);
    if (room <= 0) return std::nullopt;
    if (static_cast<int32_t>(fit.size()) > room) fit = fit.substr(0, room);
  }
  if (fit.empty() && sel_length == 0) return std::nullopt;
  return TextEdit{box.SelStart(), sel_length, std::u16string(fit)};
}

template <class B>
std::optional<TextEdit> RemoveSelectionEdit(const B& box) {
  if (box.SelLength() <= 0) return std::nullopt;
  return TextEdit{box.SelStart(), box.SelLength(), {}};
}

// Backspace: the selection, else the unit before the caret; with `line_breaks` a "\r\n"
// before the caret goes whole.
template <class B>
std::optional<TextEdit> BackspaceEdit(const B& box, bool line_breaks = false) {
  if (auto e = RemoveSelectionEdit(box)) return e;
  const int32_t at = box.SelStart();
  if (at <= 0) return std::nullopt;
  if (line_breaks && at >= 2 && box.Text().compare(at - 2, 2, u"\r\n") == 0)
    return TextEdit{at - 2, 2, {}};
  return TextEdit{at - 1, 1, {}};
}

// Delete: the selection, else the unit after the caret; with `line_breaks` a "\r\n" after
// the caret goes whole.
template <class B>
std::optional<TextEdit> DeleteEdit(const B& box, bool line_breaks = false) {
  if (auto e = RemoveSelectionEdit(box)) return e;
  const int32_t at = box.SelStart();
  const auto size = static_cast<int32_t>(box.Text().size());
  if (at >= size) return std::nullopt;
  if (line_breaks && at + 2 <= size && box.Text().compare(at, 2, u"\r\n") == 0)
    return TextEdit{at, 2, {}};
  return TextEdit{at, 1, {}};
}

// A character that reached the box: Backspace (8), the clipboard characters Ctrl+C (3),
// Ctrl+X (24) and Ctrl+V (22) when the box's own clipboard keys are on (the copy happens here),
// Enter (13) in a multi-line box ("\r\n", only when both fit), a printable character; the other control
// characters insert nothing.
template <class B>
std::optional<TextEdit> CharacterEdit(const B& box, char16_t c, EditOptions options,
                                      HostServices& services) {
  constexpr char16_t kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kEnter = 13, kBackspace = 8;
  switch (c) {
    case kBackspace:
      return BackspaceEdit(box, options.multi_line);
    case kCtrlC:
      if (options.builtin_clipboard && box.SelLength() > 0)
        services.SetClipboardText(box.Text().substr(box.SelStart(), box.SelLength()));
      return std::nullopt;
    case kCtrlX:
      if (!options.builtin_clipboard || box.SelLength() <= 0) return std::nullopt;
      services.SetClipboardText(box.Text().substr(box.SelStart(), box.SelLength()));
      return RemoveSelectionEdit(box);
    case kCtrlV:
      if (!options.builtin_clipboard) return std::nullopt;
      return UserInsertEdit(box, services.ClipboardText());
    case kEnter: {
      if (!options.multi_line) return std::nullopt;
      // A line break goes in whole or not at all.
      auto edit = UserInsertEdit(box, u"\r\n");
      if (edit && edit->text.size() < 2) return std::nullopt;
      return edit;
    }
    default:
      break;
  }
  if (c < 0x20) return std::nullopt;
  return UserInsertEdit(box, std::u16string_view(&c, 1));
}

// The text, caret and selection of a box that keeps them itself, and MaxLength.
class EditableText {
 public:
  const std::u16string& Text() const { return text_; }
  // Puts the caret at the start when the text differs; returns whether it did.
  bool SetText(std::u16string text);
  int32_t SelStart() const { return sel_start_; }
  // Error 380 for a negative value; beyond the end means the end; the selection becomes empty.
  void SetSelStart(int32_t v);
  int32_t SelLength() const { return sel_length_; }
  // Error 380 for a negative value; the selection ends at the end of the text at most.
  void SetSelLength(int32_t v);
  std::u16string SelText() const { return text_.substr(sel_start_, sel_length_); }
  int32_t MaxLength() const { return max_length_; }
  void SetMaxLength(int32_t v);  // Error 380 for a negative value; 0 = no limit
  // Applies an edit; the caret goes after the inserted text. Returns whether the text changed.
  bool Replace(const TextEdit& edit);
  // The user places the caret or selects (clamped to the text, never an error).
  void Select(int32_t start, int32_t length);
  // A caret key (Left, Right, Home, End, Up, Down; Shift extends the selection); false for any
  // other key. In a multi-line text Home and End keep to the caret's line, Up and Down move
  // between lines.
  bool MoveCaret(int16_t key_code, int16_t shift, bool multi_line);

 private:
  int32_t Caret() const;
  void PlaceCaret(int32_t to, bool extend);

  std::u16string text_;
  int32_t sel_start_ = 0;
  int32_t sel_length_ = 0;
  int32_t max_length_ = 0;
  int32_t anchor_ = 0;  // where a Shift selection started
};

}  // namespace dremal
