/*
 * Keeps the edit field and the inherited selected index in step. Edits by key or through SelText
 * go through Apply to TextChanged, which drops a selection the text no longer matches and raises
 * on_change. Picks go through Select, which writes the item's text into the field without
 * on_change and leaves on_click to the base class.
 */
#include "dremal/host/widget_models/combo_box_model.h"

namespace dremal {

ComboBoxModel::ComboBoxModel(const WidgetSpec& spec)
    : ListWidgetModel(spec), style_(spec.combo_style) {
  if (style_ != kComboDropDown && style_ != kComboDropDownList)
    throw Error::Standard(kErrInvalidPropertyValue);
}

std::u16string ComboBoxModel::Text() const { return edit_.Text(); }

void ComboBoxModel::SetText(TextArg v) {
  if (!editable()) {
    // The list style shows an item or nothing.
    const bool empty = v.text().empty();
    // The match ignores case and takes the first hit, and Select then shows the item's own
    // spelling: with "Red" in the list, "red" shows "Red". An empty text skips the search and
    // deselects.
    const int16_t found = empty ? int16_t{-1} : FindText(v.text());
    if (found < 0 && !empty) throw Error::Standard(kErrReadOnly);
    Select(found);
    return;
  }
  if (!edit_.SetText(std::move(v).text())) return;
  TextChanged();
}

void ComboBoxModel::SetSelStart(int32_t v) {
  edit_.SetSelStart(v);
  SelectionShown();
}

void ComboBoxModel::SetSelLength(int32_t v) {
  edit_.SetSelLength(v);
  SelectionShown();
}

void ComboBoxModel::SetSelText(TextArg v) {
  if (!editable()) throw Error::Standard(kErrReadOnly);
  Apply(TextEdit{edit_.SelStart(), edit_.SelLength(), std::move(v).text()});
}

void ComboBoxModel::TextChanged() {
  // The comparison is exact: with "Red" selected, typing an "x" at its end gives "Redx" and the
  // index becomes -1. It is set directly rather than through Select, which would blank the field
  // and raise on_click.
  if (const std::u16string* selected = SelectedText();
      selected != nullptr && *selected != edit_.Text()) {
    list_index_ = -1;
  }
  TextShown();
  SelectionShown();
  if (on_change) on_change();
}

void ComboBoxModel::Apply(const std::optional<TextEdit>& edit) {
  if (!edit) return;
  if (edit_.Replace(*edit)) {
    TextChanged();
  } else {
    SelectionShown();
  }
}

void ComboBoxModel::Select(int16_t v) {
  if (v == list_index_) return;
  // The field shows the picked item (or nothing), without on_change.
  const std::u16string text = v < 0 ? std::u16string() : TextAt(static_cast<size_t>(v));
  // The field is filled before the base call, so an on_click handler already reads the new text.
  if (edit_.SetText(text)) TextShown();
  ListWidgetModel::Select(v);
}

void ComboBoxModel::ItemsChanged() {
  // An item removed or the list cleared takes the list style's text with it.
  if (!editable()) {
    const std::u16string* selected = SelectedText();
    if (edit_.SetText(selected != nullptr ? *selected : std::u16string())) TextShown();
  }
}

void ComboBoxModel::UserSelect(int32_t start, std::optional<int32_t> length) {
  MoveFocusHere();
  edit_.Select(start, length.value_or(0));
  SelectionShown();
}

void ComboBoxModel::UserInsert(std::u16string_view text) {
  if (editable() && !locked_) Apply(UserInsertEdit(edit_, text));
}

void ComboBoxModel::HandleCharacter(char16_t c) {
  if (!editable()) {
    SelectByInitial(c);
    return;
  }
  constexpr char16_t kCtrlC = 3;
  if (locked_ && c != kCtrlC) return;
  Apply(CharacterEdit(edit_, c, {}, services()));
}

bool ComboBoxModel::OpensList(int16_t key_code, int16_t shift) {
  const bool alt = (shift & kShiftAlt) != 0, ctrl = (shift & kShiftCtrl) != 0;
  if (key_code == kKeyF4) return !alt && !ctrl;
  return alt && !ctrl && (key_code == kKeyDown || key_code == kKeyUp);
}

void ComboBoxModel::HandleKey(int16_t key_code, int16_t shift) {
  // Tested before the arrow keys below, or Alt+Down would move the selection instead of opening
  // the list.
  if (OpensList(key_code, shift)) {
    ListOpened();
    return;
  }
  // Home and End reach MoveSelection only in the list style; in the editable style they go on to
  // the caret.
  if (!editable() || key_code == kKeyUp || key_code == kKeyDown) {
    MoveSelection(key_code);
    return;
  }
  if (key_code == kKeyDelete) {
    if (!locked_) Apply(DeleteEdit(edit_));
    return;
  }
  if (edit_.MoveCaret(key_code, shift, false)) SelectionShown();
}

}  // namespace dremal
