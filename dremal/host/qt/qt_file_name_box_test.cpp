// FileNameBox in the Qt host: files dragged from a file manager (a drop of local URLs) fill the
// box with the first file's name in Windows form, as the headless host's drop does; other drag
// data is ignored; the typing filter works on real key events.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "dremal/controls/filename/file_name_box.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

// A Qt host whose drive D is a temporary folder that holds Docs/a.txt and b.txt.
struct DropFixture {
  DropFixture() {
    const std::filesystem::path root = files.path().toStdString();
    std::filesystem::create_directories(root / "Docs");
    std::ofstream(root / "Docs" / "a.txt") << "a";
    std::ofstream(root / "b.txt") << "b";
    platform::PathMapping paths;
    paths.SetConfigFolder(files.path().toStdString());
    paths.SetDrive(u'D', root);
    host = std::make_unique<QtHost>(paths);
    host->SetUserMode(true);
    host->SetTraceSink([this](const std::string& line) { trace.push_back(line); });
    form = &host->NewForm(u"Form1", 0, 0, 7200, 4500);
    box = &form->Place<FileNameBox>(u"f1", Rect{120, 120, 3675, 495});
    edit = dynamic_cast<QLineEdit*>(box->FirstWidget());
  }

  // Drags `data` over the middle of the box and drops it there, as a drag from another program
  // ends; whether the box took it.
  bool Drop(QMimeData& data) {
    const QPoint middle(edit->width() / 2, edit->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    return drop.isAccepted();
  }

  QString Local(const char* relative) const { return files.filePath(QString::fromUtf8(relative)); }

  QTemporaryDir files;
  std::unique_ptr<QtHost> host;
  QtForm* form = nullptr;
  FileNameBox* box = nullptr;
  QLineEdit* edit = nullptr;
  std::vector<std::string> trace;
};

}  // namespace

class FileNameBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void dropTakesTheFirstLocalFile() {
    DropFixture f;
    QVERIFY(f.edit != nullptr);
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/x.txt")),
                  QUrl::fromLocalFile(f.Local("Docs/a.txt")),
                  QUrl::fromLocalFile(f.Local("b.txt"))});
    QVERIFY(f.Drop(data));
    QCOMPARE(ToQString(GetMember(*f.box, u"Text").ToText()), QStringLiteral("D:\\Docs\\a.txt"));
    QCOMPARE(f.edit->text(), QStringLiteral("D:\\Docs\\a.txt"));
    DREMAL_COMPARE_LINES(f.trace, std::vector<std::string>{"event f1.Change"});
    f.box->SetMode(kCheckExistsFileOnly);
    QVERIFY(f.box->ValidateValue());
  }

  void otherDragDataIsIgnored() {
    DropFixture f;
    f.box->SetValue(u"D:\\b.txt");
    f.trace.clear();
    QMimeData text;
    text.setText(QStringLiteral("C:\\typed.txt"));
    QVERIFY(!f.Drop(text));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/x.txt"))});
    f.Drop(remote);
    QCOMPARE(f.edit->text(), QStringLiteral("D:\\b.txt"));
    QVERIFY(f.trace.empty());
  }

  void typingFilter() {
    DropFixture f;
    f.form->Show();
    QVERIFY(QTest::qWaitForWindowActive(&f.form->window()));
    f.edit->setFocus();
    std::vector<int16_t> seen;
    f.box->KeyPress.Connect([&](int16_t& key_ascii) { seen.push_back(key_ascii); });
    TypeSteps(f.edit, StepsOf(u"a:\\/<*\"\r"));
    QCOMPARE(f.edit->text(), QStringLiteral("a:\\"));
    QCOMPARE(seen, (std::vector<int16_t>{'a', ':', '\\', 0, 0, 0, 0, 0}));
  }
};

std::unique_ptr<QObject> NewFileNameBoxTest() { return std::make_unique<FileNameBoxTest>(); }

}  // namespace dremal::qt::testing

#include "qt_file_name_box_test.moc"
