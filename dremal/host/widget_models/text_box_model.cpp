/*
 * Carries text, caret and property changes from code and user into the EditableText, then tells
 * the view and the program. Typing, pasting, Delete and SelText all become a TextEdit that goes
 * through Apply; SetText replaces the whole text directly. The locked flag is tested only on the
 * user's paths, so code can still change a locked box.
 */
#include "dremal/host/widget_models/text_box_model.h"

namespace dremal {

namespace {

constexpr int32_t kLastAlignment = 2;  // centre

}  // namespace

TextBoxModel::TextBoxModel(const WidgetSpec& spec)
    : TextWidgetModel(spec, kColorWindowBackground, kColorWindowText), style_(spec.text_box) {
  CheckRange(style_.scroll_bars, kScrollBoth);
}

void TextBoxModel::SetText(std::u16string text) {
  if (!edit_.SetText(std::move(text))) return;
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

void TextBoxModel::SetSelText(std::u16string text) {
  // A control that limits what code inserts does it itself (MaxLength is the user's limit).
  Apply(TextEdit{edit_.SelStart(), edit_.SelLength(), std::move(text)});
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

// No edit means nothing to do. The selection is shown even when the text stayed the same, and
// on_change runs last, once text and view agree.
void TextBoxModel::Apply(const std::optional<TextEdit>& edit) {
  if (!edit) return;
  const bool changed = edit_.Replace(*edit);
  if (changed) TextShown();
  SelectionShown();
  if (changed && on_change) on_change();
}

void TextBoxModel::UserInsert(std::u16string_view text) {
  if (!locked_) Apply(UserInsertEdit(edit_, text));
}

void TextBoxModel::HandleCharacter(char16_t c) {
  constexpr char16_t kCtrlC = 3;
  // A locked box still passes Ctrl+C on; other characters stop here.
  if (locked_ && c != kCtrlC) return;
  Apply(CharacterEdit(edit_, c, {builtin_clipboard_, style_.multi_line}, services()));
}

void TextBoxModel::HandleKey(int16_t key_code, int16_t shift) {
  if (key_code == kKeyDelete) {
    if (!locked_) Apply(DeleteEdit(edit_, style_.multi_line));
    return;
  }
  // Not guarded by locked_, so the caret keys work in a locked box too.
  if (edit_.MoveCaret(key_code, shift, style_.multi_line)) SelectionShown();
}

void TextBoxModel::UserSelect(int32_t start, std::optional<int32_t> length) {
  MoveFocusHere();
  // Without a length the selection is empty, a bare caret at start.
  edit_.Select(start, length.value_or(0));
  SelectionShown();
}

void TextBoxModel::UserDrop(const std::vector<std::u16string>& files) {
  if (on_files_dropped) on_files_dropped(files);
}

}  // namespace dremal
