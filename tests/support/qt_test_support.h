// What the Qt host's tests share: a probe control with one bare text box that works in both
// hosts, key steps that drive the Qt host through real key events and the headless host
// through the same keys as the Qt host translates them, and the test suites' entry points.
//
//   const auto steps = StepsOf(u"1E-5\b");
//   TypeSteps(qt_box, steps);          // QTest key clicks on the QLineEdit
//   TypeSteps(headless_box, steps);    // HeadlessTextBox::UserKey with the same codes
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/number_text.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_message_box.h"
#include "dremal/host/qt/qt_widgets.h"

namespace dremal::qt::testing {

// The QTest programs run offscreen unless QT_QPA_PLATFORM names a platform (xcb under xvfb-run,
// for a real X display with a window manager). Called before the QApplication is made.
inline void DefaultToOffscreen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A control whose only widget is a text box "txtBox" with the box's own clipboard keys; it
// raises the box's Change and key events as its own, so that both hosts trace them.
class BareBox : public Control {
 public:
  explicit BareBox(ControlSite& site)
      : Control(site), box_(site.widgets().CreateTextBox(u"txtBox")) {
    box_->on_change = [this] { Change(); };
    box_->on_key_down = [this](int16_t& code, int16_t& shift) { KeyDown(code, shift); };
    box_->on_key_press = [this](int16_t& ascii) { KeyPress(ascii); };
    box_->on_key_up = [this](int16_t& code, int16_t& shift) { KeyUp(code, shift); };
  }
  static const ControlClass& Class() {
    static const ControlClass c{u"BareBox",
                                2400,
                                390,
                                0,
                                false,
                                [](ControlSite& s) { return std::make_unique<BareBox>(s); },
                                &BareBox::Table};
    return c;
  }
  static const MemberTable& Table() {
    static const MemberTable table =
        MemberTableBuilder<BareBox>(u"BareBox")
            .Event(u"Change", 1)
            .Event(u"KeyDown", 4,
                   {RefArg(u"KeyCode", ValueType::kInt16), RefArg(u"Shift", ValueType::kInt16)})
            .Event(u"KeyPress", 5, {RefArg(u"KeyAscii", ValueType::kInt16)})
            .Event(u"KeyUp", 6,
                   {RefArg(u"KeyCode", ValueType::kInt16), RefArg(u"Shift", ValueType::kInt16)})
            .Build();
    return table;
  }
  const MemberTable& Members() const override { return Table(); }
  void Resize() override { box_->Move(0, 0, site().Width(), site().Height()); }
  Widget* FirstWidget() override { return box_.get(); }
  TextBox& box() { return *box_; }

  Event<> Change{*this, 1};
  Event<int16_t, int16_t> KeyDown{*this, 4};
  Event<int16_t> KeyPress{*this, 5};
  Event<int16_t, int16_t> KeyUp{*this, 6};

 private:
  std::unique_ptr<TextBox> box_;
};

// One key as a keyboard delivers it.
struct KeyStep {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

// The keys that type `text` on a US keyboard: capitals and shifted signs with Shift, '\b'
// Backspace, '\r' Enter.
inline std::vector<KeyStep> StepsOf(std::u16string_view text) {
  static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
  std::vector<KeyStep> steps;
  for (char16_t c : text) {
    if (c == u'\b') {
      steps.push_back({Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")});
    } else if (c == u'\r') {
      steps.push_back({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
    } else {
      const QChar q(c);
      const bool shift = q.isUpper() || shifted.contains(q);
      const auto key = static_cast<Qt::Key>(q.toUpper().unicode());
      steps.push_back({key, shift ? Qt::ShiftModifier : Qt::NoModifier, QString(q)});
    }
  }
  return steps;
}

inline KeyStep Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QString text;
  if (key == Qt::Key_Backspace) text = QStringLiteral("\b");
  if (key == Qt::Key_Return) text = QStringLiteral("\r");
  if (key == Qt::Key_Escape) text = QString(QChar(27));
  if (key == Qt::Key_Space) text = QStringLiteral(" ");
  if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::AltModifier)) {
    text = (modifiers & Qt::ControlModifier) ? QString(QChar(key - Qt::Key_A + 1))
                                             : QString(QChar(key + 32));
  }
  return {key, modifiers, text};
}

// Real key presses and releases on a Qt widget.
inline void TypeSteps(QWidget* widget, const std::vector<KeyStep>& steps) {
  for (const auto& s : steps) QTest::sendKeyEvent(QTest::Click, widget, s.key, s.text, s.modifiers);
}

// The same keys for a headless box, with the codes and characters the Qt host gives them.
inline void TypeSteps(headless::HeadlessWidgetBase& widget, const std::vector<KeyStep>& steps) {
  for (const auto& s : steps) {
    const KeyStroke k = TranslateKey(s.key, s.modifiers, s.text);
    std::optional<char16_t> ch;
    if (!k.chars.empty()) ch = k.chars.front();
    widget.UserKey(k.code, k.shift, ch);
  }
}

// A Qt host in run mode with a configuration folder of its own, one form, its trace, and the
// message boxes it was asked to show (answered with their default button, not shown).
struct QtFixture {
  QtFixture() {
    platform::PathMapping paths;
    paths.SetConfigFolder(config.path().toStdString());
    host = std::make_unique<QtHost>(paths);
    host->SetUserMode(true);
    host->SetTraceSink([this](const std::string& line) { trace.push_back(line); });
    host->SetMsgBoxHandler([this](const MsgBoxRequest& r) {
      boxes.push_back(r);
      return MsgBoxDefaultAnswer(r.style);
    });
    form = &host->NewForm(u"Form1", 0, 0, 7200, 4500);
  }
  template <class C>
  C& Place(std::u16string name, Rect rect = {120, 120, 2400, 390}) {
    return form->Place<C>(std::move(name), rect);
  }
  // Shows the form and waits until its window is the active one; false if it never is.
  bool Show() {
    form->Show();
    return QTest::qWaitForWindowActive(&form->window());
  }
  static QLineEdit* EditOf(Control& c) { return dynamic_cast<QLineEdit*>(c.FirstWidget()); }
  // Whether anything of a control shows when its window does: its surface or one of its
  // widgets.
  static bool Shows(const QtSite& site) {
    const QWidget& window = site.form().window();
    if (const QWidget* surface = site.surface()) return surface->isVisibleTo(&window);
    for (QtWidgetBase* w : site.placed_widgets()) {
      if (QWidget* q = w->ShownWidget(); q != nullptr && q->isVisibleTo(&window)) return true;
    }
    return false;
  }
  // A widget's geometry in its window's coordinates.
  static QRect OnWindow(const QWidget& w) { return {w.mapTo(w.window(), QPoint()), w.size()}; }

  QTemporaryDir config;
  std::unique_ptr<QtHost> host;
  QtForm* form = nullptr;
  std::vector<std::string> trace;
  std::vector<MsgBoxRequest> boxes;
};

// The headless host in run mode with the same kind of form, for the same input.
struct HeadlessFixture {
  HeadlessFixture() {
    platform::PathMapping paths;
    paths.SetConfigFolder(config.path().toStdString());
    host = std::make_unique<headless::HeadlessHost>(paths);
    host->SetUserMode(true);
    host->SetTraceSink([this](const std::string& line) { trace.push_back(line); });
    form = &host->NewForm(u"Form1", 0, 0, 7200, 4500);
  }
  template <class C>
  C& Place(std::u16string name, headless::Rect rect = {120, 120, 2400, 390}) {
    return static_cast<C&>(form->Place(C::Class(), std::move(name), rect).control());
  }
  static headless::HeadlessWidgetBase& WidgetOf(Control& c) {
    return dynamic_cast<headless::HeadlessWidgetBase&>(*c.FirstWidget());
  }

  QTemporaryDir config;
  std::unique_ptr<headless::HeadlessHost> host;
  headless::HeadlessForm* form = nullptr;
  std::vector<std::string> trace;
};

// Presses the dialog's own Open (Save) or Cancel button.
inline void Press(QFileDialog& d, QDialogButtonBox::StandardButton which) {
  auto* buttons = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QVERIFY(buttons != nullptr);
  QPushButton* button = buttons->button(which);
  QVERIFY(button != nullptr);
  button->click();
}

// Runs `act` on the modal file dialog once it is up (the test plays the user). A dialog that
// `act` leaves open (a failed check returns early) is cancelled, so the test never hangs.
inline void WhenDialogOpens(std::function<void(QFileDialog&)> act, int tries = 200) {
  QTimer::singleShot(10, [act = std::move(act), tries] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
    } else if (tries > 0) {
      WhenDialogOpens(act, tries - 1);
    }
  });
}

// Trace lines as one text, so that a failed comparison shows them.
inline QString Joined(const std::vector<std::string>& lines) {
  QString out;
  for (const auto& l : lines) out += QString::fromStdString(l) + QLatin1Char('\n');
  return out;
}

// Compares two traces line by line and shows the first line where they differ.
#define DREMAL_COMPARE_LINES(actual, expected)                                                \
  do {                                                                                        \
    const std::vector<std::string>& a_ = (actual);                                            \
    const std::vector<std::string>& e_ = (expected);                                          \
    for (size_t i_ = 0; i_ < std::max(a_.size(), e_.size()); ++i_) {                          \
      const QString al_ =                                                                     \
          i_ < a_.size() ? QString::fromStdString(a_[i_]) : QStringLiteral("(none)");         \
      const QString el_ =                                                                     \
          i_ < e_.size() ? QString::fromStdString(e_[i_]) : QStringLiteral("(none)");         \
      if (al_ != el_) qInfo("line %zu differs; actual:\n%s", i_ + 1, qPrintable(Joined(a_))); \
      QCOMPARE(al_, el_);                                                                     \
    }                                                                                         \
  } while (false)

// The suites, each a QTest object; qt_test_main.cpp runs them all.
std::unique_ptr<QObject> NewTextBoxTest();
std::unique_ptr<QObject> NewNumInputBoxTest();
std::unique_ptr<QObject> NewSettingHandleTest();
std::unique_ptr<QObject> NewFileNameBoxTest();
std::unique_ptr<QObject> NewWidgetsTest();
std::unique_ptr<QObject> NewSiteTest();
std::unique_ptr<QObject> NewFormHandleTest();
std::unique_ptr<QObject> NewChoiceTest();
std::unique_ptr<QObject> NewMoveListTest();
std::unique_ptr<QObject> NewDialogsTest();
std::unique_ptr<QObject> NewMemoBoxTest();
std::unique_ptr<QObject> NewListControlsTest();
std::unique_ptr<QObject> NewButtonsTest();
std::unique_ptr<QObject> NewPropertyDialogTest();

}  // namespace dremal::qt::testing
