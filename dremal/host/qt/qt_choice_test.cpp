// BooleanBox and SingleOption in the Qt host: a real mouse click and Space on the box or the
// button raise Click (with the mouse and key events around it) exactly as the headless host's
// widgets do for the same input, and leave the same Value.
#include <QAbstractButton>
#include <QApplication>

#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/single_option.h"
#include "dremal/host/qt/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

enum class Input { kMouseClick, kSpace };

// Near the left edge, half way down: on the box or the button's circle.
QPoint ClickPoint(const QWidget& w) { return QPoint(8, w.height() / 2); }

void Apply(Input input, QtFixture& q, Control& qc, Control& hc) {
  auto* qw = dynamic_cast<QWidget*>(qc.FirstWidget());
  auto& hw = HeadlessFixture::WidgetOf(hc);
  if (input == Input::kSpace) {
    TypeSteps(qw, {Key(Qt::Key_Space)});
    TypeSteps(hw, {Key(Qt::Key_Space)});
    return;
  }
  const QPoint at = ClickPoint(*qw);
  QTest::mouseClick(qw, Qt::LeftButton, {}, at);
  const float x = at.x() * q.host->TwipsPerPixelX();
  const float y = at.y() * q.host->TwipsPerPixelY();
  using Action = headless::HeadlessWidgetBase::MouseAction;
  hw.UserMouse(Action::kDown, kMouseButtonLeft, 0, x, y);
  hw.UserMouse(Action::kUp, kMouseButtonLeft, 0, x, y);
  hw.UserClick();
}

// Places C in both hosts, gives its widget the focus, runs the inputs and compares the traces
// and the values.
template <class C>
void CompareHosts(const std::vector<Input>& inputs) {
  QtFixture q;
  C& qc = q.Place<C>(u"c1");
  HeadlessFixture h;
  C& hc = h.Place<C>(u"c1");
  QVERIFY(q.Show());
  qc.FirstWidget()->SetFocus();
  hc.FirstWidget()->SetFocus();
  q.trace.clear();
  h.trace.clear();
  for (Input input : inputs) Apply(input, q, qc, hc);
  DREMAL_COMPARE_LINES(q.trace, h.trace);
  QCOMPARE(bool(qc.Value()), bool(hc.Value()));
  const auto clicks = std::count(q.trace.begin(), q.trace.end(), std::string("event c1.Click"));
  QVERIFY(clicks > 0);
}

}  // namespace

class ChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void booleanBox() {
    CompareHosts<BooleanBox>({Input::kMouseClick});
    CompareHosts<BooleanBox>({Input::kSpace, Input::kMouseClick, Input::kSpace});
  }

  // The second click and Space find the button selected: nothing changes, no Click.
  void singleOption() {
    CompareHosts<SingleOption>({Input::kMouseClick});
    CompareHosts<SingleOption>({Input::kSpace, Input::kMouseClick, Input::kSpace});
  }

  void clickChecksTheBox() {
    QtFixture q;
    BooleanBox& b = q.Place<BooleanBox>(u"b1");
    QVERIFY(q.Show());
    auto* w = dynamic_cast<QWidget*>(b.FirstWidget());
    QTest::mouseClick(w, Qt::LeftButton, {}, ClickPoint(*w));
    QCOMPARE(b.Value().raw, int16_t{-1});
    b.SetValue(Bool16{0});
    QCOMPARE(qobject_cast<QAbstractButton*>(w)->isChecked(), false);
  }
};

std::unique_ptr<QObject> NewChoiceTest() { return std::make_unique<ChoiceTest>(); }

}  // namespace dremal::qt::testing

#include "qt_choice_test.moc"
