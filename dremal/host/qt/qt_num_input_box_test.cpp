// NumInputBox in the Qt host: the key filter of each mode through real key events, the same
// events and messages as the headless host for the same input, the error box and the focus
// that stays on an invalid field, and a form file that loads as it does headless.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/host/form_file.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"
#include "tests/support/qt_test_support.h"

Q_DECLARE_METATYPE(std::vector<dremal::qt::testing::KeyStep>)

namespace dremal::qt::testing {

namespace {

using Steps = std::vector<KeyStep>;

Steps Concat(std::initializer_list<Steps> parts) {
  Steps out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const ControlClass* HeadlessClass(std::u16string_view name) {
  if (const ControlClass* c = FindControlClass(name)) return c;
  return FindIntrinsicClass(name);
}

}  // namespace

class NumInputBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void filter_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mode 3 keeps digits only") << 3 << "12a-3.4e"
                                              << "1234";
    QTest::newRow("mode 3 refuses a leading minus") << 3 << "-5"
                                                    << "5";
    QTest::newRow("mode 0 takes a signed exponent") << 0 << "-1.5e-3x"
                                                    << "-1.5e-3";
    QTest::newRow("mode 0 takes one point") << 0 << "1..2"
                                            << "1.2";
    QTest::newRow("mode 0 takes one leading minus") << 0 << "--1"
                                                    << "-1";
    QTest::newRow("mode 0 refuses letters") << 0 << "1a2b"
                                            << "12";
  }
  void filter() {
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QtFixture f;
    NumInputBox& n = f.Place<NumInputBox>(u"n1");
    n.SetMode(mode);
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(n);
    n.FirstWidget()->SetFocus();
    TypeSteps(edit, StepsOf(typed.toStdU16String()));
    QCOMPARE(edit->text(), expected);
    QCOMPARE(ToQString(n.Text()), expected);
  }

  void sameTraceAsHeadless_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("max_length");
    QTest::addColumn<Steps>("keys");
    QTest::newRow("mode 3 typing") << 3 << 0 << StepsOf(u"1x2-\b3");
    QTest::newRow("mode 0 number with exponent") << 0 << 0 << StepsOf(u"-12.5E+3e");
    QTest::newRow("mode 1 max length") << 1 << 4 << StepsOf(u"12.345");
    QTest::newRow("mode 4 takes anything") << 4 << 0 << StepsOf(u"ab-1!");
    QTest::newRow("copy, cut and paste on key down")
        << 0 << 0
        << Concat({StepsOf(u"123"),
                   {Key(Qt::Key_Home, Qt::ShiftModifier), Key(Qt::Key_C, Qt::ControlModifier),
                    Key(Qt::Key_Left), Key(Qt::Key_V, Qt::ControlModifier),
                    Key(Qt::Key_Home, Qt::ShiftModifier), Key(Qt::Key_X, Qt::ControlModifier)}});
    QTest::newRow("a paste cut to MaxLength, undone; select all")
        << 0 << 5
        << Concat({StepsOf(u"123"),
                   {Key(Qt::Key_Home, Qt::ShiftModifier), Key(Qt::Key_C, Qt::ControlModifier),
                    Key(Qt::Key_End), Key(Qt::Key_V, Qt::ControlModifier),
                    Key(Qt::Key_V, Qt::ControlModifier), Key(Qt::Key_Z, Qt::ControlModifier),
                    Key(Qt::Key_Y, Qt::ControlModifier), Key(Qt::Key_A, Qt::ControlModifier)},
                   StepsOf(u"9")});
    QTest::newRow("caret keys in the filter") << 0 << 0
                                              << Concat({StepsOf(u"12"),
                                                         {Key(Qt::Key_Home)},
                                                         StepsOf(u"-"),
                                                         {Key(Qt::Key_End)},
                                                         StepsOf(u"-.5")});
  }
  // The same keys give the same events, notifications and text in both hosts; Change comes
  // exactly when the text changed.
  void sameTraceAsHeadless() {
    QFETCH(int, mode);
    QFETCH(int, max_length);
    QFETCH(Steps, keys);
    QtFixture q;
    NumInputBox& qn = q.Place<NumInputBox>(u"n1");
    HeadlessFixture h;
    NumInputBox& hn = h.Place<NumInputBox>(u"n1");
    for (NumInputBox* n : {&qn, &hn}) {
      n->SetMode(mode);
      n->SetMaxLength(static_cast<int16_t>(max_length));
    }
    QVERIFY(q.Show());
    qn.FirstWidget()->SetFocus();
    hn.FirstWidget()->SetFocus();
    q.host->SetClipboardText(u"");
    q.trace.clear();
    h.trace.clear();
    TypeSteps(q.EditOf(qn), keys);
    TypeSteps(h.WidgetOf(hn), keys);
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(ToQString(qn.Text()), ToQString(hn.Text()));
    if (max_length > 0) QVERIFY(qn.Text().size() <= static_cast<size_t>(max_length));
    const auto changes = std::count(q.trace.begin(), q.trace.end(), std::string("event n1.Change"));
    QVERIFY(changes > 0);
  }

  // Leaving a field whose number is out of range shows the error box and keeps the focus;
  // once the number is valid the focus moves on. Both hosts trace the same.
  void invalidFieldKeepsFocus() {
    QtFixture q;
    NumInputBox& q1 = q.Place<NumInputBox>(u"n1");
    NumInputBox& q2 = q.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    HeadlessFixture h;
    NumInputBox& h1 = h.Place<NumInputBox>(u"n1");
    NumInputBox& h2 = h.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    for (NumInputBox* n : {&q1, &h1}) {
      n->SetLimitCheck(true);
      n->SetUpperLimit(100);
    }
    QVERIFY(q.Show());
    q1.FirstWidget()->SetFocus();
    h1.FirstWidget()->SetFocus();
    q.trace.clear();
    h.trace.clear();

    TypeSteps(q.EditOf(q1), StepsOf(u"500"));
    TypeSteps(h.WidgetOf(h1), StepsOf(u"500"));
    QTest::keyClick(q.EditOf(q1), Qt::Key_Tab);
    h.form->MoveFocus(&h.WidgetOf(h2));
    QApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), q.EditOf(q1));
    QCOMPARE(q.boxes.size(), size_t{1});
    QCOMPARE(q.boxes[0].style, 16);
    QCOMPARE(ToQString(q.boxes[0].title), QStringLiteral("Warning!!"));
    QVERIFY(q.boxes[0].prompt.starts_with(u"Input value out of defined range."));
    QCOMPARE(ToQString(q1.Text()), QStringLiteral("500"));
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    // The focus moves, the box is shown, the focus comes back.
    std::vector<std::string> moves;
    for (const auto& line : q.trace) {
      if (!line.starts_with("event")) moves.push_back(line.substr(0, line.find(' ', 7)));
    }
    DREMAL_COMPARE_LINES(
        moves, (std::vector<std::string>{"focus n2.txtInput", "msgbox 16", "focus n1.txtInput"}));

    q.trace.clear();
    h.trace.clear();
    const Steps fix = Concat({{Key(Qt::Key_Home, Qt::ShiftModifier)}, StepsOf(u"50")});
    TypeSteps(q.EditOf(q1), fix);
    TypeSteps(h.WidgetOf(h1), fix);
    QTest::keyClick(q.EditOf(q1), Qt::Key_Tab);
    h.form->MoveFocus(&h.WidgetOf(h2));
    QCOMPARE(QApplication::focusWidget(), q.EditOf(q2));
    QCOMPARE(q.boxes.size(), size_t{1});
    DREMAL_COMPARE_LINES(q.trace, h.trace);
  }

  // Two fields that both refuse their numbers take the focus back from each other; the
  // ping-pong ends after a few rounds, at the same place and with the same trace as headless.
  void focusPingPongEnds() {
    QtFixture q;
    NumInputBox& q1 = q.Place<NumInputBox>(u"n1");
    NumInputBox& q2 = q.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    HeadlessFixture h;
    NumInputBox& h1 = h.Place<NumInputBox>(u"n1");
    NumInputBox& h2 = h.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    for (NumInputBox* n : {&q1, &q2, &h1, &h2}) {
      n->SetLimitCheck(true);
      n->SetUpperLimit(100);
      n->SetValue(u"500");
    }
    QVERIFY(q.Show());
    q1.FirstWidget()->SetFocus();
    h1.FirstWidget()->SetFocus();
    q.trace.clear();
    h.trace.clear();
    QTest::keyClick(q.EditOf(q1), Qt::Key_Tab);
    h.form->MoveFocus(&h.WidgetOf(h2));
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    const bool headless_on_first = h.form->focused() == &h.WidgetOf(h1);
    QCOMPARE(QApplication::focusWidget(), headless_on_first ? q.EditOf(q1) : q.EditOf(q2));
    QVERIFY(q.boxes.size() >= 2);
  }

  // Code moves the focus while the form's window is not active (another window is): Qt only
  // keeps the widget for the window's next activation, sends no focus events, and the host
  // traces the move and raises LostFocus at once, as the headless host does; the activation
  // that follows traces nothing. An editable combo box (focus proxy: its line edit) counts as
  // itself.
  void focusMovedWhileInactive() {
    QtFixture q;
    HeadlessFixture h;
    NumInputBox& q1 = q.Place<NumInputBox>(u"n1");
    NumInputBox& q2 = q.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    Control& qc =
        q.form->Place(IntrinsicComboBox::Class(), u"c1", Rect{120, 1320, 2400, 315}).control();
    NumInputBox& h1 = h.Place<NumInputBox>(u"n1");
    NumInputBox& h2 = h.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    Control& hc =
        h.form->Place(IntrinsicComboBox::Class(), u"c1", headless::Rect{120, 1320, 2400, 315})
            .control();
    for (NumInputBox* n : {&q1, &h1}) {
      n->SetLimitCheck(true);
      n->SetUpperLimit(100);
      n->SetValue(u"500");
    }
    QVERIFY(q.Show());
    q1.FirstWidget()->SetFocus();
    h1.FirstWidget()->SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), q.EditOf(q1));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    q.trace.clear();
    h.trace.clear();

    q2.FirstWidget()->SetFocus();
    h2.FirstWidget()->SetFocus();
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(q.trace.front(), std::string("focus n2.txtInput"));
    QCOMPARE(q.boxes.size(), size_t{1});
    QCOMPARE(q.trace.back(), std::string("focus n1.txtInput"));

    q1.SetValue(u"50");
    h1.SetValue(u"50");
    q.trace.clear();
    h.trace.clear();
    qc.FirstWidget()->SetFocus();
    hc.FirstWidget()->SetFocus();
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(q.trace, (std::vector<std::string>{"focus c1"}));

    q.trace.clear();
    q.form->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&q.form->window()));
    auto* combo = dynamic_cast<QWidget*>(qc.FirstWidget());
    QTRY_VERIFY(QApplication::focusWidget() == combo ||
                QApplication::focusWidget() == combo->focusProxy());
    QCOMPARE(q.trace, std::vector<std::string>{});
  }

  // The same with a real message box, shown while the focus is on its way out: the user's
  // Enter closes it and the focus is back in the field.
  void invalidFieldWithShownBox() {
    QtFixture q;
    q.host->SetMsgBoxHandler(nullptr);
    NumInputBox& n1 = q.Place<NumInputBox>(u"n1");
    NumInputBox& n2 = q.Place<NumInputBox>(u"n2", {120, 720, 2400, 390});
    n1.SetLimitCheck(true);
    n1.SetUpperLimit(100);
    QVERIFY(q.Show());
    n1.FirstWidget()->SetFocus();
    TypeSteps(q.EditOf(n1), StepsOf(u"500"));
    q.trace.clear();
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown = box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(q.EditOf(n1), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), q.EditOf(n1));
    QVERIFY(shown.startsWith(QStringLiteral("Input value out of defined range.")));
    QVERIFY(QTest::qWaitForWindowActive(&q.form->window()));
    QCOMPARE(QApplication::focusWidget(), q.EditOf(n1));
    QCOMPARE(ToQString(n2.Text()), QString());
    // Every move of the focus is traced, as headless: to n2, and back after the box.
    std::vector<std::string> moves;
    for (const auto& line : q.trace) {
      if (!line.starts_with("event")) moves.push_back(line.substr(0, line.find(' ', 7)));
    }
    DREMAL_COMPARE_LINES(
        moves, (std::vector<std::string>{"focus n2.txtInput", "msgbox 16", "focus n1.txtInput"}));
  }

  // A form file opens in the Qt host with the controls where the file puts them, the same
  // values and the same trace as headless; the invisible SettingHandle shows nothing.
  void formFileLoadsAsHeadless() {
    const std::string file = DREMAL_QT_TESTDATA "/layout.form.json";
    QtFixture q;
    const FormRecord qr = ReadFormFile(file, &FindQtClass);
    QtForm& form = q.host->OpenForm(qr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window()));
    HeadlessFixture h;
    const FormRecord hr = ReadFormFile(file, &HeadlessClass);
    headless::HeadlessForm& hform = h.host->NewForm(hr.name, hr.left, hr.top, hr.width, hr.height);
    for (const auto& c : hr.controls) {
      hform.Load(*HeadlessClass(c.class_name), c.name,
                 headless::Rect{c.left, c.top, c.width, c.height}, c.properties);
    }
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(form.window().windowTitle(), QStringLiteral("Layout check"));
    QCOMPARE(form.window().size(),
             QSize(qt::ToPixelsX(*q.host, qr.width), qt::ToPixelsY(*q.host, qr.height)));
    QCOMPARE(form.sites().size(), qr.controls.size());
    for (size_t i = 0; i < qr.controls.size(); ++i) {
      const ControlRecord& c = qr.controls[i];
      QtSite& site = *form.sites()[i];
      QCOMPARE(ToQString(site.name()), ToQString(c.name));
      const QRect expected(qt::ToPixelsX(*q.host, c.left), qt::ToPixelsY(*q.host, c.top),
                           qt::ToPixelsX(*q.host, site.Width()),
                           qt::ToPixelsY(*q.host, site.Height()));
      QCOMPARE(QtFixture::Shows(site), c.class_name != u"SettingHandle");
      if (c.class_name == u"NumInputBox" || c.class_name == u"NumInputBoxR") {
        // Its box covers the control (Resize), where the file puts it on the window.
        QCOMPARE(QtFixture::OnWindow(*QtFixture::EditOf(site.control())), expected);
        headless::HeadlessSite* hs = hform.Find(c.name);
        QCOMPARE(ToQString(GetMember(site, u"Value").ToText()),
                 ToQString(GetMember(*hs, u"Value").ToText()));
      }
    }
    auto* total = dynamic_cast<QLineEdit*>(form.Find(u"txtTotal")->control().FirstWidget());
    QCOMPARE(total->text(), QStringLiteral("-42"));
    QCOMPARE(total->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(total->palette().color(QPalette::Base), QColor(0, 0xFF, 0xFF));
  }
};

std::unique_ptr<QObject> NewNumInputBoxTest() { return std::make_unique<NumInputBoxTest>(); }

}  // namespace dremal::qt::testing

#include "qt_num_input_box_test.moc"
