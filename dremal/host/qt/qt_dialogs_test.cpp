// FileDialogBox and MessageBox in the Qt host: the open dialog is a live QFileDialog set from
// the control's settings, files are picked through its own widgets, and the names come back in
// Windows form; message box styles reach the QMessageBox.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "dremal/dialogs/file_dialog_box.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

// A Qt host whose drive D is a temporary folder holding Data\a.txt, b.txt and c.log, and a
// FileDialogBox owned by its form.
struct DialogFixture {
  DialogFixture() {
    QDir(files.path()).mkpath(QStringLiteral("Data"));
    for (const char* name : {"a.txt", "b.txt", "c.log"}) {
      QFile f(files.filePath(QStringLiteral("Data/") + QLatin1String(name)));
      f.open(QIODevice::WriteOnly);
    }
    platform::PathMapping paths;
    paths.SetConfigFolder(config.path().toStdString());
    paths.SetDrive(u'D', files.path().toStdString());
    host = std::make_unique<QtHost>(paths);
    host->SetUserMode(true);
    form = &host->NewForm(u"Form1", 0, 0, 7200, 4500);
    dialog = &form->Place<FileDialogBox>(u"dlgFiles", Rect{120, 120, 240, 225});
    dialog->Sethwnd(form->hWnd());
    dialog->SetInitDir(u"D:\\Data");
    dialog->SetFilter(u"Text (*.txt)|*.txt|Logs|*.log;*.old");
  }

  QTemporaryDir config, files;
  std::unique_ptr<QtHost> host;
  QtForm* form = nullptr;
  FileDialogBox* dialog = nullptr;
};

// The number of the error `call` raises; 0 when it raises none.
int32_t ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void openPicksTwoFiles() {
    DialogFixture f;
    f.dialog->SetAllowMultiselect(kTrue16);
    f.dialog->SetDialogTitle(u"Attach");
    f.dialog->SetDefaultExt(u"txt");
    bool seen = false;
    WhenDialogOpens([&](QFileDialog& d) {
      seen = true;
      QCOMPARE(d.parentWidget(), &f.form->window());
      QCOMPARE(d.windowTitle(), QStringLiteral("Attach"));
      QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
      QCOMPARE(d.fileMode(), QFileDialog::ExistingFiles);
      QCOMPARE(d.acceptMode(), QFileDialog::AcceptOpen);
      QCOMPARE(d.defaultSuffix(), QStringLiteral("txt"));
      QCOMPARE(QDir(d.directory()).canonicalPath(),
               QDir(f.files.filePath(QStringLiteral("Data"))).canonicalPath());
      // Each description with its patterns for Qt to filter by (shown without them).
      QCOMPARE(d.nameFilters(), QStringList({QStringLiteral("Text (*.txt) (*.txt)"),
                                             QStringLiteral("Logs (*.log *.old)")}));
      QVERIFY(d.testOption(QFileDialog::HideNameFilterDetails));
      auto* read_only = d.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"));
      QVERIFY(read_only != nullptr);
      QVERIFY(!read_only->isChecked());
      // The user types two names into the dialog's name field and presses Open.
      auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(edit != nullptr);
      edit->setText(QStringLiteral("\"a.txt\" \"b.txt\""));
      Press(d, QDialogButtonBox::Open);
    });
    std::u16string chosen;
    QCOMPARE(ErrorOf([&] { chosen = f.dialog->FileOpen(); }), 0);
    QVERIFY(seen);
    const std::u16string expected(u"D:\\Data\0a.txt\0b.txt", 19);
    QCOMPARE(ToQString(chosen), ToQString(expected));
    QCOMPARE(ToQString(f.dialog->FileName()), ToQString(expected));
    QCOMPARE(ToQString(f.dialog->FileTitle()), QStringLiteral("a.txt"));
    QCOMPARE(f.dialog->FilterIndex(), int16_t{1});
    QCOMPARE(f.dialog->CancelSelected(), false);
    // Without the Explorer bit: the old style, folder and names separated by blanks.
    f.dialog->SetFlags(kOfnAllowMultiselect);
    WhenDialogOpens([&](QFileDialog& d) {
      QCOMPARE(QDir(d.directory()).canonicalPath(),
               QDir(f.files.filePath(QStringLiteral("Data"))).canonicalPath());
      d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QStringLiteral("\"a.txt\" \"b.txt\""));
      Press(d, QDialogButtonBox::Open);
    });
    QCOMPARE(ErrorOf([&] { f.dialog->ShowOpen(); }), 0);
    QCOMPARE(ToQString(f.dialog->FileName()), QStringLiteral("D:\\Data a.txt b.txt"));
    // One file: its full name in Windows form. (The blank-separated list offered as the name
    // would start the dialog in the drive's folder: Cls empties it.)
    f.dialog->Cls();
    WhenDialogOpens([&](QFileDialog& d) {
      d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("b.txt"));
      Press(d, QDialogButtonBox::Open);
    });
    QCOMPARE(ErrorOf([&] { f.dialog->ShowOpen(); }), 0);
    QCOMPARE(ToQString(f.dialog->FileName()), QStringLiteral("D:\\Data\\b.txt"));
    QCOMPARE(ToQString(f.dialog->FileTitle()), QStringLiteral("b.txt"));
  }

  void cancelKeepsThePickedFilter() {
    DialogFixture f;
    f.dialog->SetFileName(u"D:\\Data\\a.txt");
    WhenDialogOpens([&](QFileDialog& d) {
      QCOMPARE(d.fileMode(), QFileDialog::AnyFile);
      d.selectNameFilter(d.nameFilters().at(1));
      Press(d, QDialogButtonBox::Cancel);
    });
    std::u16string chosen = u"?";
    QCOMPARE(ErrorOf([&] { chosen = f.dialog->FileOpen(); }), 0);
    QCOMPARE(ToQString(chosen), QString());
    QCOMPARE(ToQString(f.dialog->FileName()), QString());
    QCOMPARE(f.dialog->CancelSelected(), true);
    QCOMPARE(f.dialog->FilterIndex(), int16_t{2});
    QCOMPARE(ToQString(f.dialog->FileTitle()), QString());
    // FileOpen turned CancelError on: a cancelled ShowSave raises 32755.
    f.dialog->SetMode(kSaveMode);
    WhenDialogOpens([&](QFileDialog& d) {
      QCOMPARE(d.acceptMode(), QFileDialog::AcceptSave);
      QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("chkReadOnly")) == nullptr);
      Press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(ErrorOf([&] { f.dialog->ShowSave(); }), kCdlCancel);
  }

  void messageBoxStyles() {
    const auto label_of = [](QMessageBox& box) {
      return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    };
    auto plain = MakeMessageBox(u"Save order?", kAnswerOK, u"Order", nullptr);
    QVERIFY(label_of(*plain) != nullptr);
    QVERIFY(!(label_of(*plain)->alignment() & Qt::AlignRight));
    QCOMPARE(plain->layoutDirection(), Qt::LeftToRight);
    auto right = MakeMessageBox(u"Save order?", 4 + kMsgBoxStyleRight, u"Order", nullptr);
    QVERIFY(label_of(*right)->alignment() & Qt::AlignRight);
    auto rtl = MakeMessageBox(u"Save order?", 4 + kMsgBoxStyleRtlReading, u"Order", nullptr);
    QCOMPARE(rtl->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(rtl->buttons().size(), 2);
  }
};

std::unique_ptr<QObject> NewDialogsTest() { return std::make_unique<DialogsTest>(); }

}  // namespace dremal::qt::testing

#include "qt_dialogs_test.moc"
