/*
 * Turns the user's keys and the program's calls into edits of one text, and keeps the undo history
 * beside it. User edits and SelText replacements pass through the first Apply, which records them;
 * undo and redo pass through the second, which does not. SetText bypasses both and clears the
 * history. In each path the view is told of a change before on_change runs.
 */
#include "dremal/host/widget_models/text_box_model.h"

#include <algorithm>

namespace dremal {

namespace {

constexpr int32_t kLastAlignment = 2;  // centre

}  // namespace

TextBoxModel::TextBoxModel(const WidgetSpec& spec)
    : TextWidgetModel(spec, kColorWindowBackground, kColorWindowText), style_(spec.text_box) {
  CheckRange(style_.scroll_bars, kScrollBoth);
}

void TextBoxModel::SetText(TextArg text) {
  if (!edit_.SetText(std::move(text).text())) return;
  // Recorded steps refer to the replaced text, so they go with it; setting an equal text returns
  // above and keeps them.
  history_.Clear();
  TextShown();
  if (on_change) on_change();
}

void TextBoxModel::SetSelStart(int32_t v) {
  edit_.SetSelStart(v);
  SelectionShown();
}

void TextBoxModel::SetSelLength(int32_t v) {
  edit_.SetSelLength(v);
  SelectionShown();
}

void TextBoxModel::SetSelText(TextArg text) {
  // The controls paste this way: a step of its own, cut to MaxLength as the user's paste is.
  Apply(SelTextEdit(edit_, text.text()), EditKind::kOther);
}

void TextBoxModel::SetAlignment(int32_t v) {
  CheckRange(v, kLastAlignment);
  alignment_ = v;
  AlignmentShown();
}

void TextBoxModel::SetIMEMode(int32_t v) {
  ime_mode_ = v;
  IMEModeShown();
}

void TextBoxModel::Apply(const std::optional<TextEdit>& edit, EditKind kind) {
  if (!edit) return;
  // Recorded before Replace, because the history needs the text and selection as they were before
  // the edit.
  history_.Record(edit_.Text(), edit_.SelStart(), edit_.SelLength(), *edit, kind);
  const bool changed = edit_.Replace(*edit);
  if (changed) TextShown();
  SelectionShown();
  if (changed && on_change) on_change();
}

void TextBoxModel::Apply(const std::optional<EditHistory::Restore>& restore) {
  if (!restore) return;
  const bool changed = edit_.Replace(restore->edit);
  // Replace moves the caret itself, so the recorded selection is put back after it.
  edit_.Select(restore->sel_start, restore->sel_length);
  if (changed) TextShown();
  SelectionShown();
  if (changed && on_change) on_change();
}

void TextBoxModel::SelectAll() {
  edit_.Select(0, static_cast<int32_t>(edit_.Text().size()));
  SelectionShown();
}

void TextBoxModel::UserInsert(std::u16string_view text) {
  if (!locked_) Apply(UserInsertEdit(edit_, text), EditKind::kOther);
}

void TextBoxModel::HandleKeyDown(int16_t key_code, int16_t shift) {
  // HandleCharacter reads this flag to tell Ctrl+Enter from Enter, so it is set on every key down,
  // before any command returns.
  ctrl_enter_ = key_code == kKeyEnter && (shift & kShiftCtrl) != 0;
  switch (EditCommandOf(key_code, shift)) {
    case EditCommand::kSelectAll:
      SelectAll();
      return;
    case EditCommand::kUndo:
      // The lock is tested before Undo is called, so a locked box does not use up a step.
      if (!locked_) Apply(history_.Undo());
      return;
    case EditCommand::kRedo:
      if (!locked_) Apply(history_.Redo());
      return;
    case EditCommand::kNone:
      return;
  }
}

void TextBoxModel::HandleCharacter(char16_t c) {
  constexpr char16_t kCtrlC = 3, kEnter = 13;
  if (locked_ && c != kCtrlC) return;
  // In a dialog's form only Ctrl+Enter starts a line; Enter is the dialog's.
  if (c == kEnter && style_.multi_line && !ctrl_enter_ && FormInDialog()) return;
  Apply(CharacterEdit(edit_, c, {builtin_clipboard_, style_.multi_line}, services()),
        KindOfCharacter(c));
}

void TextBoxModel::HandleKey(int16_t key_code, int16_t shift) {
  if (key_code == kKeyDelete) {
    if (!locked_) Apply(DeleteEdit(edit_, style_.multi_line), EditKind::kDelete);
    return;
  }
  // Clipboard keys are handled as their control characters, so the lock test in HandleCharacter
  // covers them too: copying still works in a locked box.
  if (const std::optional<char16_t> c = ClipboardCharacterOf(key_code, shift)) {
    HandleCharacter(*c);
    return;
  }
  const bool plain_or_shift = (shift & (kShiftCtrl | kShiftAlt)) == 0;
  if (style_.multi_line && plain_or_shift && (key_code == kKeyPageUp || key_code == kKeyPageDown)) {
    PageMoved(key_code == kKeyPageUp ? -1 : 1, (shift & kShiftShift) != 0);
    return;
  }
  if (edit_.MoveCaret(key_code, shift, style_.multi_line)) SelectionShown();
}

int32_t TextBoxModel::PageLines() {
  constexpr int32_t kLineHeightPerWidth = 2;
  HostServices& s = services();
  // With an "M" 8 pixels wide a line counts as 16 pixels; a box 200 pixels high then gives 12.5,
  // cut to 12 lines. The lower bound of 1 keeps the division below valid when the measured width
  // is 0.
  const int32_t line_pixels = std::max(1, kLineHeightPerWidth * s.MeasureText(u"M", font_));
  const float box_pixels = height_ / s.TwipsPerPixelY();
  return std::max(1, static_cast<int32_t>(box_pixels / static_cast<float>(line_pixels)));
}

void TextBoxModel::PageMoved(int direction, bool extend) {
  edit_.MoveLines(direction * PageLines(), extend);
  SelectionShown();
}

void TextBoxModel::UserSelect(int32_t start, std::optional<int32_t> length) {
  MoveFocusHere();
  edit_.Select(start, length.value_or(0));
  SelectionShown();
}

void TextBoxModel::UserDrop(const std::vector<std::u16string>& files) {
  if (on_files_dropped) on_files_dropped(files);
}

}  // namespace dremal
