// QTests of `dremal design`'s designer on a real window (offscreen unless QT_QPA_PLATFORM names a
// platform): changes are marked and never lost without a question, saving keeps the user's
// file.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "tools/dremal/designer.h"

namespace dremal::cli {
namespace {

// A form file in the library's own layout: two labels and a NumInputBox.
const char* const kForm = R"({
  "format": 1,
  "name": "frmTest",
  "caption": "Test",
  "left": 0,
  "top": 0,
  "width": 4800,
  "height": 3600,
  "controls": [
    {
      "class": "Label",
      "name": "lblA",
      "left": 240,
      "top": 240,
      "width": 1200,
      "height": 360,
      "properties": {
        "Caption": "A"
      }
    },
    {
      "class": "NumInputBox",
      "name": "txtB",
      "left": 240,
      "top": 720,
      "width": 2400,
      "height": 390,
      "properties": {
        "MaxLength": 5,
        "Mode": 0
      }
    },
    {
      "class": "Label",
      "name": "lblC",
      "left": 2640,
      "top": 240,
      "width": 1200,
      "height": 360,
      "properties": {}
    }
  ]
}
)";

// A form file opened at design time in a shown window, with its designer.
struct Fixture {
  explicit Fixture(const std::string& text = kForm) {
    file = dir.filePath(QStringLiteral("test.form.json")).toStdString();
    std::ofstream(file, std::ios::binary) << text;
    platform::PathMapping paths;
    paths.SetConfigFolder(dir.path().toStdString());
    host = std::make_unique<qt::QtHost>(paths);
    host->SetUserMode(false);
    form = &host->OpenForm(ReadFormFile(file, &qt::FindQtClass));
    form->Show();
    designer = std::make_unique<Designer>(*host, *form, file, text);
  }
  QWidget& window() const { return form->window(); }

  QTemporaryDir dir;
  std::string file;
  std::unique_ptr<qt::QtHost> host;
  qt::QtForm* form = nullptr;
  std::unique_ptr<Designer> designer;
};

// Answers the next modal message box with `button` once it is up; `text` gets its text.
void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      AnswerBox(button, text);
      return;
    }
    if (text != nullptr) *text = box->text();
    box->button(button)->click();
  });
}

class DesignerTest : public QObject {
  Q_OBJECT

 private slots:
  void ModifiedMarkFollowsChangesAndSave() {
    Fixture f;
    QVERIFY(!f.window().isWindowModified());
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Test[*]"));
    f.designer->SetModified(true);
    QVERIFY(f.window().isWindowModified());
    // Ctrl+S saves and clears the mark.
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    QTest::keyClick(&f.window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.designer->modified());
    QVERIFY(!f.window().isWindowModified());
  }

  void ClosePromptAnswers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
  }
  void ClosePromptAnswers() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Fixture f;
    f.form->Find(u"txtB")->SetLeft(480);
    f.designer->SetModified(true);
    QString text;
    AnswerBox(static_cast<QMessageBox::StandardButton>(answer), &text);
    QCOMPARE(f.window().close(), closes);
    QVERIFY(text.contains(QStringLiteral("Save the changes")));
    QCOMPARE(f.window().isVisible(), !closes);
    const FormRecord back = ReadFormFile(f.file, &qt::FindQtClass);
    QCOMPARE(back.controls[1].left, saved ? 480.0f : 240.0f);
  }

  void UnchangedFormClosesWithoutAQuestion() {
    Fixture f;
    QVERIFY(f.window().close());
  }

  void FailedSaveSaysWhyAndKeepsTheWindow() {
    Fixture f;
    f.designer->SetModified(true);
    std::filesystem::remove(f.file);
    std::filesystem::create_directory(f.file);  // a folder cannot be replaced by the file
    QString why;
    AnswerBox(QMessageBox::Ok, &why);
    QVERIFY(!f.designer->Save());
    QVERIFY(why.contains(QStringLiteral("was not saved")));
    QVERIFY(f.designer->modified());
    // Closing asks; Save fails again and the window stays.
    AnswerBox(QMessageBox::Save);
    AnswerBox(QMessageBox::Ok);
    QVERIFY(!f.window().close());
    QVERIFY(f.window().isVisible());
  }
};

}  // namespace
}  // namespace dremal::cli

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dremal::cli::DesignerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "designer_test.moc"
