// FormHandle in the Qt host: SetFormTop adds or removes the window's stays-on-top hint and
// keeps the window where it is, with its other flags; SetFormCenter moves the real window.
#include <QWidget>

#include "dremal/utilities/form_handle.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

// Drives FormHandle's two calls against a shown window and checks both sides of each result: the
// form's own values in twips and the QWidget's in pixels. Each slot builds its own QtFixture, so
// no form or trace carries over to the other.
class FormHandleTest : public QObject {
  Q_OBJECT

 private slots:
  void setFormTopKeepsThePositionAndTheOtherFlags() {
    QtFixture f;
    f.form->SetLeft(1500);
    f.form->SetTop(1200);
    auto& fh = static_cast<FormHandle&>(
        f.form->Load(FormHandle::Class(), u"fh", {0, 0, 0, 0}, PropertyBag()).control());
    QVERIFY(f.Show());
    QWidget& window = f.form->window();
    const QPoint pos = window.pos();
    const QSize size = window.size();
    // The hint is masked out here and in the loop, so one comparison covers the remaining flags
    // whether the window is on top or not.
    const Qt::WindowFlags others = window.windowFlags() & ~Qt::WindowStaysOnTopHint;

    struct Step {
      const char* name;
      int32_t mode;
      int32_t result;
      bool on_top;
    };
    // The steps build on one another: mode 2 comes while the hint is on and must leave it on, mode
    // -1 comes while it is off.
    const Step steps[] = {
        {"topmost", kFormTopMost, 1, true},        {"topmost again", kFormTopMost, 1, true},
        {"mode 2 changes nothing", 2, 0, true},    {"not topmost", kFormNotTopMost, 1, false},
        {"mode -1 changes nothing", -1, 0, false},
    };
    for (const Step& s : steps) {
      QCOMPARE(fh.SetFormTop(s.mode), s.result);
      QTest::qWait(100);
      QVERIFY2(window.testAttribute(Qt::WA_WState_Visible), s.name);
      QVERIFY2(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == s.on_top, s.name);
      QVERIFY2((window.windowFlags() & ~Qt::WindowStaysOnTopHint) == others, s.name);
      QCOMPARE(window.pos(), pos);
      QCOMPARE(window.size(), size);
      QCOMPARE(f.form->TopMost(), s.on_top);
    }
    QCOMPARE(f.form->Left(), 1500.0f);
    QCOMPARE(f.form->Top(), 1200.0f);
    // Five calls leave three lines: the repeated topmost is traced again, the two modes that
    // return 0 are not.
    const std::vector<std::string> expected = {"window Form1 topmost", "window Form1 topmost",
                                               "window Form1 notopmost"};
    DREMAL_COMPARE_LINES(f.trace, expected);
  }

  void setFormCenterMovesTheWindow() {
    QtFixture f;
    auto& fh = static_cast<FormHandle&>(
        f.form->Load(FormHandle::Class(), u"fh", {0, 0, 0, 0}, PropertyBag()).control());
    QVERIFY(f.Show());
    fh.SetFormCenter();
    // With a screen 15360 twips wide and a form of 7200, left is (15360 - 7200) / 2 = 4080, pixel
    // 272 at 15 twips per pixel.
    const float left = (f.host->ScreenWidth() - f.form->Width()) / 2;
    const float top = (f.host->ScreenHeight() - f.form->Height()) / 2;
    QCOMPARE(f.form->Left(), left);
    QCOMPARE(f.form->Top(), top);
    QCOMPARE(f.form->window().pos(),
             QPoint(qt::ToPixelsX(*f.host, left), qt::ToPixelsY(*f.host, top)));
  }
};

std::unique_ptr<QObject> NewFormHandleTest() { return std::make_unique<FormHandleTest>(); }

}  // namespace dremal::qt::testing

#include "qt_form_handle_test.moc"
