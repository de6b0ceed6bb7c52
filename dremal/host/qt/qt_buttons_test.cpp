// Default and cancel buttons in the Qt host: Enter and Escape give the same events in the same
// order as in the headless host for the same keys, the focus stays where it was, Enter on a
// focused button clicks it once (QPushButton's own default-button keys are off), and the
// default button is drawn as Qt's default one.
#include <QApplication>
#include <QPushButton>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/host/intrinsic_controls.h"
#include "tests/support/qt_test_support.h"

Q_DECLARE_METATYPE(std::vector<dremal::qt::testing::KeyStep>)

namespace dremal::qt::testing {

namespace {

using Steps = std::vector<KeyStep>;

// The form of both hosts: OK (default), Cancel (cancel), a text box, a NumInputBox and a
// multi-line text box.
template <class Fixture>
void PlaceButtonsForm(Fixture& f) {
  f.host->SetUserMode(false);
  f.template Place<IntrinsicCommandButton>(u"ok", {4800, 120, 1215, 495});
  f.template Place<IntrinsicCommandButton>(u"cancel", {4800, 720, 1215, 495});
  f.template Place<IntrinsicTextBox>(u"t1", {120, 120, 2400, 390});
  f.template Place<NumInputBox>(u"n1", {120, 720, 2400, 390});
  f.template Place<IntrinsicTextBox>(u"memo", {120, 1320, 2400, 1200}).SetMultiLine(true);
  f.host->SetUserMode(true);
  for (const char16_t* name : {u"ok", u"cancel"}) {
    static_cast<IntrinsicCommandButton&>(f.form->Find(name)->control()).widget().SetCaption(name);
  }
  static_cast<IntrinsicCommandButton&>(f.form->Find(u"ok")->control()).SetDefault(true);
  static_cast<IntrinsicCommandButton&>(f.form->Find(u"cancel")->control()).SetCancel(true);
}

// The trace without its focus lines (the Qt window gives its first control the focus when it is
// shown; the headless form has none).
std::vector<std::string> Events(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const auto& line : trace) {
    if (!line.starts_with("focus ")) out.push_back(line);
  }
  return out;
}

}  // namespace

class ButtonsTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogKeys_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Steps>("keys");
    QTest::addColumn<QStringList>("clicked");
    const QStringList ok{QStringLiteral("event ok.Click")};
    const QStringList cancel{QStringLiteral("event cancel.Click")};
    QTest::newRow("Enter in a text box") << "t1" << Steps{Key(Qt::Key_Return)} << ok;
    QTest::newRow("Enter typed after text") << "t1" << StepsOf(u"ab\r") << ok;
    QTest::newRow("Enter refused by the key filter") << "n1" << Steps{Key(Qt::Key_Return)} << ok;
    QTest::newRow("Enter in a multi-line box")
        << "memo" << Steps{Key(Qt::Key_Return)} << QStringList();
    QTest::newRow("Enter on the default button, once") << "ok" << Steps{Key(Qt::Key_Return)} << ok;
    QTest::newRow("Enter on another button") << "cancel" << Steps{Key(Qt::Key_Return)} << cancel;
    QTest::newRow("Ctrl+Enter") << "t1" << Steps{Key(Qt::Key_Return, Qt::ControlModifier)}
                                << QStringList();
    QTest::newRow("Escape in a text box") << "t1" << Steps{Key(Qt::Key_Escape)} << cancel;
    QTest::newRow("Escape on the default button") << "ok" << Steps{Key(Qt::Key_Escape)} << cancel;
    QTest::newRow("Escape in a multi-line box") << "memo" << Steps{Key(Qt::Key_Escape)} << cancel;
    QTest::newRow("Space on a button") << "cancel" << Steps{Key(Qt::Key_Space)} << cancel;
  }
  // The same keys give the same events in both hosts; the buttons' clicks are those expected,
  // and the focus stays on the control the keys went to.
  void dialogKeys() {
    QFETCH(QString, control);
    QFETCH(Steps, keys);
    QFETCH(QStringList, clicked);
    QtFixture q;
    PlaceButtonsForm(q);
    HeadlessFixture h;
    PlaceButtonsForm(h);
    QVERIFY(q.Show());
    const std::u16string name = control.toStdU16String();
    Control& qc = q.form->Find(name)->control();
    Control& hc = h.form->Find(name)->control();
    qc.FirstWidget()->SetFocus();
    hc.FirstWidget()->SetFocus();
    QWidget* target = QtWidgetOf(qc.FirstWidget());
    QTRY_COMPARE(QApplication::focusWidget(), target);
    q.trace.clear();
    h.trace.clear();

    TypeSteps(target, keys);
    TypeSteps(h.WidgetOf(hc), keys);
    DREMAL_COMPARE_LINES(Events(q.trace), Events(h.trace));
    QStringList clicks;
    for (const auto& line : q.trace) {
      if (line.ends_with(".Click")) clicks << QString::fromStdString(line);
    }
    QCOMPARE(clicks, clicked);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(q.boxes.empty());
  }

  // The default button is drawn as the default; setting another takes it over. Qt's own
  // default-button keys are off on every button.
  void defaultLook() {
    QtFixture q;
    PlaceButtonsForm(q);
    QVERIFY(q.Show());
    auto button = [&](const char16_t* name) {
      return dynamic_cast<QPushButton*>(q.form->Find(name)->control().FirstWidget());
    };
    QVERIFY(button(u"ok")->isDefault());
    QVERIFY(!button(u"cancel")->isDefault());
    QVERIFY(!button(u"ok")->autoDefault());
    QVERIFY(!button(u"cancel")->autoDefault());
    LetMember(q.form->Find(u"cancel")->control(), u"Default", {}, Variant::Bool(true));
    QVERIFY(!button(u"ok")->isDefault());
    QVERIFY(button(u"cancel")->isDefault());
    QCOMPARE(GetMember(q.form->Find(u"ok")->control(), u"Default").ToBool(), false);
  }
};

std::unique_ptr<QObject> NewButtonsTest() { return std::make_unique<ButtonsTest>(); }

}  // namespace dremal::qt::testing

#include "qt_buttons_test.moc"
