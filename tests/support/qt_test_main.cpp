// Runs the Qt host's QTest suites in one QApplication (offscreen unless QT_QPA_PLATFORM says
// otherwise).
#include <QApplication>

#include "tests/support/qt_test_support.h"

int main(int argc, char** argv) {
  // QApplication picks its platform plugin while it is constructed, so a later change of the
  // variable would have no effect.
  dremal::qt::testing::DefaultToOffscreen();
  QApplication app(argc, argv);
  int failed = 0;
  const auto run = [&](std::unique_ptr<QObject> suite) {
    // qExec returns nonzero when tests fail, so a failing suite does not stop the next. Each suite
    // is destroyed as its run ends, while app still exists.
    failed += QTest::qExec(suite.get(), argc, argv);
  };
  run(dremal::qt::testing::NewTextBoxTest());
  run(dremal::qt::testing::NewNumInputBoxTest());
  run(dremal::qt::testing::NewSettingHandleTest());
  run(dremal::qt::testing::NewFileNameBoxTest());
  run(dremal::qt::testing::NewWidgetsTest());
  run(dremal::qt::testing::NewSiteTest());
  run(dremal::qt::testing::NewFormHandleTest());
  run(dremal::qt::testing::NewChoiceTest());
  run(dremal::qt::testing::NewDialogsTest());
  run(dremal::qt::testing::NewMemoBoxTest());
  run(dremal::qt::testing::NewListControlsTest());
  run(dremal::qt::testing::NewMoveListTest());
  run(dremal::qt::testing::NewButtonsTest());
  run(dremal::qt::testing::NewPropertyDialogTest());
  // A sum of 256 would reach a POSIX shell as 0, hence the plain 1.
  return failed == 0 ? 0 : 1;
}
