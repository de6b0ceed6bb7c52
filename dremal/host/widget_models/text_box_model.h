// The text box model: text, caret and selection, MaxLength, alignment, the input-method mode,
// locking and the box's own handling of the user's keys (text_editing), single-line or
// multi-line with fixed scroll bars. A text set by code puts the caret at the start, raises
// on_change only when it differs and clears the undo history; MaxLength limits what the user
// types or pastes and what a SelText replacement puts in (cut to the room left), never a text
// set by code. Ctrl+A selects the whole text; Ctrl+Z undoes the user's last step (a typed run,
// a paste, a cut ...) and Ctrl+Y or Ctrl+Shift+Z redoes it (EditHistory).
//
//   TextBoxModel& box = ...;        // from a backend
//   box.SetText(u"abc");            // on_change, caret at 0
//   box.UserKey('X', kShiftShift, u'X');   // "Xabc", caret at 1, on_change
//   box.UserKey('Z', kShiftCtrl, char16_t{26});   // "abc" again, on_change
#pragma once

#include "dremal/host/text_editing.h"
#include "dremal/host/widget_models/widget_model.h"

namespace dremal {

class TextBoxModel : public TextWidgetModel<TextBox> {
 public:
  explicit TextBoxModel(const WidgetSpec& spec);

  const std::u16string& Text() const override { return edit_.Text(); }
  void SetText(TextArg text) override;
  int32_t SelStart() const override { return edit_.SelStart(); }
  void SetSelStart(int32_t v) override;
  int32_t SelLength() const override { return edit_.SelLength(); }
  void SetSelLength(int32_t v) override;
  std::u16string SelText() const override { return edit_.SelText(); }
  void SetSelText(TextArg text) override;
  int32_t MaxLength() const override { return edit_.MaxLength(); }
  void SetMaxLength(int32_t v) override { edit_.SetMaxLength(v); }
  int32_t Alignment() const override { return alignment_; }
  void SetAlignment(int32_t v) override;
  int32_t IMEMode() const override { return ime_mode_; }
  void SetIMEMode(int32_t v) override;
  void SetBuiltInClipboardKeys(bool on) override { builtin_clipboard_ = on; }
  bool Locked() const override { return locked_; }
  void SetLocked(bool v) override { locked_ = v; }
  bool MultiLine() const override { return style_.multi_line; }
  int32_t ScrollBars() const override { return style_.scroll_bars; }

  void UserSelect(int32_t start, std::optional<int32_t> length) override;
  void UserDrop(const std::vector<std::u16string>& files) override;
  // What the user typed or pasted, as Ctrl+V pastes it (within MaxLength).
  void UserInsert(std::u16string_view text);

 protected:
  void HandleKeyDown(int16_t key_code, int16_t shift) override;
  void HandleCharacter(char16_t c) override;
  void HandleKey(int16_t key_code, int16_t shift) override;

  // Page Up (-1) or Page Down (+1) in a multi-line box, Shift extending the selection: the
  // caret moves by the lines the box shows (PageLines). A view whose widget pages by itself
  // (the Qt host's) overrides it.
  virtual void PageMoved(int direction, bool extend);
  // The lines a multi-line box shows: its height over a line twice as high as the measure's
  // width of "M" (HostServices::MeasureText in the box's font), at least 1.
  int32_t PageLines();

  virtual void TextShown() {}
  virtual void SelectionShown() {}
  virtual void AlignmentShown() {}
  virtual void IMEModeShown() {}

 private:
  // Applies an edit of kind `kind`, noted in the history.
  void Apply(const std::optional<TextEdit>& edit, EditKind kind);
  // Applies an undo or a redo.
  void Apply(const std::optional<EditHistory::Restore>& restore);
  void SelectAll();

  EditableText edit_;
  EditHistory history_;
  bool ctrl_enter_ = false;  // the key going down is Ctrl+Enter
  TextBoxStyle style_;
  int32_t alignment_ = 0;
  int32_t ime_mode_ = 0;
  bool builtin_clipboard_ = true;
  bool locked_ = false;
};

}  // namespace dremal
