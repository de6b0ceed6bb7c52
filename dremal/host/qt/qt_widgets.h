// The Qt host's single-line text box on a QLineEdit, and what every widget of the Qt host
// shares (qt_views.h has the views over the shared widget models). Each keeps its position in
// twips as it was set and places its QWidget at the pixels of the host's screen.
//
// The text box raises the events the controls rely on, as the headless host does: for each
// key, KeyDown, then for a key that makes a character KeyPress with KeyAscii by reference (0
// keeps the character out, a changed value puts the changed character in), the box's own
// handling (insert at the caret replacing the selection, honouring MaxLength; Backspace
// deletes; Enter inserts nothing; Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste unless the
// control turned them off), Change when the text changed, then KeyUp. Modifier keys alone make
// no events, and KeyUp comes only after the box's own KeyDown of the key. The arrows, Home and
// End move the caret as the QLineEdit does; Delete deletes; a KeyDown handler that changes
// KeyCode changes what the box does (0: nothing).
// Every paste (Ctrl+V, Shift+Insert, the context menu, the middle button's X11 selection, a
// SelText set by code) is cut to the room MaxLength leaves. Ctrl+A selects all; Ctrl+Z, Ctrl+Y
// and Ctrl+Shift+Z undo and redo through the box's own EditHistory, on key-down after KeyDown,
// as the headless text box does; the context menu's entries are the box's own. A text set by
// code puts the caret at the start, raises Change only when it differs, clears the undo history
// and is never cut by MaxLength. When the focus moves to another widget of the application, the
// box raises LostFocus after the move, and its handler may take the focus back.
#pragma once

#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "dremal/framework/widgets.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/text_editing.h"

class QMenu;

namespace dremal::qt {

class QtSite;

// What every widget of the Qt host shares besides its Qt class.
class QtWidgetBase {
 public:
  QtWidgetBase(QtSite& owner, std::u16string name, std::optional<int16_t> index = std::nullopt)
      : owner_(owner), name_(std::move(name)), index_(index) {}
  virtual ~QtWidgetBase();

  QtSite& owner() const { return owner_; }
  // "n1.txtInput", "mo.optChildOption(2)"; a plain host control's own widget is named as the
  // control ("b1").
  std::string TraceName() const;
  // Raises the widget's LostFocus (through the host's cap on nested deliveries).
  virtual void RaiseLostFocus() = 0;
  // The Qt widget that shows this widget: itself, or the one a view that holds its widget made
  // (nullptr until then); and whether the control shows it (its Visible).
  virtual QWidget* ShownWidget() const = 0;
  virtual bool WidgetVisible() const = 0;
  // A widget on the window shows only within its control's area, as on a surface: from the
  // control's first Resize on, the part beyond the area is masked off (QtSite calls this again
  // after each Resize). A surface or a frame clips the widgets on it itself.
  void ClipToControl(QWidget& self);
  // The control was shown, its form window is about to show, or its widgets moved onto a
  // surface made for it (QtSite): a widget whose Qt widget is not made yet makes it now, or on
  // the control's container later, when it is to be seen.
  virtual void PlaceChanged() {}

 protected:
  // Places `w` at a twips rectangle of its container (the control's area on the window).
  void PlaceWidget(QWidget& w, float left, float top, float width, float height);
  // The new widget, made on `parent`, joins its control's place (QtSite::TakeWidget); called
  // by the widget classes' constructors.
  void Sit(QWidget* parent);
  // Shows or hides `self` as the control shows it, within the control's own visibility.
  void ShowVisible(QWidget& self, bool visible) const;
  // Focus bookkeeping shared by the focusable widgets; the form traces each move once
  // (QtForm::TraceFocus). FocusIn says whether the focus moved here (GotFocus is due) and traces
  // the move unless the widget that lost the focus traced it already; FocusOut traces the move to
  // the widget that has it now, before the LostFocus it says is due (none for a focus that leaves
  // the window or goes to a popup: the widget gets it back when the window is active again).
  bool NoteFocusIn(const QFocusEvent& e);
  bool NoteFocusOut(const QFocusEvent& e);
  // Code moves the focus to `self` (this widget), traced as the user's moves are, also in a
  // window that is not active (QtForm::FocusMovedUnseen).
  void FocusByCode(QWidget& self);
  // The Shift bits and position in twips of a mouse event.
  void MouseArgs(const QMouseEvent& e, int16_t& shift, float& x, float& y) const;
  // Puts `made`, the Qt widget of this one made after the widgets around it, and its own children
  // in the Tab order where they would be had it been made with the widgets before it (the
  // control's and the earlier controls' on the window, or its frame's), instead of at the end of
  // its window's chain: after the last widget before it that takes the focus.
  void TakeTabPlace(QWidget& made);

  QtSite& owner_;
  std::u16string name_;
  std::optional<int16_t> index_;
  bool has_focus_ = false;
  bool clipped_ = false;  // masked to its control's area
};

// What a Qt widget made by a view that holds it (qt_views.h, QtHeldView) knows of its view.
class QtHeldWidgetBase {
 public:
  explicit QtHeldWidgetBase(QtWidgetBase& view) : view_(view) {}
  QtWidgetBase& view() const { return view_; }

 protected:
  ~QtHeldWidgetBase() = default;

 private:
  QtWidgetBase& view_;
};

// The widget of the host that `w` shows (or whose focus proxy it is: an editable combo box's
// line edit); nullptr for another widget.
QtWidgetBase* HostWidgetOf(QWidget* w);
// The Qt widget that shows the host's widget `w` (QtWidgetBase::ShownWidget); nullptr for none.
QWidget* QtWidgetOf(Widget* w);

// How a widget shows its colours and its shared font: the colours paint two palette roles
// (the default colours are the widget's own palette's), and the widget follows its font object
// when the object changes later.
class QtLook {
 public:
  QtLook(QWidget& widget, QPalette::ColorRole back_role, QPalette::ColorRole fore_role,
         Color default_back, Color default_fore, FontFace shown_face);
  ~QtLook();
  QtLook(const QtLook&) = delete;
  QtLook& operator=(const QtLook&) = delete;

  void ShowColors(Color back, Color fore);
  void ShowFont(const dremal::FontPtr& f);

 private:
  void ApplyFont();

  QWidget& widget_;
  QPalette::ColorRole back_role_, fore_role_;
  Color default_back_, default_fore_;
  bool own_palette_ = false;
  dremal::FontPtr font_;
  int font_watch_ = 0;
  FontFace shown_face_;  // what the widget shows now (at first its window's ambient font)
};

// A Qt widget class Q carrying the widget interface I.
template <class Q, class I>
class QtWidget : public Q, public I, public QtWidgetBase {
 public:
  QtWidget(QtSite& owner, std::u16string name, QWidget* parent);

  const std::u16string& Name() const override { return name_; }
  QWidget* ShownWidget() const override { return const_cast<QtWidget*>(this); }
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Move(float l, float t, float w, float h) override;
  bool Visible() const override { return visible_; }
  void SetVisible(bool v) override;
  bool WidgetVisible() const override { return visible_; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool v) override;
  // Error 5 for a hidden or disabled widget.
  void SetFocus() override;

 protected:
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
};

// The appearance of the widgets that show text: colours and a shared font that the widget
// follows when it changes later.
template <class Q, class I>
class QtTextWidget : public QtWidget<Q, I> {
 public:
  // `back_role` and `fore_role` are the palette roles the colours paint; the widget starts with
  // the default colours, which its own palette paints already.
  QtTextWidget(QtSite& owner, std::u16string name, QWidget* parent, QPalette::ColorRole back_role,
               QPalette::ColorRole fore_role, Color default_back, Color default_fore);

  Color BackColor() const override { return back_color_; }
  void SetBackColor(Color c) override;
  Color ForeColor() const override { return fore_color_; }
  void SetForeColor(Color c) override;
  dremal::FontPtr Font() const override { return font_; }
  void SetFont(dremal::FontPtr f) override;

 private:
  Color back_color_, fore_color_;
  dremal::FontPtr font_;
  QtLook look_;
};

class QtTextBox final : public QtTextWidget<QLineEdit, TextBox> {
 public:
  QtTextBox(QtSite& owner, std::u16string name, QWidget* parent);
  ~QtTextBox() override;

  const std::u16string& Text() const override { return text_; }
  void SetText(TextArg text) override;
  int32_t SelStart() const override;
  void SetSelStart(int32_t v) override;
  int32_t SelLength() const override;
  void SetSelLength(int32_t v) override;
  std::u16string SelText() const override;
  void SetSelText(TextArg text) override;
  int32_t MaxLength() const override { return max_length_; }
  void SetMaxLength(int32_t v) override;
  int32_t Alignment() const override { return alignment_; }
  void SetAlignment(int32_t v) override;
  int32_t IMEMode() const override { return ime_mode_; }
  void SetIMEMode(int32_t v) override;
  void SetBuiltInClipboardKeys(bool on) override { builtin_clipboard_ = on; }
  bool Locked() const override { return locked_; }
  void SetLocked(bool v) override;
  bool MultiLine() const override { return false; }
  int32_t ScrollBars() const override { return kScrollNone; }
  void RaiseLostFocus() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // KeyPress and the box's own handling of one character; false when the box went away.
  bool TypeCharacter(char16_t c);
  void HandleCharacter(char16_t c);
  // The box's own handling of a key that makes no character, after KeyDown (which may have
  // changed the code); `original` is the event when the code is still its own.
  void HandleKey(int16_t key_code, int16_t shift, QKeyEvent* original);
  // Replaces the selection as the user does, honouring MaxLength.
  void UserInsert(std::u16string_view text);
  // Applies an edit of kind `kind`, noted in the history.
  void Apply(const std::optional<TextEdit>& edit, EditKind kind);
  // Applies an undo or a redo.
  void Apply(const std::optional<EditHistory::Restore>& restore);
  // Select all, undo or redo; false for no command.
  bool RunEditCommand(EditCommand command);
  // Replaces `length` units at `start`; the caret goes after `with`, or `selection` (start,
  // length) is selected, before Change.
  void Replace(int32_t start, int32_t length, std::u16string_view with,
               std::optional<std::pair<int, int>> selection = std::nullopt);
  // Lifts the QLineEdit's own limit before a text longer than it goes in.
  void MakeRoom();
  // The QLineEdit changed its text by itself (a drop of text, an input method): take it over,
  // as a step of the undo history, and raise Change.
  void TakeWidgetText();
  void Paste();
  // The middle button's paste of the X11 selection.
  void PasteSelection();
  // The context menu: the line edit's entries (Undo, Redo, Cut, Copy, Paste, Delete, Select
  // All), each done by the box.
  void FillContextMenu(QMenu& menu);
  void AddMenuEntry(QMenu& menu, const char* name, const QString& text, bool enabled,
                    std::function<void()> run);
  std::pair<int, int> SaveSelection() const;
  void RestoreSelection(std::pair<int, int> sel);

  std::u16string text_;
  EditHistory history_;  // the user's edits; the QLineEdit's own undo is never used
  int32_t max_length_ = 0;
  int32_t alignment_ = 0;
  int32_t ime_mode_ = 0;
  bool builtin_clipboard_ = true;
  bool locked_ = false;
  bool editing_ = false;          // the box changes the QLineEdit's text itself
  bool after_dbl_click_ = false;  // the release after a double click makes no Click
  // The keys whose KeyDown the box raised and that are not released yet.
  std::set<int> pressed_;
};

}  // namespace dremal::qt
