#include "dremal/host/qt/qt_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/trace_format.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::qt {

namespace {

// A focus that goes to another window, a popup or the menu bar comes back by itself: it is not
// a move of the focus between the form's widgets.
bool LeavesWindow(const QFocusEvent& e) {
  const Qt::FocusReason r = e.reason();
  return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ||
         r == Qt::MenuBarFocusReason;
}

Qt::Key NavigationKey(int16_t code) {
  switch (code) {
    case kKeyLeft:
      return Qt::Key_Left;
    case kKeyRight:
      return Qt::Key_Right;
    case kKeyHome:
      return Qt::Key_Home;
    default:
      return Qt::Key_End;
  }
}

}  // namespace

QtWidgetBase* HostWidgetOf(QWidget* w) {
  if (w == nullptr) return nullptr;
  if (auto* ours = dynamic_cast<QtWidgetBase*>(w)) return ours;
  if (auto* held = dynamic_cast<QtHeldWidgetBase*>(w)) return &held->view();
  QWidget* parent = w->parentWidget();
  if (parent != nullptr && parent->focusProxy() == w) return dynamic_cast<QtWidgetBase*>(parent);
  return nullptr;
}

QWidget* QtWidgetOf(Widget* w) {
  if (auto* ours = dynamic_cast<QtWidgetBase*>(w)) return ours->ShownWidget();
  return dynamic_cast<QWidget*>(w);
}

// --- QtWidgetBase ------------------------------------------------------------------------

std::string QtWidgetBase::TraceName() const {
  return WidgetTraceName(owner_.name(), name_, index_);
}

void QtWidgetBase::PlaceWidget(QWidget& w, float left, float top, float width, float height) {
  const QtHost& host = owner_.host();
  const int x = ToPixelsX(host, left), y = ToPixelsY(host, top);
  const int r = ToPixelsX(host, left + width), b = ToPixelsY(host, top + height);
  w.setGeometry(QRect(x, y, std::max(0, r - x), std::max(0, b - y))
                    .translated(owner_.OffsetOn(w.parentWidget())));
  ClipToControl(w);
}

void QtWidgetBase::ClipToControl(QWidget& self) {
  if (!owner_.Clips()) return;
  const bool on_window = self.parentWidget() == &owner_.form().window();
  const QRect area = on_window ? owner_.Area() : QRect();
  const QRect at = self.geometry();
  if (!on_window || area.contains(at)) {
    if (clipped_) self.clearMask();
    clipped_ = false;
    return;
  }
  const QRect inside = area.intersected(at).translated(-at.topLeft());
  // An empty mask would be no mask at all: a widget wholly outside its control's area gets a
  // mask of one pixel beyond its own edge, so nothing of it shows.
  self.setMask(inside.isEmpty() ? QRect(-1, -1, 1, 1) : inside);
  clipped_ = true;
}

void QtWidgetBase::Sit(QWidget* parent) { owner_.TakeWidget(*this, parent); }

void QtWidgetBase::ShowVisible(QWidget& self, bool visible) const {
  self.setVisible(visible && owner_.ShowsOn(self.parentWidget()));
}

QtWidgetBase::~QtWidgetBase() {
  owner_.ForgetWidget(*this);
  owner_.form().ForgetFocus(this);
}

bool QtWidgetBase::NoteFocusIn(const QFocusEvent& e) {
  // Qt repeats the FocusIn of a widget that took the focus back while the focus was moving.
  const bool activation = LeavesWindow(e);
  const bool moved_here = !has_focus_ && !activation;
  has_focus_ = true;
  if (activation) {
    owner_.form().FocusOnActivation(*this);
  } else {
    owner_.form().TraceFocus(this);
  }
  return moved_here;
}

bool QtWidgetBase::NoteFocusOut(const QFocusEvent& e) {
  has_focus_ = false;
  if (LeavesWindow(e)) return false;
  QtWidgetBase* now = HostWidgetOf(QApplication::focusWidget());
  if (now == this) return true;
  // The move is traced before this widget's LostFocus runs, as in the headless host.
  if (now != nullptr) {
    now->owner_.form().TraceFocus(now);
  } else {
    owner_.form().TraceFocus(nullptr);
  }
  return true;
}

void QtWidgetBase::FocusByCode(QWidget& self) {
  self.setFocus(Qt::OtherFocusReason);
  QWidget* window = self.window();
  if (!window->isActiveWindow() && HostWidgetOf(window->focusWidget()) == this)
    owner_.form().FocusMovedUnseen(*this);
}

namespace {

// Moves `moved` and its children that take no focus (a scroll area's viewport and scroll bars,
// which follow it in the chain) after `after`. Qt moves only widgets that take the focus: each
// takes it for the moment (a child whose focus proxy is `moved` passes that on to it; its policy
// is put back last).
void MoveInFocusChain(QWidget& after, QWidget& moved) {
  std::vector<std::pair<QWidget*, Qt::FocusPolicy>> block{{&moved, moved.focusPolicy()}};
  for (QWidget* w = moved.nextInFocusChain(); moved.isAncestorOf(w); w = w->nextInFocusChain())
    block.emplace_back(w, w->focusPolicy());
  for (const auto& [w, policy] : block) {
    if (policy == Qt::NoFocus) w->setFocusPolicy(Qt::TabFocus);
  }
  QWidget* previous = &after;
  for (const auto& entry : block) {
    QWidget::setTabOrder(previous, entry.first);
    previous = entry.first;
  }
  for (auto it = block.rbegin(); it != block.rend(); ++it) it->first->setFocusPolicy(it->second);
}

}  // namespace

void QtWidgetBase::TakeTabPlace(QWidget& made) {
  QWidget* parent = made.parentWidget();
  if (parent == nullptr || made.focusPolicy() == Qt::NoFocus) return;
  QWidget* const window = made.window();
  const auto outside = [&made](const QWidget* w) { return w != &made && !made.isAncestorOf(w); };
  // What comes before it in the chain: on the window (or a surface), the Qt widget made last for
  // the widgets placed before it; in a frame, the frame and its other children.
  QWidget* anchor = parent == &owner_.container() ? owner_.ShownBefore(*this) : parent;
  if (anchor != nullptr && anchor->window() != window) anchor = nullptr;
  // The last widget of the chain that is the anchor or one of its children.
  QWidget* last = anchor != nullptr ? anchor : window;
  for (QWidget* w = last->nextInFocusChain();
       anchor != nullptr && w != anchor && anchor->isAncestorOf(w); w = w->nextInFocusChain()) {
    if (outside(w)) last = w;
  }
  // The widget before it that takes the focus, if any after the window.
  QWidget* before = last;
  while (before != window && (before->focusPolicy() == Qt::NoFocus || !outside(before)))
    before = before->previousInFocusChain();
  if (before != window) {
    MoveInFocusChain(*before, made);
    return;
  }
  // Nothing before it takes the focus: it follows the parent, which takes the focus for the
  // moment. A parent with a focus proxy would pass the policy on to its proxy: the widget is left
  // where it is.
  if (parent->focusProxy() != nullptr) return;
  const Qt::FocusPolicy policy = parent->focusPolicy();
  parent->setFocusPolicy(Qt::TabFocus);
  MoveInFocusChain(*parent, made);
  parent->setFocusPolicy(policy);
}

void QtWidgetBase::MouseArgs(const QMouseEvent& e, int16_t& shift, float& x, float& y) const {
  shift = ShiftBits(e.modifiers());
  const QPointF p = e.position();
  x = static_cast<float>(p.x()) * owner_.host().TwipsPerPixelX();
  y = static_cast<float>(p.y()) * owner_.host().TwipsPerPixelY();
}

// --- QtWidget ----------------------------------------------------------------------------

template <class Q, class I>
QtWidget<Q, I>::QtWidget(QtSite& owner, std::u16string name, QWidget* parent)
    : Q(parent), QtWidgetBase(owner, std::move(name)) {
  Q::setObjectName(ToQString(name_));
  Sit(parent);
}

template <class Q, class I>
void QtWidget<Q, I>::Move(float l, float t, float w, float h) {
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  PlaceWidget(*this, l, t, w, h);
}

template <class Q, class I>
void QtWidget<Q, I>::SetVisible(bool v) {
  visible_ = v;
  ShowVisible(*this, v);
}

template <class Q, class I>
void QtWidget<Q, I>::SetEnabled(bool v) {
  enabled_ = v;
  Q::setEnabled(v);
}

template <class Q, class I>
void QtWidget<Q, I>::SetFocus() {
  if (!visible_ || !enabled_) throw Error::Standard(kErrInvalidCall);
  FocusByCode(*this);
}

template class QtWidget<QLineEdit, TextBox>;

// --- QtLook ------------------------------------------------------------------------------

QtLook::QtLook(QWidget& widget, QPalette::ColorRole back_role, QPalette::ColorRole fore_role,
               Color default_back, Color default_fore, FontFace shown_face)
    : widget_(widget),
      back_role_(back_role),
      fore_role_(fore_role),
      default_back_(default_back),
      default_fore_(default_fore),
      shown_face_(std::move(shown_face)) {}

QtLook::~QtLook() {
  if (font_) font_->Unwatch(font_watch_);
}

void QtLook::ShowColors(Color back, Color fore) {
  if (back == default_back_ && fore == default_fore_) {
    // The widget's own palette already paints these.
    if (own_palette_) {
      widget_.setPalette(QPalette());
      own_palette_ = false;
    }
    return;
  }
  const QPalette base = QGuiApplication::palette();
  QPalette p = base;
  p.setColor(back_role_, ToQColor(back, base));
  const QColor fore_color = ToQColor(fore, base);
  p.setColor(QPalette::Active, fore_role_, fore_color);
  p.setColor(QPalette::Inactive, fore_role_, fore_color);
  widget_.setPalette(p);
  own_palette_ = true;
}

void QtLook::ShowFont(const dremal::FontPtr& f) {
  if (f == font_) return;
  if (font_) font_->Unwatch(font_watch_);
  font_ = f;
  font_watch_ = font_ ? font_->Watch([this] { ApplyFont(); }) : 0;
  ApplyFont();
}

void QtLook::ApplyFont() {
  if (!font_) return;
  // The widget inherits its window's font until it needs another.
  if (HasFace(*font_, shown_face_)) return;
  widget_.setFont(ToQFont(*font_));
  shown_face_ = FaceOf(*font_);
}

// --- QtTextWidget ------------------------------------------------------------------------

template <class Q, class I>
QtTextWidget<Q, I>::QtTextWidget(QtSite& owner, std::u16string name, QWidget* parent,
                                 QPalette::ColorRole back_role, QPalette::ColorRole fore_role,
                                 Color default_back, Color default_fore)
    : QtWidget<Q, I>(owner, std::move(name), parent),
      back_color_(default_back),
      fore_color_(default_fore),
      look_(*this, back_role, fore_role, default_back, default_fore, FaceOf(*owner.host().Font())) {
}

template <class Q, class I>
void QtTextWidget<Q, I>::SetBackColor(Color c) {
  back_color_ = c;
  look_.ShowColors(back_color_, fore_color_);
}

template <class Q, class I>
void QtTextWidget<Q, I>::SetForeColor(Color c) {
  fore_color_ = c;
  look_.ShowColors(back_color_, fore_color_);
}

template <class Q, class I>
void QtTextWidget<Q, I>::SetFont(dremal::FontPtr f) {
  font_ = std::move(f);
  look_.ShowFont(font_);
}

template class QtTextWidget<QLineEdit, TextBox>;

// --- QtTextBox ---------------------------------------------------------------------------

QtTextBox::QtTextBox(QtSite& owner, std::u16string name, QWidget* parent)
    : QtTextWidget(owner, std::move(name), parent, QPalette::Base, QPalette::Text,
                   kColorWindowBackground, kColorWindowText) {
  setMouseTracking(true);
  QObject::connect(this, &QLineEdit::textChanged, this, [this] {
    if (!editing_) owner_.host().Guard([this] { TakeWidgetText(); });
  });
}

QtTextBox::~QtTextBox() {
  // The control that installed the handlers is going away.
  on_change = nullptr;
  on_lost_focus = nullptr;
  on_got_focus = nullptr;
}

void QtTextBox::RaiseLostFocus() { owner_.host().DeliverLostFocus(on_lost_focus); }

void QtTextBox::MakeRoom() {
  // MaxLength is the box's own: the QLineEdit's limit (32767 at first) must never cut a text.
  if (static_cast<qsizetype>(text_.size()) > maxLength())
    setMaxLength(std::numeric_limits<int>::max());
}

void QtTextBox::SetText(TextArg text) {
  if (text.text() == text_) return;
  text_ = std::move(text).text();
  history_.Clear();
  editing_ = true;
  MakeRoom();
  setText(ToQString(text_));
  setCursorPosition(0);
  editing_ = false;
  if (on_change) on_change();
}

int32_t QtTextBox::SelStart() const {
  return hasSelectedText() ? selectionStart() : cursorPosition();
}

int32_t QtTextBox::SelLength() const { return selectionLength(); }

void QtTextBox::SetSelStart(int32_t v) {
  CheckNotNegative(v);
  setCursorPosition(std::min<int32_t>(v, static_cast<int32_t>(text_.size())));
}

void QtTextBox::SetSelLength(int32_t v) {
  CheckNotNegative(v);
  const int32_t start = SelStart();
  const int32_t length = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - start);
  if (length > 0) {
    setSelection(start, length);
  } else {
    setCursorPosition(start);
  }
}

std::u16string QtTextBox::SelText() const { return text_.substr(SelStart(), SelLength()); }

void QtTextBox::SetSelText(TextArg text) {
  // The controls paste this way: a step of its own, cut to MaxLength as the user's paste is.
  Apply(SelTextEdit(*this, text.text()), EditKind::kOther);
}

void QtTextBox::SetMaxLength(int32_t v) {
  CheckNotNegative(v);
  max_length_ = v;
}

void QtTextBox::SetAlignment(int32_t v) {
  CheckRange(v, 2);
  alignment_ = v;
  setAlignment(AlignmentFlags(v));
}

void QtTextBox::SetLocked(bool v) {
  locked_ = v;
  setReadOnly(v);
}

void QtTextBox::SetIMEMode(int32_t v) {
  ime_mode_ = v;
  // 3: the input method is disabled for the box.
  setAttribute(Qt::WA_InputMethodEnabled, v != 3);
}

void QtTextBox::Replace(int32_t start, int32_t length, std::u16string_view with,
                        std::optional<std::pair<int, int>> selection) {
  std::u16string next = text_;
  next.replace(start, length, with);
  const bool changed = next != text_;
  text_ = std::move(next);
  editing_ = true;
  MakeRoom();
  if (changed) {
    if (length > 0) {
      setSelection(start, length);
    } else {
      setCursorPosition(start);
    }
    insert(ToQString(with));
    if (FromQString(text()) != text_) setText(ToQString(text_));
  }
  if (selection) {
    RestoreSelection(*selection);
  } else {
    setCursorPosition(start + static_cast<int32_t>(with.size()));
  }
  editing_ = false;
  if (changed && on_change) on_change();
}

void QtTextBox::Apply(const std::optional<TextEdit>& edit, EditKind kind) {
  if (!edit) return;
  history_.Record(text_, SelStart(), SelLength(), *edit, kind);
  Replace(edit->start, edit->length, edit->text);
}

void QtTextBox::Apply(const std::optional<EditHistory::Restore>& restore) {
  if (!restore) return;
  const TextEdit& e = restore->edit;
  Replace(e.start, e.length, e.text, std::pair{restore->sel_start, restore->sel_length});
}

bool QtTextBox::RunEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::kSelectAll:
      selectAll();
      return true;
    case EditCommand::kUndo:
      if (!locked_) Apply(history_.Undo());
      return true;
    case EditCommand::kRedo:
      if (!locked_) Apply(history_.Redo());
      return true;
    case EditCommand::kNone:
      break;
  }
  return false;
}

void QtTextBox::UserInsert(std::u16string_view text) {
  if (!locked_) Apply(UserInsertEdit(*this, text), EditKind::kOther);
}

void QtTextBox::TakeWidgetText() {
  std::u16string now = FromQString(text());
  if (now == text_) return;
  // A change of the QLineEdit's own (a dropped text) is a step of its own.
  history_.Record(text_, 0, 0, DiffEdit(text_, now), EditKind::kOther);
  text_ = std::move(now);
  if (on_change) on_change();
}

void QtTextBox::Paste() { UserInsert(owner_.services().ClipboardText()); }

void QtTextBox::HandleCharacter(char16_t c) {
  constexpr char16_t kCtrlC = 3;
  if (locked_ && c != kCtrlC) return;
  Apply(CharacterEdit(*this, c, {builtin_clipboard_, false}, owner_.services()),
        KindOfCharacter(c));
}

bool QtTextBox::TypeCharacter(char16_t c) {
  QPointer<QLineEdit> alive(this);
  auto ascii = static_cast<int16_t>(c);
  if (on_key_press) on_key_press(ascii);
  if (!alive) return false;
  if (ascii != 0) HandleCharacter(static_cast<char16_t>(ascii));
  return alive;
}

void QtTextBox::HandleKey(int16_t key_code, int16_t shift, QKeyEvent* original) {
  switch (key_code) {
    case kKeyDelete:
      if (!locked_) Apply(DeleteEdit(*this), EditKind::kDelete);
      return;
    case kKeyInsert:
      if (const std::optional<char16_t> c = ClipboardCharacterOf(key_code, shift)) {
        HandleCharacter(*c);
      } else if (original != nullptr) {
        original->ignore();
      }
      return;
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
      if (original != nullptr) {
        QLineEdit::keyPressEvent(original);
      } else {
        QKeyEvent changed(QEvent::KeyPress, NavigationKey(key_code), ModifiersOf(shift));
        QLineEdit::keyPressEvent(&changed);
      }
      return;
    default:
      if (original != nullptr) original->ignore();
      return;
  }
}

void QtTextBox::keyPressEvent(QKeyEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    const KeyStroke k = TranslateKey(e->key(), e->modifiers(), e->text());
    if (k.modifier_only) {
      e->ignore();
      return;
    }
    e->accept();
    QPointer<QLineEdit> alive(this);
    int16_t code = k.code, shift = k.shift;
    if (on_key_down) on_key_down(code, shift);
    if (!alive) return;
    pressed_.insert(e->key());
    RunEditCommand(EditCommandOf(code, shift));
    if (!alive) return;
    if (!k.chars.empty()) {
      for (char16_t c : k.chars) {
        if (!TypeCharacter(c)) return;
      }
    } else {
      HandleKey(code, shift, code == k.code && shift == k.shift ? e : nullptr);
    }
  });
}

void QtTextBox::keyReleaseEvent(QKeyEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    // An auto-repeated key is released once, at the end.
    if (e->isAutoRepeat()) return;
    const KeyStroke k = TranslateKey(e->key(), e->modifiers(), e->text());
    if (k.modifier_only) {
      e->ignore();
      return;
    }
    // KeyUp follows the KeyDown of the same key and carries the key as it is released, whatever
    // the KeyDown handler did to its arguments; a release whose press went elsewhere (the Tab
    // that brought the focus here) makes none.
    if (pressed_.erase(e->key()) == 0) {
      e->ignore();
      return;
    }
    int16_t code = k.code, shift = k.shift;
    QPointer<QLineEdit> alive(this);
    if (on_key_up) on_key_up(code, shift);
    // Then Enter and Escape go to the form (its default and cancel buttons).
    if (alive) owner_.form().DialogKey(*this, k.code, k.shift);
  });
}

void QtTextBox::inputMethodEvent(QInputMethodEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    if (e->commitString().isEmpty()) {
      QLineEdit::inputMethodEvent(e);
      return;
    }
    // The composition is the QLineEdit's to show; what is committed is typed, one character at
    // a time, as the keyboard's characters are.
    QInputMethodEvent preedit(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&preedit);
    const QString committed = e->commitString();
    QPointer<QLineEdit> alive(this);
    for (const QChar ch : committed) {
      int16_t code = kKeyIme, shift = 0;
      if (on_key_down) on_key_down(code, shift);
      if (!alive || !TypeCharacter(ch.unicode())) return;
      if (on_key_up) on_key_up(code, shift);
      if (!alive) return;
    }
  });
}

std::pair<int, int> QtTextBox::SaveSelection() const { return {SelStart(), SelLength()}; }

void QtTextBox::RestoreSelection(std::pair<int, int> sel) {
  if (sel.second > 0) {
    setSelection(sel.first, sel.second);
  } else {
    setCursorPosition(sel.first);
  }
}

void QtTextBox::focusInEvent(QFocusEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    // A focus move leaves the caret and the selection as they were (the QLineEdit would select
    // everything on a Tab).
    const auto sel = SaveSelection();
    QLineEdit::focusInEvent(e);
    RestoreSelection(sel);
    if (NoteFocusIn(*e) && on_got_focus) on_got_focus();
  });
}

void QtTextBox::focusOutEvent(QFocusEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    const auto sel = SaveSelection();
    QLineEdit::focusOutEvent(e);
    RestoreSelection(sel);
    if (NoteFocusOut(*e)) RaiseLostFocus();
  });
}

void QtTextBox::mousePressEvent(QMouseEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    QPointer<QLineEdit> alive(this);
    int16_t button = MouseButtonBits(e->button()), shift = 0;
    float x = 0, y = 0;
    MouseArgs(*e, shift, x, y);
    if (on_mouse_down) on_mouse_down(button, shift, x, y);
    if (alive) QLineEdit::mousePressEvent(e);
  });
}

void QtTextBox::mouseMoveEvent(QMouseEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    QPointer<QLineEdit> alive(this);
    int16_t button = MouseButtonBits(e->buttons()), shift = 0;
    float x = 0, y = 0;
    MouseArgs(*e, shift, x, y);
    if (on_mouse_move) on_mouse_move(button, shift, x, y);
    if (alive) QLineEdit::mouseMoveEvent(e);
  });
}

void QtTextBox::mouseReleaseEvent(QMouseEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    QPointer<QLineEdit> alive(this);
    // The middle button pastes the selection as the box's own paste does (the line edit's
    // would ignore MaxLength); the line edit does the rest.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
      PasteSelection();
    } else {
      QLineEdit::mouseReleaseEvent(e);
    }
    if (!alive) return;
    int16_t button = MouseButtonBits(e->button()), shift = 0;
    float x = 0, y = 0;
    MouseArgs(*e, shift, x, y);
    if (on_mouse_up) on_mouse_up(button, shift, x, y);
    if (!alive) return;
    const bool click = e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) &&
                       !after_dbl_click_;
    after_dbl_click_ = false;
    if (click && on_click) on_click();
  });
}

void QtTextBox::mouseDoubleClickEvent(QMouseEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    QPointer<QLineEdit> alive(this);
    QLineEdit::mouseDoubleClickEvent(e);
    if (!alive) return;
    after_dbl_click_ = true;
    if (on_dbl_click) on_dbl_click();
  });
}

void QtTextBox::contextMenuEvent(QContextMenuEvent* e) {
  // The menu is a child of the box: it goes with the box if a handler removes the box.
  QPointer<QMenu> menu(new QMenu(this));
  FillContextMenu(*menu);
  menu->exec(e->globalPos());
  delete menu.data();
}

void QtTextBox::AddMenuEntry(QMenu& menu, const char* name, const QString& text, bool enabled,
                             std::function<void()> run) {
  QAction* action = menu.addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(enabled);
  // An error raised by a handler ends at the host, not in Qt's event loop.
  QObject::connect(action, &QAction::triggered, this,
                   [this, run = std::move(run)] { owner_.host().Guard(run); });
}

void QtTextBox::FillContextMenu(QMenu& menu) {
  // The line edit's own entries, each done by the box as its keys do it: the edits within
  // MaxLength and into the box's undo history, with Change when the text changes.
  const auto label = [](const char* text, QKeySequence::StandardKey key) {
    QString shown = QLineEdit::tr(text);
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!keys.isEmpty()) shown += QLatin1Char('\t') + keys;
    return shown;
  };
  const bool editable = !locked_;
  const bool selected = SelLength() > 0;
  AddMenuEntry(menu, "edit-undo", label("&Undo", QKeySequence::Undo),
               editable && history_.CanUndo(), [this] { RunEditCommand(EditCommand::kUndo); });
  AddMenuEntry(menu, "edit-redo", label("&Redo", QKeySequence::Redo),
               editable && history_.CanRedo(), [this] { RunEditCommand(EditCommand::kRedo); });
  menu.addSeparator();
  AddMenuEntry(menu, "edit-cut", label("Cu&t", QKeySequence::Cut), editable && selected, [this] {
    owner_.services().SetClipboardText(SelText());
    Apply(RemoveSelectionEdit(*this), EditKind::kOther);
  });
  AddMenuEntry(menu, "edit-copy", label("&Copy", QKeySequence::Copy), selected,
               [this] { owner_.services().SetClipboardText(SelText()); });
  AddMenuEntry(menu, "edit-paste", label("&Paste", QKeySequence::Paste),
               editable && !owner_.services().ClipboardText().empty(), [this] { Paste(); });
  AddMenuEntry(menu, "edit-delete", QLineEdit::tr("Delete"), editable && selected,
               [this] { Apply(RemoveSelectionEdit(*this), EditKind::kOther); });
  menu.addSeparator();
  AddMenuEntry(menu, "select-all", label("Select All", QKeySequence::SelectAll),
               !text_.empty() && SelLength() < static_cast<int32_t>(text_.size()),
               [this] { RunEditCommand(EditCommand::kSelectAll); });
}

void QtTextBox::PasteSelection() {
  // The X11 primary selection, pasted at the caret that the press placed.
  if (locked_) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const std::u16string text = FromQString(clipboard->text(QClipboard::Selection));
  deselect();
  UserInsert(text);
}

namespace {

// A box that takes dropped files (its control handles on_files_dropped) takes files only: other
// drag data is ignored, as in a box whose drops are handled by hand.
void AnswerFileDrag(QDragMoveEvent* e) {
  if (e->mimeData()->hasUrls()) {
    e->acceptProposedAction();
  } else {
    e->ignore();
  }
}

}  // namespace

void QtTextBox::dragEnterEvent(QDragEnterEvent* e) {
  if (on_files_dropped) {
    AnswerFileDrag(e);
  } else if (max_length_ == 0) {
    QLineEdit::dragEnterEvent(e);
  } else {
    e->ignore();
  }
}

void QtTextBox::dragMoveEvent(QDragMoveEvent* e) {
  if (on_files_dropped) {
    AnswerFileDrag(e);
  } else {
    QLineEdit::dragMoveEvent(e);
  }
}

void QtTextBox::dropEvent(QDropEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    if (!on_files_dropped) {
      QLineEdit::dropEvent(e);
      return;
    }
    if (!e->mimeData()->hasUrls()) {
      e->ignore();
      return;
    }
    std::vector<std::u16string> files;
    const platform::PathMapping& paths = owner_.services().paths();
    for (const QUrl& url : e->mimeData()->urls()) {
      if (url.isLocalFile()) files.push_back(paths.ToWindowsName(url.toLocalFile().toStdString()));
    }
    e->acceptProposedAction();
    if (!files.empty()) on_files_dropped(files);
  });
}

}  // namespace dremal::qt
