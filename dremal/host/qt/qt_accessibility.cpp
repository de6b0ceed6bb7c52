#include "dremal/host/qt/qt_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVarLengthArray>
#include <QRadioButton>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "dremal/framework/widgets.h"

#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_language.h"
#include "dremal/host/qt/qt_views.h"
#include "dremal/host/qt/qt_widgets.h"

namespace dremal::qt {

namespace {

// The accessible role of a form's window, whose hidden children are left out.
constexpr char kContainerRole[] = "dremalAccessibleRole";

QString WithoutMnemonic(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// An option button: a radio button, checkable, checked as its model is; pressing it selects it.
class OptionButtonAccessible : public QAccessibleWidget {
 public:
  explicit OptionButtonAccessible(QRadioButton* b)
      : QAccessibleWidget(b, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return WithoutMnemonic(button()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction() || name == toggleAction()) {
      button()->click();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

// A multi-line text box of the host: its text and caret as Qt's plain text edit shows them,
// editable unless its box is locked (the view's own QPlainTextEdit takes no edits itself, which
// Qt would call read-only).
class MemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit MemoAccessible(QPlainTextEdit* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->toPlainText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const auto* box = dynamic_cast<const TextBox*>(HostWidgetOf(edit()));
    s.multiLine = true;
    s.readOnly = box != nullptr && box->Locked();
    s.editable = !s.readOnly;
    s.selectableText = true;
    return s;
  }

  // --- QAccessibleTextInterface, over the widget's document and cursor
  void selection(int index, int* start, int* end) const override {
    const QTextCursor c = edit()->textCursor();
    *start = *end = 0;
    if (index == 0 && c.hasSelection()) {
      *start = c.selectionStart();
      *end = c.selectionEnd();
    }
  }
  int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  void setSelection(int, int start, int end) override {
    QTextCursor c = edit()->textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    edit()->setTextCursor(c);
  }
  int cursorPosition() const override { return edit()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor c = edit()->textCursor();
    c.setPosition(position);
    edit()->setTextCursor(c);
  }
  QString text(int start, int end) const override {
    return edit()->toPlainText().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(edit()->toPlainText().size()); }
  QRect characterRect(int offset) const override {
    QTextCursor c(edit()->document());
    c.setPosition(offset);
    const QRect r = edit()->cursorRect(c);
    return QRect(edit()->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorForPosition(edit()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int start, int) override {
    setCursorPosition(start);
    edit()->ensureCursorVisible();
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset + 1;
    return QString();
  }

 private:
  QPlainTextEdit* edit() const { return static_cast<QPlainTextEdit*>(widget()); }
};

// Whether a combo box of the host is locked; false for one that is going away.
bool Locked(const QWidget* combo) {
  const auto* box = dynamic_cast<const ComboBox*>(combo);
  return box != nullptr && box->Locked();
}

// A combo box of the host, in both styles: named as the host names its field (Qt on Linux would
// name it after the text it shows), with the text it shows as its value, read-only while it is
// locked. Its children are Qt's: the list it opens, and a drop-down combo's edit field. The
// value is also its text (AT-SPI has no other place for a text value), which has no caret.
class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ComboAccessible(QComboBox* c) : QAccessibleWidget(c, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  int childCount() const override { return combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == kListChild) return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == kFieldChild && combo()->isEditable())
      return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // Asked as each widget shows: the open list (a window of a dozen widgets) is not made for it.
    if (combo()->isEditable() && child->object() == combo()->lineEdit()) return kFieldChild;
    const auto* list = combo()->findChild<QAbstractItemView*>();
    return list != nullptr && child->object() == list ? kListChild : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QLineEdit* field = combo()->isEditable() ? combo()->lineEdit() : nullptr;
    if (field == nullptr) return nullptr;
    const QRect shown(field->mapToGlobal(QPoint(0, 0)), field->size());
    return shown.contains(x, y) ? child(kFieldChild) : nullptr;
  }
  // The edit field has the focus of a drop-down combo (the combo box is its focus proxy).
  QAccessibleInterface* focusChild() const override {
    return combo()->isEditable() ? child(kFieldChild) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Locked(combo());
    return s;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  // Opens the list, or closes it when it is open.
  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction()) {
      QAccessibleWidget::doAction(name);
    } else if (combo()->view()->isVisible()) {
      combo()->hidePopup();
    } else {
      combo()->showPopup();
    }
  }

  // --- QAccessibleTextInterface, over the text shown; nothing to select or place a caret in
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset + 1;
    return QString();
  }

 private:
  static constexpr int kListChild = 0;
  static constexpr int kFieldChild = 1;

  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
  QString Shown() const {
    return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
  }
};

// A drop-down combo's edit field, the combo box's own QLineEdit (which takes no edits itself: the
// model edits its text, so Qt would call it read-only): named as its combo box, its text as its
// value, editable unless the combo box is locked. A caret, a selection or an edit made through
// it is the user's, as the model takes it (a locked box takes no edit).
class ComboFieldAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
 public:
  explicit ComboFieldAccessible(QLineEdit* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->text();
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      const QAccessibleInterface* box = QAccessible::queryAccessibleInterface(combo());
      return box != nullptr ? box->text(QAccessible::Name) : QString();
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = Locked(combo());
    s.editable = !s.readOnly;
    s.selectableText = true;
    return s;
  }

  // --- QAccessibleTextInterface, over the field's text and the model's selection
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && edit()->hasSelectedText()) {
      *start = edit()->selectionStart();
      *end = edit()->selectionEnd();
    }
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  void setSelection(int, int start, int end) override {
    Select(std::min(start, end), std::abs(end - start));
  }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Select(position, 0); }
  QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }
  // From the caret's rectangle, as far along the line as the characters between them reach.
  QRect characterRect(int offset) const override {
    const QString shown = edit()->text();
    if (offset < 0 || offset > shown.size()) return QRect();
    const QFontMetrics metrics = edit()->fontMetrics();
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
    return QRect(edit()->mapToGlobal(QPoint(x, caret.y())), QSize(width, caret.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int) override { setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset + 1;
    return QString();
  }

  // --- QAccessibleEditableTextInterface: the text between the offsets replaced as the user
  // types it
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    QtComboBox* box = combo();
    if (box == nullptr) return;
    box->owner().host().Guard([&] {
      box->UserSelect(std::min(start, end), std::abs(end - start));
      box->UserInsert(FromQString(text));
    });
  }

 private:
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
  // Null while the combo box is going away (its field goes after it).
  QtComboBox* combo() const { return dynamic_cast<QtComboBox*>(widget()->parentWidget()); }
  void Select(int start, int length) {
    QtComboBox* box = combo();
    if (box != nullptr) box->owner().host().Guard([&] { box->UserSelect(start, length); });
  }
};

// A control's surface (a group of the control's widgets) or a form's window, without the hidden
// widgets on it.
class ContainerAccessible : public QAccessibleWidget {
 public:
  // `name`: a surface's, its control's name; empty for a window (its title).
  ContainerAccessible(QWidget* w, QAccessible::Role role, QString name = QString())
      : QAccessibleWidget(w, role), name_(std::move(name)) {}

  int childCount() const override { return static_cast<int>(Shown().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = Shown();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
  }
  QString text(QAccessible::Text t) const override {
    // A surface is named as its control; a window keeps its title.
    if (t == QAccessible::Name && !widget()->isWindow() && widget()->accessibleName().isEmpty())
      return name_;
    return QAccessibleWidget::text(t);
  }

 private:
  QString name_;

  QList<QWidget*> Shown() const {
    QList<QWidget*> out;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && !w->isWindow() && !w->isHidden()) out.push_back(w);
    }
    return out;
  }
};

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  // A surface and a form's window are plain QWidgets to Qt's meta-objects: asked first, so that
  // no other widget Qt shows pays for the cast and the property look-up.
  if (w->metaObject() == &QWidget::staticMetaObject) {
    if (const QtSite* site = SiteOfSurface(*w))
      return new ContainerAccessible(w, QAccessible::Grouping, ToQString(site->name()));
    if (const QVariant role = w->property(kContainerRole); role.isValid())
      return new ContainerAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
  }
  if (auto* b = qobject_cast<QRadioButton*>(w); b != nullptr && !b->autoExclusive())
    return new OptionButtonAccessible(b);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w);
      e != nullptr && dynamic_cast<TextBox*>(HostWidgetOf(w)) != nullptr)
    return new MemoAccessible(e);
  if (auto* c = qobject_cast<QComboBox*>(w);
      c != nullptr && dynamic_cast<QtComboBox*>(w) != nullptr)
    return new ComboAccessible(c);
  // A combo box's own line edit (every text box is a line edit: its parent is asked cheaply first).
  if (auto* e = qobject_cast<QLineEdit*>(w);
      e != nullptr && qobject_cast<QComboBox*>(w->parentWidget()) != nullptr &&
      dynamic_cast<QtComboBox*>(w->parentWidget()) != nullptr)
    return new ComboFieldAccessible(e);
  return nullptr;
}

// Calls `f` with each Qt widget of a control: those on its surface or the window, each before its
// children, in findChildren's order. Builds no list: it runs for every control a form shows.
template <class F>
void EachChildWidget(const QObject& parent, F& f) {
  for (QObject* child : parent.children()) {
    if (child->isWidgetType()) f(static_cast<QWidget*>(child));
    EachChildWidget(*child, f);
  }
}
template <class F>
void EachWidgetOf(const QtSite& site, F&& f) {
  for (QtWidgetBase* placed : site.placed_widgets()) {
    QWidget* w = placed->ShownWidget();
    if (w == nullptr) continue;  // not made yet
    f(w);
    EachChildWidget(*w, f);
  }
}

// Most controls have one field, a MoveList or MemoBox a few: kept without a heap block.
constexpr qsizetype kFewFields = 4;
using Fields = QVarLengthArray<QWidget*, kFewFields>;

// The widgets of a control that take text or list items (not a combo box's own line edit).
Fields FieldsOf(const QtSite& site) {
  Fields fields;
  EachWidgetOf(site, [&fields](QWidget* w) {
    const bool field = (qobject_cast<QLineEdit*>(w) != nullptr &&
                        qobject_cast<QComboBox*>(w->parentWidget()) == nullptr) ||
                       qobject_cast<QPlainTextEdit*>(w) != nullptr ||
                       qobject_cast<QComboBox*>(w) != nullptr ||
                       qobject_cast<QListWidget*>(w) != nullptr;
    if (field) fields.push_back(w);
  });
  return fields;
}

// The text of a Label's widget (plain text); empty when it has none.
QString LabelText(const QtSite& site) {
  const QLabel* shown = nullptr;
  EachWidgetOf(site, [&shown](QWidget* w) {
    if (shown == nullptr) shown = qobject_cast<QLabel*>(w);
  });
  return shown != nullptr ? shown->text() : QString();
}

void NameMoveListButtons(QtSite& site) {
  const QtLanguage& language = site.host().language();
  const std::array<std::pair<const char16_t*, std::array<QtLanguage::TextId, 4>>, 2> columns{{
      {u"cmdMove",
       {QtLanguage::kMoveAllRight, QtLanguage::kMoveRight, QtLanguage::kMoveLeft,
        QtLanguage::kMoveAllLeft}},
      {u"cmdUpDown",
       {QtLanguage::kMoveToTop, QtLanguage::kMoveUp, QtLanguage::kMoveDown,
        QtLanguage::kMoveToBottom}},
  }};
  for (const auto& [array, texts] : columns) {
    for (int16_t i = 0; i < static_cast<int16_t>(texts.size()); ++i) {
      auto* button = dynamic_cast<QWidget*>(site.control().FindWidget(array, i));
      if (button == nullptr) continue;
      const QString what = language.Text(texts[static_cast<size_t>(i)]);
      button->setAccessibleName(what);
      button->setAccessibleDescription(what);
      button->setToolTip(what);
    }
  }
}

bool IsLabel(const QtSite& site) { return site.control_class().name == u"Label"; }

// Names the fields of `site` after the caption of the Label just before it, or else after it.
void NameFields(QtSite& site, const QString& label) {
  const QString name = label.isEmpty() ? ToQString(site.name()) : label;
  const Fields fields = FieldsOf(site);
  qsizetype shown = 0;
  for (QWidget* w : fields) shown += w->isHidden() ? 0 : 1;
  for (QWidget* w : fields) {
    // A control with several fields shown names each after its widget too.
    const QString field = shown > 1 ? name + QLatin1Char(' ') + w->objectName() : name;
    w->setAccessibleName(field);
  }
  if (site.control_class().name == u"MoveList") NameMoveListButtons(site);
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&MakeAccessible);
    return true;
  }();
  (void)installed;
}

void MarkFormWindow(QWidget& window) {
  window.setProperty(kContainerRole, static_cast<int>(QAccessible::Window));
}

void NameForAccessibility(QtForm& form) {
  QString label;  // the caption of the Label just before
  for (const auto& site : form.sites()) {
    if (IsLabel(*site)) {
      label = LabelText(*site);
      continue;
    }
    NameFields(*site, label);
    label.clear();
  }
}

void NameForAccessibility(QtSite& site) {
  if (IsLabel(site)) return;
  const QtSite* before = nullptr;
  for (const auto& s : site.form().sites()) {
    if (s.get() == &site) break;
    before = s.get();
  }
  NameFields(site, before != nullptr && IsLabel(*before) ? LabelText(*before) : QString());
}

}  // namespace dremal::qt
