#include "dremal/host/qt/qt_views.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QWindow>
#include <algorithm>

#include "dremal/host/qt/qt_accessibility.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/module/toolbox_pictures.h"

namespace dremal::qt {

namespace {

// A value other than kChecked and kGrayed shows as unchecked, so an unexpected number never leaves
// the box without a state.
Qt::CheckState CheckStateOf(int16_t value) {
  switch (value) {
    case kChecked:
      return Qt::Checked;
    case kGrayed:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

// Style 1 and numbers outside 0 to 5 draw a solid line; 0 draws nothing, although the widget keeps
// its place.
Qt::PenStyle PenStyleOf(int16_t border_style) {
  switch (border_style) {
    case 0:
      return Qt::NoPen;
    case 2:
      return Qt::DashLine;
    case 3:
      return Qt::DotLine;
    case 4:
      return Qt::DashDotLine;
    case 5:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

// The key events of a widget that shows an edit field of its own (an editable combo box's line
// edit) go through the widget that owns the field.
class KeysToOwner : public QObject {
 public:
  // The owner is also the QObject parent, so the filter lives exactly as long as the widget it
  // forwards to and nobody else needs to delete it.
  KeysToOwner(QObject* owner, QWidget* field) : QObject(owner), owner_(owner) {
    field->installEventFilter(this);
  }

 protected:
  // Returning true keeps the field from handling the key a second time. The event cannot bounce
  // back here, because QtView's key and input method handlers pass nothing on to the Qt class of a
  // widget that takes text.
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::InputMethod) return false;
    QCoreApplication::sendEvent(owner_, e);
    return true;
  }

 private:
  QObject* owner_;
};

// The key events of a combo box's open list go to the combo box first (QtComboBox::ListKey).
class ListKeysToCombo : public QObject {
 public:
  ListKeysToCombo(QtComboBox& combo, QWidget* list) : QObject(&combo), combo_(combo) {
    list->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
    return combo_.ListKey(*static_cast<QKeyEvent*>(e));
  }

 private:
  QtComboBox& combo_;
};

}  // namespace

// --- QtModelView -------------------------------------------------------------------------

template <class M>
QtModelView<M>::QtModelView(QtSite& owner, const WidgetSpec& spec)
    : M(spec), QtWidgetBase(owner, spec.name, spec.index) {}

template <class M>
QtModelView<M>::~QtModelView() {
  // The control that installed the handlers is going away; Qt may still report a focus change.
  this->on_lost_focus = nullptr;
  this->on_got_focus = nullptr;
}

template <class M>
HostServices& QtModelView<M>::services() {
  return owner_.services();
}

template <class M>
void QtModelView<M>::KeyDone(int16_t key_code, int16_t shift) {
  owner_.form().DialogKey(*this, key_code, shift);
}

template <class M>
bool QtModelView<M>::FormInDialog() const {
  return owner_.form().InDialog();
}

template <class M>
void QtModelView<M>::RaiseLostFocus() {
  owner_.host().DeliverLostFocus(this->on_lost_focus);
}

template <class M>
void QtModelView<M>::SetUpWidget(QWidget& w) const {
  w.setObjectName(ToQString(name_));
  w.setMouseTracking(true);
  if (!this->M::TakesFocus()) w.setFocusPolicy(Qt::NoFocus);
  w.setAttribute(Qt::WA_InputMethodEnabled, kTakesText);
}

template <class M>
void QtModelView<M>::OnKeyPress(QKeyEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    const KeyStroke k = TranslateKey(e->key(), e->modifiers(), e->text());
    if (k.modifier_only) {
      e->ignore();
      return;
    }
    e->accept();
    pressed_.insert(e->key());
    std::optional<char16_t> ch;
    if (!k.chars.empty()) ch = k.chars.front();
    this->KeyPressed(k.code, k.shift, ch);
  });
}

template <class M>
void QtModelView<M>::OnKeyRelease(QKeyEvent* e) {
  // An error raised by a handler ends at the host, not in Qt's event loop.
  owner_.host().Guard([&] {
    // An auto-repeated key is released once; a release whose press went elsewhere makes none.
    if (e->isAutoRepeat() || pressed_.erase(e->key()) == 0) {
      e->ignore();
      return;
    }
    const KeyStroke k = TranslateKey(e->key(), e->modifiers(), e->text());
    this->KeyReleased(k.code, k.shift);
  });
}

template <class M>
template <class Base>
void QtModelView<M>::OnFocusIn(QFocusEvent* e, Base&& base) {
  owner_.host().Guard([&] {
    base();
    if (NoteFocusIn(*e)) this->ReceiveGotFocus();
  });
}

template <class M>
template <class Base>
void QtModelView<M>::OnFocusOut(QFocusEvent* e, Base&& base) {
  owner_.host().Guard([&] {
    base();
    if (NoteFocusOut(*e)) RaiseLostFocus();
  });
}

template <class M>
template <class Base>
void QtModelView<M>::OnMouse(QWidget& w, QMouseEvent* e, Base&& base) {
  owner_.host().Guard([&] {
    // A handler may take the widget away: the Qt widget's own handling then does not run.
    QPointer<QWidget> alive(&w);
    int16_t shift = 0;
    float x = 0, y = 0;
    MouseArgs(*e, shift, x, y);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        this->UserMouse(WidgetModelBase::MouseAction::kDown, MouseButtonBits(e->button()), shift, x,
                        y);
        if (alive) base();
        break;
      case QEvent::MouseButtonRelease:
        // MouseUp comes before the click the release makes.
        this->UserMouse(WidgetModelBase::MouseAction::kUp, MouseButtonBits(e->button()), shift, x,
                        y);
        if (!alive) return;
        base();
        if (alive && ClickOnRelease() && e->button() == Qt::LeftButton &&
            w.rect().contains(e->position().toPoint())) {
          this->UserClick();
        }
        break;
      default:
        this->UserMouse(WidgetModelBase::MouseAction::kMove, MouseButtonBits(e->buttons()), shift,
                        x, y);
        if (alive) base();
        break;
    }
  });
}

template <class M>
void QtModelView<M>::OnDoubleClick() {
  // A double click makes DblClick only (the Qt widget's own handling would click again).
  owner_.host().Guard([&] { this->UserDblClick(); });
}

template <class M>
template <class Base>
void QtModelView<M>::OnInputMethod(QInputMethodEvent* e, Base&& base) {
  if constexpr (!kTakesText) {
    base();
  } else {
    owner_.host().Guard([&] {
      e->accept();
      for (const QChar ch : e->commitString()) {
        this->KeyPressed(kKeyIme, 0, ch.unicode());
        this->KeyReleased(kKeyIme, 0);
      }
    });
  }
}

template <class M>
template <class Base>
QVariant QtModelView<M>::OnInputMethodQuery(const QWidget& w, Qt::InputMethodQuery query,
                                            Base&& base) const {
  if (query == Qt::ImEnabled) return kTakesText && w.testAttribute(Qt::WA_InputMethodEnabled);
  return base();
}

// --- QtView ------------------------------------------------------------------------------

template <class Q, class M>
QtView<Q, M>::QtView(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : Q(parent), QtModelView<M>(owner, spec) {
  this->SetUpWidget(*this);
  this->Sit(parent);
}

template <class Q, class M>
QtView<Q, M>::~QtView() {
  // The Qt widget's own destruction may still signal a change of its current item.
  QObject::disconnect(this, nullptr, this, nullptr);
}

template <class Q, class M>
void QtView<Q, M>::MoveFocusHere() {
  if (!Q::hasFocus()) this->FocusByCode(*this);
}

template <class Q, class M>
void QtView<Q, M>::GeometryShown() {
  this->PlaceWidget(*this, this->left_, this->top_, this->width_, this->height_);
}

template <class Q, class M>
void QtView<Q, M>::focusInEvent(QFocusEvent* e) {
  this->OnFocusIn(e, [&] { Q::focusInEvent(e); });
}

template <class Q, class M>
void QtView<Q, M>::focusOutEvent(QFocusEvent* e) {
  this->OnFocusOut(e, [&] { Q::focusOutEvent(e); });
}

template <class Q, class M>
void QtView<Q, M>::mousePressEvent(QMouseEvent* e) {
  this->OnMouse(*this, e, [&] { Q::mousePressEvent(e); });
}

template <class Q, class M>
void QtView<Q, M>::mouseMoveEvent(QMouseEvent* e) {
  this->OnMouse(*this, e, [&] { Q::mouseMoveEvent(e); });
}

template <class Q, class M>
void QtView<Q, M>::mouseReleaseEvent(QMouseEvent* e) {
  this->OnMouse(*this, e, [&] { Q::mouseReleaseEvent(e); });
}

template <class Q, class M>
void QtView<Q, M>::inputMethodEvent(QInputMethodEvent* e) {
  this->OnInputMethod(e, [&] { Q::inputMethodEvent(e); });
}

template <class Q, class M>
QVariant QtView<Q, M>::inputMethodQuery(Qt::InputMethodQuery query) const {
  return this->OnInputMethodQuery(*this, query, [&] { return Q::inputMethodQuery(query); });
}

template <class Q, class M>
QtLookView<Q, M>::QtLookView(QtSite& owner, const WidgetSpec& spec, QWidget* parent,
                             QPalette::ColorRole back_role, QPalette::ColorRole fore_role,
                             Color default_back, Color default_fore)
    : QtView<Q, M>(owner, spec, parent),
      look_(*this, back_role, fore_role, default_back, default_fore, FaceOf(*owner.host().Font())) {
  // look_ starts with the face of the host's font as already shown, so a widget whose font has the
  // same face keeps inheriting its window's font.
  look_.ShowFont(this->font_);
}

// --- QtHeldView --------------------------------------------------------------------------

namespace {

// Tells a held view when the parent of the widget it is to make is shown.
class ParentShowWatch final : public QObject {
 public:
  ParentShowWatch(QWidget& parent, QtHeldEvents& view) : view_(view) {
    parent.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      // The view deletes this watch as it makes its widget: nothing of it is used after.
      QtHeldEvents& view = view_;
      view.ParentShown();
    }
    return false;
  }

 private:
  QtHeldEvents& view_;
};

}  // namespace

template <class Q, class M>
QtHeldView<Q, M>::QtHeldView(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtModelView<M>(owner, spec), parent_(parent) {
  this->Sit(parent);  // its place among the control's widgets, until it is made
}

template <class Q, class M>
void QtHeldView<Q, M>::Start() {
  MakeWhenSeen();
}

template <class Q, class M>
QtHeldView<Q, M>::~QtHeldView() {
  this->on_lost_focus = nullptr;
  this->on_got_focus = nullptr;
  parent_watch_.reset();
  if (widget_ != nullptr) {
    // The Qt widget's own destruction may still signal a change of its cursor.
    QObject::disconnect(widget_, nullptr, widget_, nullptr);
    delete widget_.data();
  }
}

template <class Q, class M>
void QtHeldView<Q, M>::MakeWhenSeen() {
  // On the window, the control is to be visible too.
  if (widget_ != nullptr || !this->visible_ || !this->owner_.ShowsOn(parent_)) {
    parent_watch_.reset();
    return;
  }
  if (parent_ == nullptr || parent_->isVisible()) {
    Make();
  } else if (parent_watch_ == nullptr && parent_ != &this->owner_.form().window()) {
    // The form tells the widgets on its window before it shows (QtSite::WindowShowing).
    parent_watch_ = std::make_unique<ParentShowWatch>(*parent_, *this);
  }
}

template <class Q, class M>
void QtHeldView<Q, M>::ParentShown() {
  MakeWhenSeen();
}

template <class Q, class M>
void QtHeldView<Q, M>::PlaceChanged() {
  if (widget_ != nullptr) return;
  // Only a widget on the control's container hears of it: the container may be a new surface.
  parent_ = &this->owner_.container();
  parent_watch_.reset();
  // A window about to show is as good as shown.
  if (parent_ == &this->owner_.form().window() && this->visible_ && this->owner_.ShowsOn(parent_)) {
    Make();
  } else {
    MakeWhenSeen();
  }
}

template <class Q, class M>
QtHeldWidget<Q>& QtHeldView<Q, M>::Make() {
  if (widget_ != nullptr) return *widget_;
  parent_watch_.reset();
  widget_ = new QtHeldWidget<Q>(*this, *this, parent_);
  QtHeldWidget<Q>& w = *widget_;
  this->SetUpWidget(w);
  this->PlaceWidget(w, this->left_, this->top_, this->width_, this->height_);
  w.setEnabled(this->enabled_);
  Made(w);
  // It joins the control's widgets (stacked and shown with them), then shows as the model does.
  this->Sit(parent_);
  this->ShowVisible(w, this->visible_);
  this->TakeTabPlace(w);
  // A window being shown names its widgets when it is; one shown already, the new one now.
  if (const QWindow* shown = w.window()->windowHandle(); shown != nullptr && shown->isVisible())
    NameForAccessibility(this->owner_);
  return w;
}

template <class Q, class M>
void QtHeldView<Q, M>::Made(QtHeldWidget<Q>&) {}

template <class Q, class M>
void QtHeldView<Q, M>::MoveFocusHere() {
  // The focus may go to a widget whose window is not shown yet (it has it when shown).
  QtHeldWidget<Q>& w = Make();
  if (!w.hasFocus()) this->FocusByCode(w);
}

template <class Q, class M>
void QtHeldView<Q, M>::GeometryShown() {
  if (widget_ != nullptr)
    this->PlaceWidget(*widget_, this->left_, this->top_, this->width_, this->height_);
}

template <class Q, class M>
void QtHeldView<Q, M>::VisibleShown() {
  if (widget_ == nullptr) {
    MakeWhenSeen();
  } else {
    this->ShowVisible(*widget_, this->visible_);
  }
}

template <class Q, class M>
void QtHeldView<Q, M>::EnabledShown() {
  if (widget_ != nullptr) widget_->setEnabled(this->enabled_);
}

template <class Q, class M>
void QtHeldView<Q, M>::HeldFocusIn(QFocusEvent* e) {
  this->OnFocusIn(e, [&] { widget_->QtFocusIn(e); });
}

template <class Q, class M>
void QtHeldView<Q, M>::HeldFocusOut(QFocusEvent* e) {
  this->OnFocusOut(e, [&] { widget_->QtFocusOut(e); });
}

template <class Q, class M>
void QtHeldView<Q, M>::HeldMouse(QMouseEvent* e) {
  QtHeldWidget<Q>* w = widget_;
  this->OnMouse(*w, e, [&] { w->QtMouse(e); });
}

template <class Q, class M>
void QtHeldView<Q, M>::HeldInputMethod(QInputMethodEvent* e) {
  this->OnInputMethod(e, [&] { widget_->QtInputMethod(e); });
}

template <class Q, class M>
QVariant QtHeldView<Q, M>::HeldInputMethodQuery(Qt::InputMethodQuery query) const {
  return this->OnInputMethodQuery(*widget_, query,
                                  [&] { return widget_->QtInputMethodQuery(query); });
}

template <class Q, class M>
QtHeldLookView<Q, M>::QtHeldLookView(QtSite& owner, const WidgetSpec& spec, QWidget* parent,
                                     QPalette::ColorRole back_role, QPalette::ColorRole fore_role,
                                     Color default_back, Color default_fore)
    : QtHeldView<Q, M>(owner, spec, parent),
      back_role_(back_role),
      fore_role_(fore_role),
      default_back_(default_back),
      default_fore_(default_fore) {}

template <class Q, class M>
void QtHeldLookView<Q, M>::Made(QtHeldWidget<Q>& w) {
  QtHeldView<Q, M>::Made(w);
  look_.emplace(w, back_role_, fore_role_, default_back_, default_fore_,
                FaceOf(*this->owner_.host().Font()));
  look_->ShowColors(this->back_color_, this->fore_color_);
  look_->ShowFont(this->font_);
}

template <class Q, class M>
void QtHeldLookView<Q, M>::ColorsShown() {
  if (look_) look_->ShowColors(this->back_color_, this->fore_color_);
}

template <class Q, class M>
void QtHeldLookView<Q, M>::FontShown() {
  if (look_) look_->ShowFont(this->font_);
}

// --- QtCheckBox, QtOptionButton ----------------------------------------------------------

QtCheckBox::QtCheckBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtLookView(owner, spec, parent, QPalette::Window, QPalette::WindowText, kColorButtonFace,
                 kColorButtonText) {
  // Makes the partial state available for kGrayed. Clicks do not cycle through the three states,
  // because nextCheckState is overridden.
  setTristate(true);
}

void QtCheckBox::nextCheckState() {
  // The click of the mouse: the model decides the new state.
  owner_.host().Guard([this] { UserClick(); });
}

// setCheckState does not go through nextCheckState, so showing a value is never taken for a click.
void QtCheckBox::ValueShown() {
  Showing([this] { setCheckState(CheckStateOf(Value())); });
}

void QtCheckBox::AlignmentShown() {
  // A right-to-left layout moves the box to the right of its caption.
  setLayoutDirection(Alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

QtOptionButton::QtOptionButton(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtLookView(owner, spec, parent, QPalette::Window, QPalette::WindowText, kColorButtonFace,
                 kColorButtonText) {
  // The model's option group decides which buttons clear and which is the Tab stop.
  setAutoExclusive(false);
  OptionButtonModel::group()->TellTabStop(this);
}

void QtOptionButton::nextCheckState() {
  owner_.host().Guard([this] { UserClick(); });
}

void QtOptionButton::ValueShown() {
  Showing([this] { setChecked(Value()); });
  // Screen readers hear of the new state (qt_accessibility.h).
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

void QtOptionButton::AlignmentShown() {
  setLayoutDirection(Alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

// --- QtListView -------------------------------------------------------------------------

namespace {

// These overloads hide the differences between the two Qt classes, so QtListView can be written
// once for both.
void RemoveRow(QComboBox& c, int row) { c.removeItem(row); }
// takeItem hands the item over to the caller, so it must be deleted here.
void RemoveRow(QListWidget& l, int row) { delete l.takeItem(row); }
void SetRowText(QComboBox& c, int row, const QString& t) { c.setItemText(row, t); }
void SetRowText(QListWidget& l, int row, const QString& t) { l.item(row)->setText(t); }

}  // namespace

// The model must already hold the new item, since its text is read back from List(index). Qt may
// move its own current row when rows change, for example by selecting the first item put into an
// empty combo box, so the model's selection is shown again afterwards.
template <class Q, class M>
void QtListView<Q, M>::ItemInsertedShown(int16_t index) {
  this->Showing([&] { Q::insertItem(index, ToQString(this->List(index))); });
  this->SelectionShown();
}

template <class Q, class M>
void QtListView<Q, M>::ItemRemovedShown(int16_t index) {
  // Removing the current row makes a QListWidget choose another and signal it; without Showing()
  // that would reach the model as a user's pick.
  this->Showing([&] { RemoveRow(*this, index); });
  this->SelectionShown();
}

template <class Q, class M>
void QtListView<Q, M>::ItemTextShown(int16_t index) {
  this->Showing([&] { SetRowText(*this, index, ToQString(this->List(index))); });
  // Changing the current item's text also rewrites an editable combo box's field, so the model's
  // text and caret are put back.
  this->SelectionShown();
}

template <class Q, class M>
void QtListView<Q, M>::ItemsClearedShown() {
  this->Showing([&] { Q::clear(); });
  this->SelectionShown();
}

template <class Q, class M>
void QtListView<Q, M>::ItemsAddedShown(int16_t first) {
  this->Showing([&] {
    // The rows from `first` on are shown again, all at once.
    for (int row = Q::count() - 1; row >= first; --row) RemoveRow(*this, row);
    QStringList rows;
    rows.reserve(this->ListCount() - first);
    for (int16_t i = first; i < this->ListCount(); ++i) rows.append(ToQString(this->List(i)));
    Q::addItems(rows);
  });
  this->SelectionShown();
}

// --- QtComboBox --------------------------------------------------------------------------

QtComboBox::QtComboBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtListView(owner, spec, parent, QPalette::Base, QPalette::Text, kColorWindowBackground,
                 kColorWindowText) {
  setEditable(editable());
  if (QLineEdit* field = lineEdit()) {
    // The field shows the model's text; the user's keys go through the model.
    new KeysToOwner(this, field);
    field->setReadOnly(true);
  }
  QObject::connect(this, &QComboBox::activated, this, [this](int index) {
    if (!showing()) owner_.host().Guard([&] { UserPick(static_cast<int16_t>(index)); });
  });
}

bool QtComboBox::ListKey(const QKeyEvent& e) {
  bool kept = false;
  owner_.host().Guard([&] {
    const KeyStroke k = TranslateKey(e.key(), e.modifiers(), e.text());
    if (k.modifier_only) return;
    if (e.type() == QEvent::KeyPress) {
      std::optional<char16_t> ch;
      if (!k.chars.empty()) ch = k.chars.front();
      if (!e.isAutoRepeat()) list_pressed_.insert(e.key());
      kept = !KeyEventsPressed(k.code, k.shift, ch);
      // The keys that open the list close it (Qt's list closes for F4 and Alt+Down itself).
      if (!kept && OpensList(k.code, k.shift)) {
        hidePopup();
        kept = true;
      }
    } else if (!e.isAutoRepeat()) {
      if (pressed_.erase(e.key()) > 0) {
        KeyReleased(k.code, k.shift);  // the key that opened the list
      } else if (list_pressed_.erase(e.key()) > 0) {
        KeyEventsReleased(k.code, k.shift);
      }
    }
  });
  return kept;
}

void QtComboBox::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat() || list_pressed_.count(e->key()) == 0) {
    QtListView::keyReleaseEvent(e);
    return;
  }
  // A key pressed in the list that closed it (Escape, Enter) is released here.
  list_pressed_.erase(e->key());
  owner_.host().Guard([&] {
    const KeyStroke k = TranslateKey(e->key(), e->modifiers(), e->text());
    KeyEventsReleased(k.code, k.shift);
  });
}

QtComboBox::~QtComboBox() {
  // The list goes with the combo box; its scrolling is nobody's to report any more.
  if (popup_scroll_reported_)
    QObject::disconnect(view()->verticalScrollBar(), nullptr, this, nullptr);
}

void QtComboBox::showPopup() {
  // Qt makes the open list (a window of its own, about ten widgets) the first time it is asked
  // for it: only when the list first opens, not for every drop-down created. Its scrolling and
  // the keys pressed in it are reported from then on.
  if (!popup_scroll_reported_) {
    popup_scroll_reported_ = true;
    new ListKeysToCombo(*this, view());
    QObject::connect(view()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
      if (!showing() && on_scroll) owner_.host().Guard(on_scroll);
    });
  }
  QtListView::showPopup();
}

void QtComboBox::SetLocked(bool v) {
  if (v == Locked()) return;
  ComboBoxModel::SetLocked(v);
  QAccessible::State changed;
  changed.readOnly = true;
  changed.editable = true;
  for (QObject* shown : {static_cast<QObject*>(this), static_cast<QObject*>(lineEdit())}) {
    if (shown == nullptr) continue;
    QAccessibleStateChangeEvent event(shown, changed);
    QAccessible::updateAccessibility(&event);
  }
}

// The order matters: setCurrentIndex fills the field with the item's text, setText then replaces
// it with the model's, and since setText resets the caret and selection, those come last. A
// ListIndex of -1 leaves no item current.
void QtComboBox::SelectionShown() {
  Showing([this] {
    setCurrentIndex(ListIndex());
    if (QLineEdit* field = lineEdit()) {
      field->setText(ToQString(Text()));
      if (SelLength() > 0) {
        field->setSelection(SelStart(), SelLength());
      } else {
        field->setCursorPosition(SelStart());
      }
    }
  });
}

void QtComboBox::TextShown() { SelectionShown(); }

void QtComboBox::wheelEvent(QWheelEvent* e) {
  // The wheel does not pick: only the user's picks and keys go through the model.
  e->ignore();
}

// --- QtListBox ---------------------------------------------------------------------------

QtListBox::QtListBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtListView(owner, spec, parent, QPalette::Base, QPalette::Text, kColorWindowBackground,
                 kColorWindowText) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The model's order is the list's: Qt sorts nothing.
  setSortingEnabled(false);
  QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing()) owner_.host().Guard([&] { UserPick(static_cast<int16_t>(row)); });
  });
}

void QtListBox::SelectionShown() {
  Showing([this] {
    if (currentRow() != ListIndex()) setCurrentRow(ListIndex());
    if (ListIndex() < 0 && !selectedItems().isEmpty()) clearSelection();
    // Scrolling lays out every item: only for a new first item, not after each item added.
    if (TopIndex() == shown_top_) return;
    if (QListWidgetItem* top = item(TopIndex())) {
      scrollToItem(top, QAbstractItemView::PositionAtTop);
      shown_top_ = TopIndex();
    }
  });
}

void QtListBox::focusInEvent(QFocusEvent* e) {
  Showing([&] { QtListView::focusInEvent(e); });
  SelectionShown();
}

void QtListBox::ExtentShown() {
  // The list scrolls across, pixel by pixel, by as much as its extent is wider than the list.
  const auto range_now = [this] { return std::max(0, HorizontalExtent() - viewport()->width()); };
  const Qt::ScrollBarPolicy policy =
      range_now() > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  // A new policy lays the list out again, which may take a vertical scroll bar's width off it.
  if (horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
  const int range = range_now();
  QScrollBar* bar = horizontalScrollBar();
  if (bar->minimum() != 0 || bar->maximum() != range) bar->setRange(0, range);
  bar->setPageStep(viewport()->width());
}

void QtListBox::updateGeometries() {
  QListWidget::updateGeometries();
  ExtentShown();
}

bool QtListBox::viewportEvent(QEvent* e) {
  const bool handled = QListWidget::viewportEvent(e);
  if (e->type() == QEvent::Resize) ExtentShown();
  return handled;
}

// --- QtFrame, QtLine, QtCommandButton, QtLabel ---------------------------------------------

QtFrame::QtFrame(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtLookView(owner, spec, parent, QPalette::Window, QPalette::WindowText, kColorButtonFace,
                 kColorButtonText) {}

void QtFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics metrics = fontMetrics();
  const int line_top = metrics.height() / 2;
  if (BorderStyle() != 0) {
    // An etched line: the palette's dark shade with its light shade beside it.
    qDrawShadeRect(&p, rect().adjusted(0, line_top, 0, 0), palette(), /*sunken=*/true);
  }
  const QString caption = ToQString(Caption());
  if (caption.isEmpty()) return;
  // The caption covers the line, with a little of the background on either side.
  const int indent = metrics.averageCharWidth();
  const int pad = std::max(1, metrics.averageCharWidth() / 3);
  const QRect text(indent, 0, metrics.horizontalAdvance(caption), metrics.height());
  p.fillRect(text.adjusted(-pad, 0, pad, 0), palette().brush(backgroundRole()));
  style()->drawItemText(&p, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                        palette(), isEnabled(), caption, foregroundRole());
}

QtLine::QtLine(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtView(owner, spec, parent) {
  // The widget covers the whole rectangle around a slanting line; this lets clicks there reach
  // whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QtLine::LineShown() {
  // The widget covers the rectangle between the points, widened by the line's width.
  const QtHost& host = owner_.host();
  const int pad = BorderWidth();
  const int x = std::min(ToPixelsX(host, X1()), ToPixelsX(host, X2())) - pad;
  const int y = std::min(ToPixelsY(host, Y1()), ToPixelsY(host, Y2())) - pad;
  const int r = std::max(ToPixelsX(host, X1()), ToPixelsX(host, X2())) + pad;
  const int b = std::max(ToPixelsY(host, Y1()), ToPixelsY(host, Y2())) + pad;
  setGeometry(QRect(x, y, r - x + 1, b - y + 1).translated(owner_.OffsetOn(parentWidget())));
  ClipToControl(*this);
  update();
}

void QtLine::paintEvent(QPaintEvent*) {
  const QtHost& host = owner_.host();
  QPainter p(this);
  p.setPen(QPen(ToQColor(BorderColor(), palette()), BorderWidth(), PenStyleOf(BorderStyle())));
  const QPoint origin = geometry().topLeft();
  p.drawLine(QPoint(ToPixelsX(host, X1()), ToPixelsY(host, Y1())) - origin,
             QPoint(ToPixelsX(host, X2()), ToPixelsY(host, Y2())) - origin);
}

QtCommandButton::QtCommandButton(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtLookView(owner, spec, parent, QPalette::Button, QPalette::ButtonText, kColorButtonFace,
                 kColorButtonText) {
  setAutoDefault(false);
  QObject::connect(this, &QPushButton::clicked, this,
                   [this] { owner_.host().Guard([this] { UserClick(); }); });
}

QtImage::QtImage(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtView(owner, spec, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QtImage::PictureShown() {
  QPixmap picture;
  if (const auto bmp = ToolboxPicture(Picture())) {
    picture.loadFromData(bmp->data(), static_cast<uint>(bmp->size()), "BMP");
  }
  Showing([&] { setPixmap(picture); });
}

QtLabel::QtLabel(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtLookView(owner, spec, parent, QPalette::Window, QPalette::WindowText, kColorButtonFace,
                 kColorButtonText) {
  // Otherwise QLabel guesses the format, and a caption containing something like <b> could be
  // shown as markup.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  CaptionShown();
}

void QtLabel::CaptionShown() {
  setText(ToQString(Caption()));
  // Only the horizontal part of the flags is kept, as the text always starts at the top.
  setAlignment((AlignmentFlags(Alignment()) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

// --- QtMultiLineTextBox ------------------------------------------------------------------

QtMultiLineTextBox::QtMultiLineTextBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent)
    : QtHeldLookView(owner, spec, parent, QPalette::Base, QPalette::Text, kColorWindowBackground,
                     kColorWindowText) {}

void QtMultiLineTextBox::Made(QtHeldWidget<QPlainTextEdit>& w) {
  QtHeldLookView::Made(w);
  const int32_t bars = ScrollBars();
  const bool horizontal = bars == kScrollHorizontal || bars == kScrollBoth;
  const bool vertical = bars == kScrollVertical || bars == kScrollBoth;
  w.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  w.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  w.setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  // The model edits the text; the user's mouse still places the caret and selects.
  w.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  IMEModeShown();
  // The model's text and selection, then the user's moves of the caret.
  stale_ = false;
  if (!Text().empty()) {
    ShowText();
    ShowSelection();
  }
  QObject::connect(&w, &QPlainTextEdit::cursorPositionChanged, &w, [this] {
    if (!showing()) TakeSelection();
  });
  QObject::connect(&w, &QPlainTextEdit::selectionChanged, &w, [this] {
    if (!showing()) TakeSelection();
  });
}

// Subtracts the carriage returns that precede the position. In "ab\r\ncd" the "c" is at 4 in the
// model and at 3 in the widget. The position must not be negative; one past the end is clamped for
// the counting only.
int QtMultiLineTextBox::ToShown(int32_t position) const {
  const std::u16string& t = Text();
  const auto end = t.begin() + std::min<size_t>(static_cast<size_t>(position), t.size());
  return position - static_cast<int>(std::count(t.begin(), end, u'\r'));
}

// Walks the model's text until enough characters other than "\r" have passed. In "ab\r\ncd", 3
// gives 4. A position past the end stops at the text's length.
int32_t QtMultiLineTextBox::FromShown(int position) const {
  const std::u16string& t = Text();
  int32_t at = 0;
  for (int shown = 0; shown < position && at < static_cast<int32_t>(t.size()); ++at) {
    if (t[static_cast<size_t>(at)] != u'\r') ++shown;
  }
  // A position between "\r" and "\n" is before the "\r".
  return at;
}

void QtMultiLineTextBox::IMEModeShown() {
  // 3: the input method is disabled for the box.
  constexpr int32_t kIMEModeDisable = 3;
  if (widget() != nullptr)
    widget()->setAttribute(Qt::WA_InputMethodEnabled, IMEMode() != kIMEModeDisable);
}

void QtMultiLineTextBox::TextShown() {
  if (!Seen()) {
    stale_ = true;
    return;
  }
  ShowText();
}

void QtMultiLineTextBox::SelectionShown() {
  if (!Seen()) {
    stale_ = true;
    return;
  }
  ShowSelection();
}

void QtMultiLineTextBox::VisibleShown() {
  // A box made now (Made) shows the model's text itself.
  if (Seen() && stale_) {
    stale_ = false;
    ShowText();
    ShowSelection();
  }
  QtHeldLookView::VisibleShown();
}

void QtMultiLineTextBox::ShowText() {
  Showing([this] {
    QString shown = ToQString(Text());
    shown.remove(QLatin1Char('\r'));
    widget()->setPlainText(shown);
  });
}

void QtMultiLineTextBox::ShowSelection() {
  Showing([this] {
    QPlainTextEdit& w = *widget();
    QTextCursor c(w.document());
    c.setPosition(ToShown(SelStart()));
    c.setPosition(ToShown(SelStart() + SelLength()), QTextCursor::KeepAnchor);
    w.setTextCursor(c);
  });
}

void QtMultiLineTextBox::PageMoved(int direction, bool extend) {
  // The QPlainTextEdit's own paging; its cursor's move comes back through TakeSelection. A key
  // reaches the box through its widget, which is made.
  QKeyEvent page(QEvent::KeyPress, direction < 0 ? Qt::Key_PageUp : Qt::Key_PageDown,
                 extend ? Qt::ShiftModifier : Qt::NoModifier);
  if (widget() != nullptr) widget()->QtKeyPress(&page);
}

void QtMultiLineTextBox::TakeSelection() {
  const QTextCursor c = widget()->textCursor();
  const int32_t start = FromShown(c.selectionStart());
  const int32_t end = FromShown(c.selectionEnd());
  owner_.host().Guard([&] { UserSelect(start, end - start); });
}

// --- QtWidgetFactory ---------------------------------------------------------------------

namespace {

// The QWidget a new widget sits on: its frame's, the control's surface, or the form window.
QWidget* ParentOf(QtSite& site, const WidgetSpec& spec) {
  if (auto* frame = dynamic_cast<QWidget*>(spec.container)) return frame;
  return &site.container();
}

}  // namespace

template <class M>
std::unique_ptr<Widget> QtMaker::Make(QtSite& site, const WidgetSpec& spec) {
  if constexpr (std::is_same_v<M, TextBoxModel>) {
    if (!spec.text_box.multi_line) {
      auto box = std::make_unique<QtTextBox>(site, spec.name, ParentOf(site, spec));
      box->SetFont(spec.font);
      return box;
    }
  }
  using View = typename ViewOf<M>::type;
  auto view = std::make_unique<View>(site, spec, ParentOf(site, spec));
  if constexpr (std::is_base_of_v<QtHeldEvents, View>) view->Start();
  return view;
}

// Make is defined in this source file, so a model the factory creates needs its instantiation
// here, or linking fails.
template std::unique_ptr<Widget> QtMaker::Make<TextBoxModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<ImageModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<LabelModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<CheckBoxModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<OptionButtonModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<ComboBoxModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<ListBoxModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<FrameModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<LineModel>(QtSite&, const WidgetSpec&);
template std::unique_ptr<Widget> QtMaker::Make<CommandButtonModel>(QtSite&, const WidgetSpec&);

}  // namespace dremal::qt
