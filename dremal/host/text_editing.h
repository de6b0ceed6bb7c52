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

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The start of `text` that fits in `room` units (all of it when it fits), never ending between
// the two halves of a surrogate pair: FitToRoom(u"ab\U0001F600", 3) is u"ab".
std::u16string_view FitToRoom(std::u16string_view text, int32_t room);

// The room MaxLength leaves when the selection goes (at most INT32_MAX; below 0 for a text set by
// code beyond the limit); no limit without a MaxLength.
template <class B>
int32_t RoomLeft(const B& box) {
  if (box.MaxLength() <= 0) return std::numeric_limits<int32_t>::max();
  return box.MaxLength() - (static_cast<int32_t>(box.Text().size()) - box.SelLength());
}

// Inserting at the selection as the user types or pastes: what does not fit MaxLength is cut;
// nullopt when nothing would change or nothing fits.
template <class B>
std::optional<TextEdit> UserInsertEdit(const B& box, std::u16string_view text) {
  const int32_t sel_length = box.SelLength();
  const int32_t room = RoomLeft(box);
  if (room <= 0) return std::nullopt;
  const std::u16string_view fit = FitToRoom(text, room);
  if (fit.empty() && sel_length == 0) return std::nullopt;
  return TextEdit{box.SelStart(), sel_length, std::u16string(fit)};
}

// SelText set by code (as the controls paste): the selection goes and what fits MaxLength of
// `text` takes its place, so a replacement never makes the text longer than MaxLength allows.
template <class B>
TextEdit SelTextEdit(const B& box, std::u16string_view text) {
  return TextEdit{box.SelStart(), box.SelLength(),
                  std::u16string(FitToRoom(text, std::max(RoomLeft(box), 0)))};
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
// Enter (13) in a multi-line box ("\r\n", only when both fit), a printable character; the other
// control characters insert nothing.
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

// The clipboard character a box's clipboard key stands for: Shift+Insert pastes as Ctrl+V (22)
// does, Ctrl+Insert copies as Ctrl+C (3) does; nullopt for any other key.
std::optional<char16_t> ClipboardCharacterOf(int16_t key_code, int16_t shift);

// The editing commands of a box's keys, run on key-down after the KeyDown event (whose handler
// may change the key): Ctrl+A selects the whole text, Ctrl+Z undoes the user's last step,
// Ctrl+Y and Ctrl+Shift+Z redo it. Other modifiers make no command.
enum class EditCommand { kNone, kSelectAll, kUndo, kRedo };
EditCommand EditCommandOf(int16_t key_code, int16_t shift);

// The kinds of the user's edits; a run of typing, of Backspace or of Delete is one undo step.
enum class EditKind { kTyping, kBackspace, kDelete, kOther };
// The kind of edit a character that reached the box makes (Backspace, typing, or a clipboard
// key's, which is a step of its own).
EditKind KindOfCharacter(char16_t c);

// The edit that turns `before` into `after`: what lies between their common start and end.
TextEdit DiffEdit(std::u16string_view before, std::u16string_view after);

// The edits of one box, for undo and redo, as a line edit keeps them: a run of typed characters
// (each where the one before left the caret, the first replacing the selection) is one step, so
// is a run of Backspace or of Delete; a paste, a cut, a SelText set by code or any other edit is
// a step of its own. An edit after an undo forgets the steps undone. A Text set by code clears
// the history (the box calls Clear).
//
//   EditHistory h;
//   h.Record(u"", 0, 0, TextEdit{0, 0, u"a"}, EditKind::kTyping);
//   h.Record(u"a", 1, 0, TextEdit{1, 0, u"b"}, EditKind::kTyping);   // one step "ab"
//   h.Undo()->edit;      // TextEdit{0, 2, u""}, the selection as it was before: 0, 0
class EditHistory {
 public:
  // A change to apply to the text, and the selection to set after it.
  struct Restore {
    TextEdit edit;
    int32_t sel_start = 0;
    int32_t sel_length = 0;
  };

  // Notes `edit` of kind `kind` before it is applied to `text`, whose selection is `sel_start`,
  // `sel_length`. An edit that changes nothing is not noted.
  void Record(std::u16string_view text, int32_t sel_start, int32_t sel_length, const TextEdit& edit,
              EditKind kind);
  // The change that takes the text back to before the last step, with the selection it had
  // then; nullopt when there is nothing to undo.
  std::optional<Restore> Undo();
  // The change that makes the last undone step again, with the caret after what it inserted;
  // nullopt when there is nothing to redo.
  std::optional<Restore> Redo();
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  void Clear();

 private:
  struct Step {
    int32_t start = 0;
    std::u16string removed, inserted;
    int32_t sel_start = 0, sel_length = 0;  // before the step
    EditKind kind = EditKind::kOther;
  };
  // Adds the edit to the last step when it continues its run; false when it starts a step.
  bool Join(const TextEdit& edit, std::u16string_view removed, EditKind kind);

  std::vector<Step> steps_;
  size_t done_ = 0;    // steps_[0, done_) are in the text
  bool open_ = false;  // the last step may still take edits of its kind
};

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
  // between lines. With Ctrl, Home and End go to the ends of the whole text, and Left and Right
  // move by word as a QTextCursor does: Ctrl+Right over the word at the caret (a run of the
  // separators .,?!@#$:;-<>[](){}=/+%&^*'"`~|\ or a run of other characters that are not white
  // space) and the white space after it, Ctrl+Left back over white space and the word before;
  // neither crosses a line break but at a line's end (start), where it goes to the next line's
  // start (the previous line's end). "ab, cd" from 0: 2, 4, 6; back: 4, 2, 0.
  bool MoveCaret(int16_t key_code, int16_t shift, bool multi_line);
  // The caret moved `count` lines down (up when negative), keeping its column as far as the
  // line goes, stopping at the first and last lines; `extend` extends the selection.
  void MoveLines(int32_t count, bool extend);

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
