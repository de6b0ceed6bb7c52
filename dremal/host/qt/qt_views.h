// The Qt host's views over the shared widget models (dremal/host/widget_models): a check box
// on a QCheckBox, an option button on a QRadioButton, a combo box on a QComboBox (editable for
// the drop-down combo style), a list box on a QListWidget, a frame on a QGroupBox, a line drawn
// on a QWidget of its own, a command button on a QPushButton, a label and an image on QLabels,
// a multi-line text box on a QPlainTextEdit with fixed scroll bars, made when the box is first
// shown (QtHeldView: a view that holds its Qt widget instead of being it). The model keeps the
// state and decides what the user's input does; the view shows the model and hands it the
// user's keys, clicks and picks, so both hosts raise the same events in the same order. The Qt
// widget's own keyboard handling is not used (Tab still moves the focus): each key goes
// through the model as KeyDown, KeyPress, the widget's handling, and KeyUp on the release.
//
//   QtWidgetFactory factory(site);                  // what a Qt site's widgets() returns
//   auto list = factory.CreateListBox(u"lstLeft", /*sorted=*/true);
//   list->AddItem(u"b"); list->AddItem(u"A");       // "A", "b": the model's collation
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>

#include "dremal/host/qt/qt_widgets.h"
#include "dremal/host/widget_models/check_box_model.h"
#include "dremal/host/widget_models/combo_box_model.h"
#include "dremal/host/widget_models/list_box_model.h"
#include "dremal/host/widget_models/option_button_model.h"
#include "dremal/host/widget_models/simple_models.h"
#include "dremal/host/widget_models/text_box_model.h"
#include "dremal/host/widget_models/widget_factory_base.h"

namespace dremal::qt {

class QtSite;

// What every view of the model M does, whether the view is its Qt widget (QtView) or holds one
// it makes when the model is first shown (QtHeldView): the host's services, the focus, and the
// user's keys, mouse and input method as they reach the Qt widget that shows the model.
template <class M>
class QtModelView : public M, public QtWidgetBase {
 public:
  QtModelView(QtSite& owner, const WidgetSpec& spec);
  ~QtModelView() override;
  void RaiseLostFocus() override;
  bool WidgetVisible() const override { return this->visible_; }

 protected:
  HostServices& services() override;
  void KeyDone(int16_t key_code, int16_t shift) override;
  bool FormInDialog() const override;

  static constexpr bool kTakesText =
      std::is_base_of_v<TextBoxModel, M> || std::is_base_of_v<ComboBoxModel, M>;
  // Gives `w`, the Qt widget that shows the model, the view's name, mouse tracking, focus policy
  // and input method.
  void SetUpWidget(QWidget& w) const;

  // The events of `w`, the Qt widget that shows the model; `base` is the Qt widget's own handling.
  void OnKeyPress(QKeyEvent* e);
  void OnKeyRelease(QKeyEvent* e);
  template <class Base>
  void OnFocusIn(QFocusEvent* e, Base&& base);
  template <class Base>
  void OnFocusOut(QFocusEvent* e, Base&& base);
  template <class Base>
  void OnMouse(QWidget& w, QMouseEvent* e, Base&& base);
  void OnDoubleClick();
  // What an input method commits is typed, one character at a time (KeyCode 229), into the
  // widgets that take text.
  template <class Base>
  void OnInputMethod(QInputMethodEvent* e, Base&& base);
  template <class Base>
  QVariant OnInputMethodQuery(const QWidget& w, Qt::InputMethodQuery query, Base&& base) const;

  // Whether a left click on the widget is its Click (a widget that does nothing else with it:
  // a frame, a label, an image); buttons and lists raise Click from what the click does.
  virtual bool ClickOnRelease() const { return false; }

  // Runs `show` while the view changes its Qt widget, whose signals are then not the user's.
  template <class F>
  void Showing(F&& show) {
    const bool was = showing_;
    showing_ = true;
    show();
    showing_ = was;
  }
  bool showing() const { return showing_; }

  // The keys whose press went through the model and that are not released yet.
  std::set<int> pressed_;

 private:
  bool showing_ = false;
};

// A Qt widget class Q showing the model M: geometry, visibility, enabled state, the focus, the
// user's keys and mouse.
template <class Q, class M>
class QtView : public Q, public QtModelView<M> {
 public:
  QtView(QtSite& owner, const WidgetSpec& spec, QWidget* parent);
  ~QtView() override;
  QWidget* ShownWidget() const override { return const_cast<QtView*>(this); }

 protected:
  void MoveFocusHere() override;
  void GeometryShown() override;
  void VisibleShown() override { this->ShowVisible(*this, this->visible_); }
  void EnabledShown() override { Q::setEnabled(this->enabled_); }

  void keyPressEvent(QKeyEvent* e) override { this->OnKeyPress(e); }
  void keyReleaseEvent(QKeyEvent* e) override { this->OnKeyRelease(e); }
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override { this->OnDoubleClick(); }
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

// A view whose model shows text: it also shows the model's colours and font.
template <class Q, class M>
class QtLookView : public QtView<Q, M> {
 public:
  QtLookView(QtSite& owner, const WidgetSpec& spec, QWidget* parent, QPalette::ColorRole back_role,
             QPalette::ColorRole fore_role, Color default_back, Color default_fore);

 protected:
  void ColorsShown() override { look_.ShowColors(this->back_color_, this->fore_color_); }
  void FontShown() override { look_.ShowFont(this->font_); }

 private:
  QtLook look_;
};

// What a held view does with the events of the Qt widget it made (QtHeldWidget hands them on).
class QtHeldEvents {
 public:
  virtual void HeldKeyPress(QKeyEvent* e) = 0;
  virtual void HeldKeyRelease(QKeyEvent* e) = 0;
  virtual void HeldFocusIn(QFocusEvent* e) = 0;
  virtual void HeldFocusOut(QFocusEvent* e) = 0;
  virtual void HeldMouse(QMouseEvent* e) = 0;
  virtual void HeldDoubleClick() = 0;
  virtual void HeldInputMethod(QInputMethodEvent* e) = 0;
  virtual QVariant HeldInputMethodQuery(Qt::InputMethodQuery query) const = 0;
  // The Qt widget's parent was shown (the view makes its widget if the model is visible).
  virtual void ParentShown() = 0;

 protected:
  ~QtHeldEvents() = default;
};

// The Qt widget of class Q that a held view made: its events go to the view, which runs Q's own
// handling through the Qt...() members.
template <class Q>
class QtHeldWidget final : public Q, public QtHeldWidgetBase {
 public:
  QtHeldWidget(QtWidgetBase& view, QtHeldEvents& events, QWidget* parent)
      : Q(parent), QtHeldWidgetBase(view), events_(events) {}

  void QtKeyPress(QKeyEvent* e) { Q::keyPressEvent(e); }
  void QtFocusIn(QFocusEvent* e) { Q::focusInEvent(e); }
  void QtFocusOut(QFocusEvent* e) { Q::focusOutEvent(e); }
  void QtMouse(QMouseEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        Q::mousePressEvent(e);
        break;
      case QEvent::MouseButtonRelease:
        Q::mouseReleaseEvent(e);
        break;
      default:
        Q::mouseMoveEvent(e);
        break;
    }
  }
  void QtInputMethod(QInputMethodEvent* e) { Q::inputMethodEvent(e); }
  QVariant QtInputMethodQuery(Qt::InputMethodQuery query) const {
    return Q::inputMethodQuery(query);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override { events_.HeldKeyPress(e); }
  void keyReleaseEvent(QKeyEvent* e) override { events_.HeldKeyRelease(e); }
  void focusInEvent(QFocusEvent* e) override { events_.HeldFocusIn(e); }
  void focusOutEvent(QFocusEvent* e) override { events_.HeldFocusOut(e); }
  void mousePressEvent(QMouseEvent* e) override { events_.HeldMouse(e); }
  void mouseMoveEvent(QMouseEvent* e) override { events_.HeldMouse(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { events_.HeldMouse(e); }
  void mouseDoubleClickEvent(QMouseEvent*) override { events_.HeldDoubleClick(); }
  void inputMethodEvent(QInputMethodEvent* e) override { events_.HeldInputMethod(e); }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    return events_.HeldInputMethodQuery(query);
  }

 private:
  QtHeldEvents& events_;
};

// A view of the model M that holds its Qt widget, of class Q, instead of being it, and makes it
// only when the model is to be seen: the model is visible and so is the parent (at once, or when
// the parent is shown), or the focus is to go to it. Until then the model keeps all the state;
// once made, the widget is kept (hidden with the model) and shows the model's state from then on.
// Like every widget of the control it sits on the control's container (QtSite::TakeWidget), or
// in a frame, once it is made; a widget made late takes its place in the Tab order after the
// widgets made before it.
template <class Q, class M>
class QtHeldView : public QtModelView<M>, public QtHeldEvents {
 public:
  QtHeldView(QtSite& owner, const WidgetSpec& spec, QWidget* parent);
  ~QtHeldView() override;
  // Makes the widget if it is to be seen already, or waits for that; once, after construction
  // (QtMaker does it).
  void Start();

  QWidget* ShownWidget() const override { return widget_.data(); }
  // The Qt widget; nullptr until it is made.
  QtHeldWidget<Q>* widget() const { return widget_.data(); }

 protected:
  // Makes the Qt widget now unless it is made.
  QtHeldWidget<Q>& Make();
  // Sets up the widget just made and shows the model's state in it (a view that overrides it
  // calls its base's first); once for each view.
  virtual void Made(QtHeldWidget<Q>& w);

  void MoveFocusHere() override;
  void GeometryShown() override;
  void VisibleShown() override;
  void EnabledShown() override;

  void HeldKeyPress(QKeyEvent* e) override { this->OnKeyPress(e); }
  void HeldKeyRelease(QKeyEvent* e) override { this->OnKeyRelease(e); }
  void HeldFocusIn(QFocusEvent* e) override;
  void HeldFocusOut(QFocusEvent* e) override;
  void HeldMouse(QMouseEvent* e) override;
  void HeldDoubleClick() override { this->OnDoubleClick(); }
  void HeldInputMethod(QInputMethodEvent* e) override;
  QVariant HeldInputMethodQuery(Qt::InputMethodQuery query) const override;
  void ParentShown() override;
  void PlaceChanged() override;

 private:
  // Makes the widget if it is to be seen now, or watches the parent for its show.
  void MakeWhenSeen();

  QWidget* parent_;
  QPointer<QtHeldWidget<Q>> widget_;
  std::unique_ptr<QObject> parent_watch_;  // while visible, on a frame or surface not shown
};

// A held view whose model shows text: its widget also shows the model's colours and font.
template <class Q, class M>
class QtHeldLookView : public QtHeldView<Q, M> {
 public:
  QtHeldLookView(QtSite& owner, const WidgetSpec& spec, QWidget* parent,
                 QPalette::ColorRole back_role, QPalette::ColorRole fore_role, Color default_back,
                 Color default_fore);

 protected:
  void Made(QtHeldWidget<Q>& w) override;
  void ColorsShown() override;
  void FontShown() override;

 private:
  QPalette::ColorRole back_role_, fore_role_;
  Color default_back_, default_fore_;
  std::optional<QtLook> look_;  // with the widget
};

class QtCheckBox final : public QtLookView<QCheckBox, CheckBoxModel> {
 public:
  QtCheckBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void nextCheckState() override;
  void CaptionShown() override { setText(ToQString(Caption())); }
  void ValueShown() override;
  void AlignmentShown() override;
};

class QtOptionButton final : public QtLookView<QRadioButton, OptionButtonModel> {
 public:
  QtOptionButton(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void nextCheckState() override;
  void CaptionShown() override { setText(ToQString(Caption())); }
  void ValueShown() override;
  void AlignmentShown() override;
  // Only the group's Tab stop takes the focus by Tab; a click still focuses any button.
  void TabStopShown(bool is_tab_stop) override {
    setFocusPolicy(is_tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
};

// A view of a list model on Q (a QComboBox or a QListWidget): the items as the model changes
// them, one at a time.
template <class Q, class M>
class QtListView : public QtLookView<Q, M> {
 public:
  using QtLookView<Q, M>::QtLookView;

 protected:
  void ItemInsertedShown(int16_t index) override;
  void ItemRemovedShown(int16_t index) override;
  void ItemTextShown(int16_t index) override;
  void ItemsClearedShown() override;
  void ItemsAddedShown(int16_t first) override;
};

// A combo box. F4, Alt+Down and Alt+Up open its list as QComboBox does (ListOpened). While the
// list is open Qt's list takes the keys: Up, Down, Page Up, Page Down, Home and End move its
// highlight, Enter (or Return) takes the highlighted item (the user's pick), Escape, F4,
// Alt+Down and Alt+Up close it without a change; each key the list's view receives raises KeyDown,
// KeyPress (for a character) and KeyUp on the combo box, never the form's default or cancel button,
// and a KeyDown or KeyPress handler that sets its key to 0 keeps the key from the list. Qt's list
// takes Enter, Return, F4 and Alt+Down before its view sees the key (as a shortcut): the pick's
// Click comes first, then the key's events, which can no longer keep it from the list.
class QtComboBox final : public QtListView<QComboBox, ComboBoxModel> {
 public:
  QtComboBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent);
  ~QtComboBox() override;
  void showPopup() override;
  // Screen readers hear that the box and its edit field became read-only or editable.
  void SetLocked(bool v) override;

  // A key that the open list's view received; true when a handler kept it from the list.
  bool ListKey(const QKeyEvent& e);

 protected:
  void SelectionShown() override;
  void TextShown() override;
  void ListOpened() override { showPopup(); }
  void wheelEvent(QWheelEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  // Keys pressed in the open list and not released yet (the release may come after it closed).
  std::set<int> list_pressed_;
  bool popup_scroll_reported_ = false;  // the open list was made and its scrolling is reported
};

// A list box. Its horizontal scroll range follows the model's extent, in pixels, as far as the
// list is narrower than the extent: no horizontal scroll bar for an extent of 0 or one the list
// is as wide as.
class QtListBox final : public QtListView<QListWidget, ListBoxModel> {
 public:
  QtListBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void SelectionShown() override;
  void ExtentShown() override;
  // Qt lays out the scroll bars again (the items or the size changed), or the viewport's width
  // changed (a vertical scroll bar came or went): the range stays the extent's.
  void updateGeometries() override;
  bool viewportEvent(QEvent* e) override;
  // The focus selects nothing: Qt's making the first row current is not the user's pick.
  void focusInEvent(QFocusEvent* e) override;

 private:
  int16_t shown_top_ = 0;  // the model's first item that the list was last scrolled to
};

// A frame. Its line runs half the caption font's height below its top, with a caption or
// without (where the layouts of the controls expect it), and the caption sits on the line a
// character's width from the left, over the frame's background; BorderStyle 0 draws the
// caption alone.
class QtFrame final : public QtLookView<QGroupBox, FrameModel> {
 public:
  QtFrame(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void CaptionShown() override { update(); }
  void BorderShown() override { update(); }
  bool ClickOnRelease() const override { return true; }
  void paintEvent(QPaintEvent* e) override;
};

class QtLine final : public QtView<QWidget, LineModel> {
 public:
  QtLine(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void GeometryShown() override { LineShown(); }
  void LineShown() override;
  void paintEvent(QPaintEvent* e) override;
};

// A command button. Its keys go through the model as every view's do; QPushButton's own
// default-button handling (autoDefault) is off, so Enter clicks once: the model's or the form's.
class QtCommandButton final : public QtLookView<QPushButton, CommandButtonModel> {
 public:
  QtCommandButton(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void CaptionShown() override { setText(ToQString(Caption())); }
  void RolesShown() override { setDefault(Default()); }
};

class QtLabel final : public QtLookView<QLabel, LabelModel> {
 public:
  QtLabel(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void CaptionShown() override;
  void AlignmentShown() override { CaptionShown(); }
  bool ClickOnRelease() const override { return true; }
};

// An image shows its toolbox picture (dremal/module/toolbox_pictures.h) at its top left corner;
// an id without a picture shows nothing.
class QtImage final : public QtView<QLabel, ImageModel> {
 public:
  QtImage(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  bool ClickOnRelease() const override { return true; }
  void PictureShown() override;
};

// A multi-line text box. Its scroll bars are fixed when it is made; without a horizontal one
// its lines wrap at its width. Page Up and Page Down page as the QPlainTextEdit does (by the
// lines it shows, scrolling with the caret); the model takes the caret from there. Its
// QPlainTextEdit is made when the box is first shown (MemoBox keeps a box for each scroll bar
// setting and shows one): a hidden box costs its model only, and setting a long text lays it out
// only in the box that can be seen.
class QtMultiLineTextBox final : public QtHeldLookView<QPlainTextEdit, TextBoxModel> {
 public:
  QtMultiLineTextBox(QtSite& owner, const WidgetSpec& spec, QWidget* parent);

 protected:
  void Made(QtHeldWidget<QPlainTextEdit>& w) override;
  // A box made but hidden keeps the model's text and selection, and shows them when it is shown.
  void TextShown() override;
  void SelectionShown() override;
  void PageMoved(int direction, bool extend) override;
  void VisibleShown() override;
  void AlignmentShown() override {}
  void IMEModeShown() override;

 private:
  // Positions in the model's text ("\r\n" ends a line) and in the QPlainTextEdit's ("\n").
  int ToShown(int32_t position) const;
  int32_t FromShown(int position) const;
  void TakeSelection();
  void ShowText();
  void ShowSelection();
  // Whether the box's text and selection are to be shown now: its widget is made and visible.
  bool Seen() const { return widget() != nullptr && visible_; }

  bool stale_ = false;  // the widget is hidden while the model's text or selection changed
};

// The Qt view of each widget model: the first of these that derives from it.
using QtViews = std::tuple<QtMultiLineTextBox, QtImage, QtLabel, QtCheckBox, QtOptionButton,
                           QtComboBox, QtListBox, QtFrame, QtLine, QtCommandButton>;
template <class M, size_t I = 0>
struct ViewOf {
  using Candidate = std::tuple_element_t<I, QtViews>;
  using type = std::conditional_t<std::is_base_of_v<M, Candidate>, Candidate,
                                  typename ViewOf<M, I + 1>::type>;
};
template <class M>
struct ViewOf<M, std::tuple_size_v<QtViews>> {
  using type = void;
};

// The Qt widgets of one site: the view of each model (a single-line text box: a QtTextBox).
struct QtMaker {
  template <class M>
  static std::unique_ptr<Widget> Make(QtSite& site, const WidgetSpec& spec);
};
using QtWidgetFactory = WidgetFactoryOf<QtSite, QtMaker>;

}  // namespace dremal::qt
