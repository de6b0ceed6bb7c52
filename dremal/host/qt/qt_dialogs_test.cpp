// FileDialogBox and MessageBox in the Qt host: the open dialog is a live QFileDialog set from
// the control's settings, files are picked through its own widgets, and the names come back in
// Windows form; message box styles reach the QMessageBox.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/dialogs/message_box.h"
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

// The texts of a shown window that are words of English: runs of two or more Latin letters in
// its labels, buttons and check boxes, and in the headers of its views. Mnemonics ("はい(&Y)")
// are single letters; file names and filters are the test's own and are left out.
QStringList EnglishIn(QWidget& window) {
  static const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
  QStringList found;
  const auto check = [&](const QString& text) {
    if (text.contains(english)) found << text;
  };
  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (l->isVisible()) check(l->text());
  }
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (b->isVisible()) check(b->text());
  }
  for (QAbstractItemView* v : window.findChildren<QAbstractItemView*>()) {
    if (!v->isVisible() || v->model() == nullptr) continue;
    for (int c = 0; c < v->model()->columnCount(); ++c)
      check(v->model()->headerData(c, Qt::Horizontal).toString());
  }
  return found;
}

// The entries of a text box's context menu, as the user opens it.
QStringList ContextMenuTexts(QLineEdit* edit) {
  QStringList texts;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit, &event);
  return texts;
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

  // With the Japanese catalog (LocaleID 1041) Qt's texts are Japanese too: a Yes/No/Cancel box,
  // a text box's context menu, and the open dialog with its read-only box; back in English with
  // another locale.
  void japaneseLocaleSpeaksJapaneseEverywhere() {
    DialogFixture f;
    f.host->SetLocaleID(1041);
    QVERIFY2(f.host->language().qt_translated(), "qtbase_ja.qm (qt6-translations-l10n) missing");
    auto box = MakeMessageBox(u"保存しますか?", kMsgBoxYesNoCancel, u"注文", nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->buttons().size(), 3);
    QCOMPARE(EnglishIn(*box), QStringList());
    box.reset();

    BareBox& b = f.form->Place<BareBox>(u"b1", Rect{120, 600, 2400, 390});
    f.form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form->window()));
    auto* edit = dynamic_cast<QLineEdit*>(b.FirstWidget());
    b.box().SetText(u"abc");
    const QStringList menu = ContextMenuTexts(edit);
    QCOMPARE(menu.size(), 7);
    for (const QString& entry : menu)
      QVERIFY2(!entry.contains(QRegularExpression("[A-Za-z]{2,}")), qPrintable(entry));

    QStringList in_dialog;
    QString read_only;
    WhenDialogOpens([&](QFileDialog& d) {
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      in_dialog = EnglishIn(d);
      read_only = d.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"))->text();
      Press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(ErrorOf([&] { f.dialog->ShowOpen(); }), 0);
    QCOMPARE(in_dialog, QStringList());
    QCOMPARE(read_only, QString::fromUtf16(u"読み取り専用ファイルとして開く"));

    // Another locale: Qt's texts and the host's are English again.
    f.host->SetLocaleID(1033);
    QVERIFY(!f.host->language().qt_translated());
    QVERIFY(ContextMenuTexts(edit).contains(QStringLiteral("&Undo")));
    WhenDialogOpens([&](QFileDialog& d) {
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      in_dialog = EnglishIn(d);
      read_only = d.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"))->text();
      Press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(ErrorOf([&] { f.dialog->ShowOpen(); }), 0);
    QCOMPARE(read_only, QStringLiteral("Open as read-only"));
    QVERIFY(in_dialog.contains(QStringLiteral("Open as read-only")));
    QVERIFY(in_dialog.size() > 3);
  }

  // The detail view's columns fit their contents once the folder is listed, and the dialog is
  // wide enough to show them all: a long name shows whole.
  void fileDialogColumnsFit() {
    DialogFixture f;
    QFile long_name(f.files.filePath(
        QStringLiteral("Data/an order attachment whose name is longer than a column.txt")));
    QVERIFY(long_name.open(QIODevice::WriteOnly));
    long_name.close();
    bool fits = false;
    QString widths;
    WhenDialogOpens([&](QFileDialog& d) {
      d.setViewMode(QFileDialog::Detail);
      auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(tree != nullptr);
      QTRY_VERIFY(tree->isVisible() && tree->model()->rowCount(tree->rootIndex()) >= 3);
      const QAbstractItemView* view = tree;  // its size hints are public there
      const auto fit = [&] {
        widths.clear();
        for (int c = 0; c < tree->header()->count(); ++c) {
          if (tree->header()->isSectionHidden(c)) continue;
          widths += QStringLiteral("%1/%2 ")
                        .arg(tree->header()->sectionSize(c))
                        .arg(view->sizeHintForColumn(c));
          if (tree->header()->sectionSize(c) < view->sizeHintForColumn(c)) return false;
        }
        return true;
      };
      QTRY_VERIFY2(fit(), qPrintable(widths));
      // The view shows every column side by side (nothing to scroll across to), or the dialog is
      // as wide as the screen lets it be.
      const auto all_shown = [&] {
        return tree->header()->length() <= tree->viewport()->width() ||
               d.frameGeometry().width() >= d.screen()->availableGeometry().width();
      };
      QTRY_VERIFY2(all_shown(), qPrintable(QStringLiteral("%1 > %2")
                                               .arg(tree->header()->length())
                                               .arg(tree->viewport()->width())));
      fits = true;
      Press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(ErrorOf([&] { f.dialog->ShowOpen(); }), 0);
    QVERIFY(fits);
  }

  // An error box is as wide as its title as the title bar shows it ("Warning!! — Order entry"),
  // whatever its prompt: no title bar cuts the title short.
  void messageBoxTitlesFit() {
    const QString display_name = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Order entry"));
    for (const char16_t* title :
         {u"Warning!!", u"警告!!", u"A rather long caption of an error box"}) {
      auto box = MakeMessageBox(u"x", /*OK, warning*/ 48, title, nullptr);
      box->show();
      QVERIFY(QTest::qWaitForWindowExposed(box.get()));
      QFont bold = box->font();
      bold.setBold(true);
      const QString shown = ToQString(title) + QString::fromUtf16(u" \u2014 Order entry");
      QVERIFY2(box->width() > QFontMetrics(bold).horizontalAdvance(shown), qPrintable(shown));
    }
    QGuiApplication::setApplicationDisplayName(display_name);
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
