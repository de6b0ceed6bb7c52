// The combo box model, in its two styles: a drop-down combo (an edit field over the list) and a
// drop-down list (the selected item only). See ComboBox for what raises on_change and on_click.
// In the edit field the user's keys edit as in a text box (Left, Right, Home, End, Delete,
// Backspace, the clipboard keys); Up and Down move the selection. In the list style a typed
// character selects the next item starting with it. F4, Alt+Down and Alt+Up open the list
// (ListOpened): they never move the selection, and a backend without a list to open (the
// headless host) does nothing more with them.
#pragma once

#include "dremal/host/text_editing.h"
#include "dremal/host/widget_models/list_widget_model.h"

namespace dremal {

class ComboBoxModel : public ListWidgetModel<ComboBox> {
 public:
  // Error 380 for a style other than kComboDropDown and kComboDropDownList.
  explicit ComboBoxModel(const WidgetSpec& spec);

  int16_t Style() const override { return style_; }
  std::u16string Text() const override;
  void SetText(TextArg v) override;
  int32_t SelStart() const override { return edit_.SelStart(); }
  void SetSelStart(int32_t v) override;
  int32_t SelLength() const override { return edit_.SelLength(); }
  void SetSelLength(int32_t v) override;
  std::u16string SelText() const override { return edit_.SelText(); }
  void SetSelText(TextArg v) override;
  bool Locked() const override { return locked_; }
  void SetLocked(bool v) override { locked_ = v; }

  void UserSelect(int32_t start, std::optional<int32_t> length) override;
  // What the user typed or pasted into the edit field.
  void UserInsert(std::u16string_view text);
  bool editable() const { return style_ == kComboDropDown; }

 protected:
  void Select(int16_t v) override;
  void HandleCharacter(char16_t c) override;
  void HandleKey(int16_t key_code, int16_t shift) override;
  bool UserLocked() const override { return locked_; }
  void ItemsChanged() override;

  virtual void TextShown() {}
  // The user's key asks for the list to open (a view shows it; the user picks from it).
  virtual void ListOpened() {}
  // F4 (without Ctrl or Alt), Alt+Down, Alt+Up.
  static bool OpensList(int16_t key_code, int16_t shift);

 private:
  // Applies an edit of the field; on_change when the text changed.
  void Apply(const std::optional<TextEdit>& edit);
  // The edit text changed: the selection stays only on an item of that text.
  void TextChanged();

  int16_t style_;
  EditableText edit_;
  bool locked_ = false;
};

}  // namespace dremal
