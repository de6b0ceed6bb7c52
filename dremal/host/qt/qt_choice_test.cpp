// The choice controls in the Qt host: a real mouse click and Space on a BooleanBox or a
// SingleOption raise Click (with the mouse and key events around it) exactly as the headless
// host's widgets do for the same input, and leave the same Value; a click on an option of a
// MultiOption selects it and raises nothing, and the arrow keys move between its options, as in
// the headless host.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>

#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/multi_option.h"
#include "dremal/controls/choice/single_option.h"
#include "tests/support/qt_test_support.h"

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

// The row of the frame's top line: the first dark row down the middle of the frame drawn
// without its buttons at `scale` device pixels a pixel; in pixels.
double FrameLineRow(QWidget& frame, qreal scale) {
  QImage image(frame.size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  frame.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  // The line is darker than the frame's inside and than what is around it.
  constexpr int kDarker = 10;
  const int x = image.width() / 2;
  const int inside = qGray(image.pixel(x, image.height() / 2));
  for (int y = 0; y < image.height(); ++y) {
    const QRgb p = image.pixel(x, y);
    if (qAlpha(p) != 0 && qGray(p) < inside - kDarker) return y / scale;
  }
  return -1;
}

}  // namespace

class ChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  // Screen readers hear SingleOption and MultiOption's buttons as radio buttons with their
  // checked state, and nothing of a control's hidden widgets.
  void optionButtonsAreRadioButtons() {
    QtFixture q;
    auto& single = q.Place<SingleOption>(u"so", {120, 120, 2400, 390});
    auto& multi = q.Place<MultiOption>(u"mo", {120, 600, 4200, 1500});
    QVERIFY(q.Show());
    single.SetValue(true);
    for (Widget* w : {single.FirstWidget(), multi.FindWidget(u"optChildOption", 0)}) {
      auto* button = dynamic_cast<QWidget*>(w);
      QVERIFY(button != nullptr);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
      QVERIFY(a != nullptr);
      QCOMPARE(a->role(), QAccessible::RadioButton);
      QVERIFY(a->state().checkable);
      QCOMPARE(bool(a->state().checked), qobject_cast<QAbstractButton*>(button)->isChecked());
    }
    QVERIFY(QAccessible::queryAccessibleInterface(dynamic_cast<QWidget*>(single.FirstWidget()))
                ->state()
                .checked);
  }

  // The frame's line is drawn half the caption font's height below its top, with a caption or
  // without, as the option grid's layout assumes: the first row of buttons at the default
  // OptionTop sits below the line, at 1x and 2x, in the default font and in a Japanese one.
  void multiOptionFirstRowSitsInsideItsFrame_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("font");
    QTest::addColumn<double>("scale");
    for (const double scale : {1.0, 2.0}) {
      QTest::addRow("no caption %gx", scale) << QString() << QString() << scale;
      QTest::addRow("caption %gx", scale) << "Pay" << QString() << scale;
      QTest::addRow("Japanese caption %gx", scale)
          << QString::fromUtf16(u"支払") << "Noto Sans CJK JP" << scale;
    }
  }
  void multiOptionFirstRowSitsInsideItsFrame() {
    QFETCH(QString, caption);
    QFETCH(QString, font);
    QFETCH(double, scale);
    QtFixture q;
    auto& mo = q.Place<MultiOption>(u"mo", {120, 120, 4200, 1500});
    mo.SetCaption(FromQString(caption));
    if (!font.isEmpty()) {
      auto f = mo.CaptionFont()->Clone();
      f->SetName(FromQString(font));
      mo.SetCaptionFont(f);
    }
    QVERIFY(q.Show());
    auto* frame = dynamic_cast<QGroupBox*>(mo.FindWidget(u"frameContainer", std::nullopt));
    QVERIFY(frame != nullptr);
    const double line = FrameLineRow(*frame, scale);
    const double half_font = frame->fontMetrics().height() / 2.0;
    QVERIFY2(line >= half_font - 1.5 && line <= half_font + 1.5,
             qPrintable(QStringLiteral("line %1, half the font %2").arg(line).arg(half_font)));
    auto* first = dynamic_cast<QWidget*>(mo.FindWidget(u"optChildOption", 0));
    QVERIFY(first != nullptr);
    QVERIFY2(
        first->geometry().top() > line,
        qPrintable(
            QStringLiteral("button at %1, line at %2").arg(first->geometry().top()).arg(line)));
  }

  void booleanBox() {
    CompareHosts<BooleanBox>({Input::kMouseClick});
    CompareHosts<BooleanBox>({Input::kSpace, Input::kMouseClick, Input::kSpace});
  }

  // The second click and Space find the button selected: nothing changes, no Click.
  void singleOption() {
    CompareHosts<SingleOption>({Input::kMouseClick});
    CompareHosts<SingleOption>({Input::kSpace, Input::kMouseClick, Input::kSpace});
  }

  // 12 options in 3 rows: a real click on option 7 selects it; nothing is raised in either
  // host, and both read Value 7.
  void multiOptionClick() {
    QtFixture q;
    MultiOption& qm = q.Place<MultiOption>(u"m1", {120, 120, 6195, 1215});
    HeadlessFixture h;
    MultiOption& hm = h.Place<MultiOption>(u"m1", {120, 120, 6195, 1215});
    for (MultiOption* m : {&qm, &hm}) {
      m->SetOptionNumPerLine(4);
      m->SetOptionNum(12);
    }
    QVERIFY(q.Show());
    // A Qt click also focuses the button; the focus is put there first in both hosts.
    qm.FindWidget(u"optChildOption", 7)->SetFocus();
    hm.FindWidget(u"optChildOption", 7)->SetFocus();
    q.trace.clear();
    h.trace.clear();
    auto* qw = dynamic_cast<QWidget*>(qm.FindWidget(u"optChildOption", 7));
    QVERIFY(qw != nullptr && qw->isVisible());
    QTest::mouseClick(qw, Qt::LeftButton, {}, ClickPoint(*qw));
    dynamic_cast<headless::HeadlessWidgetBase&>(*hm.FindWidget(u"optChildOption", 7)).UserClick();
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(qm.Value(), int16_t{7});
    QCOMPARE(hm.Value(), int16_t{7});
    QVERIFY(
        !qobject_cast<QAbstractButton*>(dynamic_cast<QWidget*>(qm.FindWidget(u"optChildOption", 0)))
             ->isChecked());
  }

  // Right and Left move the selection and the focus between the options, around the ends, with
  // the same trace as in the headless host.
  void arrowKeysMoveBetweenOptions() {
    QtFixture q;
    MultiOption& qm = q.Place<MultiOption>(u"m1", {120, 120, 6195, 1215});
    HeadlessFixture h;
    MultiOption& hm = h.Place<MultiOption>(u"m1", {120, 120, 6195, 1215});
    for (MultiOption* m : {&qm, &hm}) m->SetOptionNum(3);
    QVERIFY(q.Show());
    qm.FindWidget(u"optChildOption", 0)->SetFocus();
    hm.FindWidget(u"optChildOption", 0)->SetFocus();
    q.trace.clear();
    h.trace.clear();
    const std::vector<KeyStep> keys{Key(Qt::Key_Right), Key(Qt::Key_Right), Key(Qt::Key_Right),
                                    Key(Qt::Key_Left)};
    for (const KeyStep& k : keys) {
      TypeSteps(QApplication::focusWidget(), {k});
      TypeSteps(dynamic_cast<headless::HeadlessWidgetBase&>(
                    *hm.FindWidget(u"optChildOption", static_cast<int16_t>(hm.Value()))),
                {k});
    }
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(qm.Value(), int16_t{2});
    QCOMPARE(hm.Value(), int16_t{2});
  }

  // The options of a MultiOption are one Tab stop: Tab reaches the selected option (the first
  // while none is) and leaves the group at the next Tab; a click still focuses any option.
  void optionsAreOneTabStop() {
    QtFixture q;
    MultiOption& m = q.Place<MultiOption>(u"m1", {120, 120, 6195, 1215});
    m.SetOptionNum(4);
    QVERIFY(q.Show());
    auto option = [&](int16_t i) {
      return dynamic_cast<QWidget*>(m.FindWidget(u"optChildOption", i));
    };
    QCOMPARE(option(0)->focusPolicy(), Qt::StrongFocus);
    for (int16_t i = 1; i < 4; ++i) QCOMPARE(option(i)->focusPolicy(), Qt::ClickFocus);
    m.SetValue(int16_t{2});
    for (int16_t i = 0; i < 4; ++i) {
      QCOMPARE(option(i)->focusPolicy(), i == 2 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // The group's Tab stop is its only stop in the window's focus chain.
    QWidget* next = option(2)->nextInFocusChain();
    while (next != option(2) && !(next->focusPolicy() & Qt::TabFocus))
      next = next->nextInFocusChain();
    for (int16_t i = 0; i < 4; ++i) {
      if (i != 2) QVERIFY(next != option(i));
    }
  }

  // The frame shows the caption in CaptionColor and CaptionFont.
  void frameCaptionFollowsColourAndFont() {
    QtFixture q;
    MultiOption& m = q.Place<MultiOption>(u"m1", {120, 120, 6195, 1215});
    QVERIFY(q.Show());
    auto font = m.CaptionFont()->Clone();
    font->SetBold(true);
    m.SetCaption(u"Colour");
    m.SetCaptionColor(255);
    m.SetCaptionFont(font);
    auto* frame = dynamic_cast<QWidget*>(m.FindWidget(u"frameContainer", std::nullopt));
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(frame->font().bold());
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
