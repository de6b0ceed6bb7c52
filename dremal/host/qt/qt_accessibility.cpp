#include "dremal/host/qt/qt_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <array>
#include <utility>

#include "dremal/framework/widgets.h"

#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_language.h"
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
  if (const QtSite* site = SiteOfSurface(*w))
    return new ContainerAccessible(w, QAccessible::Grouping, ToQString(site->name()));
  if (const QVariant role = w->property(kContainerRole); role.isValid())
    return new ContainerAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
  if (auto* b = qobject_cast<QRadioButton*>(w); b != nullptr && !b->autoExclusive())
    return new OptionButtonAccessible(b);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w);
      e != nullptr && dynamic_cast<TextBox*>(HostWidgetOf(w)) != nullptr)
    return new MemoAccessible(e);
  return nullptr;
}

// The widgets of a surface that take text or list items (not a combo box's own line edit).
QList<QWidget*> FieldsOf(QWidget& surface) {
  QList<QWidget*> fields;
  for (QWidget* w : surface.findChildren<QWidget*>()) {
    const bool field = (qobject_cast<QLineEdit*>(w) != nullptr &&
                        qobject_cast<QComboBox*>(w->parentWidget()) == nullptr) ||
                       qobject_cast<QPlainTextEdit*>(w) != nullptr ||
                       qobject_cast<QComboBox*>(w) != nullptr ||
                       qobject_cast<QListWidget*>(w) != nullptr;
    if (field) fields.push_back(w);
  }
  return fields;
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

QString CaptionOf(const QtSite& label) {
  const auto* shown = label.surface().findChild<QLabel*>();
  return shown != nullptr ? shown->text() : QString();  // plain text
}

// Names the fields of `site` after the caption of the Label just before it, or else after it.
void NameFields(QtSite& site, const QString& label) {
  const QString name = label.isEmpty() ? ToQString(site.name()) : label;
  const QList<QWidget*> fields = FieldsOf(site.surface());
  qsizetype shown = 0;
  for (QWidget* w : fields) shown += w->isHidden() ? 0 : 1;
  for (QWidget* w : fields) {
    // A control with several fields shown names each after its widget too.
    const QString field = shown > 1 ? name + QLatin1Char(' ') + w->objectName() : name;
    w->setAccessibleName(field);
    // Qt on Linux names a drop-down list after its shown item: its description has the name.
    w->setAccessibleDescription(field);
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
      label = CaptionOf(*site);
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
  NameFields(site, before != nullptr && IsLabel(*before) ? CaptionOf(*before) : QString());
}

}  // namespace dremal::qt
