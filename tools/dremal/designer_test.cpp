// QTests of `dremal design`'s designer on a real window (offscreen unless QT_QPA_PLATFORM names a
// platform): changes are marked and never lost without a question, saving keeps the user's
// file.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_property_dialog.h"
#include "dremal/module/classes.h"
#include "tools/dremal/design_surface.h"
#include "tools/dremal/designer.h"
#include "tools/dremal/property_list.h"
#include "tools/dremal/toolbox.h"

namespace dremal::cli {
namespace {

// A form file in the library's own layout: two labels, a NumInputBox and a FileDialogBox.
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
    },
    {
      "class": "FileDialogBox",
      "name": "dlgD",
      "left": 240,
      "top": 2400,
      "width": 480,
      "height": 480
    }
  ]
}
)";

// Binary mode leaves line ends alone, so the result can be compared byte for byte with kForm.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A form file opened at design time in a shown window, with its designer.
struct Fixture {
  // The order counts: the file exists before it is read, and design mode and both handlers are set
  // before OpenForm, so a box or error raised while the controls load is already caught. The
  // designer gets the same text that went to disk.
  explicit Fixture(const std::string& text = kForm) {
    file = dir.filePath(QStringLiteral("test.form.json")).toStdString();
    // The unnamed stream closes at the end of this statement, so the whole text is on disk when
    // ReadFormFile opens it.
    std::ofstream(file, std::ios::binary) << text;
    platform::PathMapping paths;
    paths.SetConfigFolder(dir.path().toStdString());
    host = std::make_unique<qt::QtHost>(paths);
    host->SetUserMode(false);
    // Answers at once with the style's default button and keeps the prompt, so a message box of
    // the host doesn't hold up a test. The designer's own questions are QMessageBoxes and are
    // answered by AnswerBox.
    host->SetMsgBoxHandler([this](const qt::MsgBoxRequest& r) {
      boxes.push_back(qt::ToQString(r.prompt));
      return MsgBoxDefaultAnswer(r.style);
    });
    host->SetErrorHandler(
        [this](const Error& e, const ErrorOrigin&) { errors.push_back(e.number()); });
    form = &host->OpenForm(ReadFormFile(file, &qt::FindQtClass));
    form->Show();
    designer = std::make_unique<Designer>(*host, *form, file, text);
    // The designer's shortcuts work in the active window.
    active = QTest::qWaitForWindowActive(&form->window());
  }
  QWidget& window() const { return form->window(); }

  // Members go in reverse order of declaration: the designer before the host and form it was
  // given, and the folder last, after everything that may use the file in it.
  QTemporaryDir dir;
  std::string file;
  std::unique_ptr<qt::QtHost> host;
  qt::QtForm* form = nullptr;
  std::unique_ptr<Designer> designer;
  // False when the wait ran out. The constructor doesn't fail on it, so a test that depends on an
  // active window checks it itself.
  bool active = false;
  std::vector<QString> boxes;   // the prompts of the host's message boxes
  std::vector<int32_t> errors;  // the errors the host reported
};

// Answers the next modal message box with `button` once it is up; `text` gets its text.
void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr) {
  // Call this before the code that opens the box, since a modal box holds its caller until it is
  // answered; the timer then fires inside the box's own event loop. With no box up yet, the
  // function queues itself again. The pointer is copied, so the QString must live until the box is
  // answered.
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

// Takes twips on the form. The tests use the result as a point on the surface, so they count on
// form and surface having the same origin.
QPoint Pixels(const Fixture& f, float x, float y) {
  return QPoint(qt::ToPixelsX(*f.host, x), qt::ToPixelsY(*f.host, y));
}

// A control's position and size (twips); -1s for none.
QRectF RectOf(const Fixture& f, std::u16string_view name) {
  const qt::QtSite* s = f.form->Find(name);
  return s == nullptr ? QRectF(-1, -1, -1, -1)
                      : QRectF(s->Left(), s->Top(), s->Width(), s->Height());
}

// Keeps the order of SelectedSites, which the tests check too: Ctrl+click appends to the
// selection, while a rubber band gives the form's order.
std::u16string Names(const Designer& d) {
  std::u16string names;
  for (const qt::QtSite* s : d.SelectedSites()) names += (names.empty() ? u"" : u" ") + s->name();
  return names;
}

// Qt Test runs each private slot as a test, except that one ending in _data supplies the rows for
// its namesake. Each test builds its own Fixture, so no form, file or undo stack carries over. The
// tests act through the designer's methods or through events sent to its surface, then look at the
// controls, the undo stack and the file.
class DesignerTest : public QObject {
  Q_OBJECT

 private slots:
  void ModifiedMarkFollowsTheUndoStackAndSave() {
    Fixture f;
    QVERIFY(f.active);
    QVERIFY(!f.window().isWindowModified());
    // [*] is Qt's placeholder for the modified mark; windowTitle() returns it unexpanded, so the
    // title itself does not tell whether the form is changed.
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Test[*]"));
    f.designer->Select({u"txtB"});
    f.designer->MoveSelection(120, 0);
    QVERIFY(f.window().isWindowModified());
    f.designer->undo_stack().undo();  // back where the file is
    QVERIFY(!f.window().isWindowModified());
    f.designer->undo_stack().redo();
    QVERIFY(f.window().isWindowModified());
    // Ctrl+S saves and clears the mark.
    QTest::keyClick(&f.designer->surface(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!f.window().isWindowModified());
    // Read from disk, not from the form: controls[1] is txtB, and 240 + 120 = 360.
    QCOMPARE(ReadFormFile(f.file, &qt::FindQtClass).controls[1].left, 360.0f);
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
    f.designer->Select({u"txtB"});
    f.designer->MoveSelection(240, 0);
    QString text;
    // Queued ahead of close(), which does not return until the question has its answer.
    AnswerBox(static_cast<QMessageBox::StandardButton>(answer), &text);
    QCOMPARE(f.window().close(), closes);
    QVERIFY(text.contains(QStringLiteral("Save the changes")));
    QCOMPARE(f.window().isVisible(), !closes);
    // txtB's left is 240 + 240 = 480 on disk only after Save. Discard and Cancel both leave 240
    // and differ in whether the window stays.
    const FormRecord back = ReadFormFile(f.file, &qt::FindQtClass);
    QCOMPARE(back.controls[1].left, saved ? 480.0f : 240.0f);
  }

  void UnchangedFormClosesWithoutAQuestion() {
    Fixture f;
    // No answer is queued, so close() can only get through here without a question.
    QVERIFY(f.window().close());
  }

  void FailedSaveSaysWhyAndKeepsTheWindow() {
    Fixture f;
    f.designer->Select({u"txtB"});
    f.designer->MoveSelection(240, 0);
    // The file has to go first, as create_directory does not turn an existing file into a folder.
    std::filesystem::remove(f.file);
    std::filesystem::create_directory(f.file);  // a folder cannot be replaced by the file
    QString why;
    AnswerBox(QMessageBox::Ok, &why);
    QVERIFY(!f.designer->Save());
    QVERIFY(why.contains(QStringLiteral("was not saved")));
    // The mark must outlive a failed save, or the next close would lose the change without asking.
    QVERIFY(f.designer->modified());
    // Closing asks; Save fails again and the window stays.
    AnswerBox(QMessageBox::Save);
    AnswerBox(QMessageBox::Ok);
    QVERIFY(!f.window().close());
    QVERIFY(f.window().isVisible());
  }

  void ClickSelectsCtrlClickAddsRubberBandSelectsSeveral() {
    Fixture f;
    QWidget* s = &f.designer->surface();
    // (300, 800) lies in txtB, which spans 240 to 2640 by 720 to 1110; (300, 300) below lies in
    // lblA, 240 to 1440 by 240 to 600.
    QTest::mouseClick(s, Qt::LeftButton, {}, Pixels(f, 300, 800));
    QCOMPARE(Names(*f.designer), u"txtB");
    QTest::mouseClick(s, Qt::LeftButton, Qt::ControlModifier, Pixels(f, 300, 300));
    QCOMPARE(Names(*f.designer), u"txtB lblA");
    // Ctrl+click on a control that is already selected takes it out and leaves the others.
    QTest::mouseClick(s, Qt::LeftButton, Qt::ControlModifier, Pixels(f, 300, 800));
    QCOMPARE(Names(*f.designer), u"lblA");
    QTest::mouseClick(s, Qt::LeftButton, {}, Pixels(f, 4000, 3000));  // the form: none
    QCOMPARE(Names(*f.designer), u"");
    // A band from the form's top left to the middle of txtB touches lblA and txtB, not lblC.
    QTest::mousePress(s, Qt::LeftButton, {}, Pixels(f, 60, 60));
    // The band ends at x 1000, short of lblA's right edge at 1440 and txtB's at 2640, so touching
    // a control is enough to select it. lblC starts at 2640, well outside.
    QTest::mouseMove(s, Pixels(f, 1000, 900));
    QTest::mouseRelease(s, Qt::LeftButton, {}, Pixels(f, 1000, 900));
    QCOMPARE(Names(*f.designer), u"lblA txtB");
    QVERIFY(!f.designer->modified());  // selecting changes nothing
  }

  void DragMovesSnappedToTheGridAndUndoRedoIt() {
    Fixture f;
    QWidget* s = &f.designer->surface();
    QTest::mousePress(s, Qt::LeftButton, {}, Pixels(f, 300, 800));
    // The move is given in twips but happens in whole pixels, so the drag is only about 500 by
    // 130. The raw target near 740, 850 is not on the grid, and snapping makes the expected
    // numbers exact.
    QTest::mouseMove(s, Pixels(f, 300 + 500, 800 + 130));
    QTest::mouseRelease(s, Qt::LeftButton, {}, Pixels(f, 300 + 500, 800 + 130));
    // 240 + ~500 snaps to 720, 720 + ~130 to 840.
    QCOMPARE(RectOf(f, u"txtB"), QRectF(720, 840, 2400, 390));
    // One undo takes back both axes of the drag, and the size is the same throughout.
    f.designer->undo_stack().undo();
    QCOMPARE(RectOf(f, u"txtB"), QRectF(240, 720, 2400, 390));
    f.designer->undo_stack().redo();
    QCOMPARE(RectOf(f, u"txtB"), QRectF(720, 840, 2400, 390));
  }

  void HandleResizesSnappedToTheGrid() {
    Fixture f;
    f.designer->Select({u"lblA"});
    QWidget* s = &f.designer->surface();
    // lblA: 240, 240, 1200 x 360; its bottom right handle at 1440, 600.
    QTest::mousePress(s, Qt::LeftButton, {}, Pixels(f, 1440, 600) - QPoint(1, 1));
    QTest::mouseMove(s, Pixels(f, 1440 + 250, 600 + 250));
    QTest::mouseRelease(s, Qt::LeftButton, {}, Pixels(f, 1440 + 250, 600 + 250));
    QCOMPARE(RectOf(f, u"lblA"), QRectF(240, 240, 1440, 600));
    // Undo and redo go through the surface's shortcuts here, where the drag test calls the stack
    // directly.
    QTest::keyClick(s, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(RectOf(f, u"lblA"), QRectF(240, 240, 1200, 360));
    QTest::keyClick(s, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(RectOf(f, u"lblA"), QRectF(240, 240, 1440, 600));
  }

  void ArrowsMoveAndShiftArrowsResizeByAGridStep() {
    Fixture f;
    // A step other than the default shows that the arrows follow the grid setting: 240 + 60 = 300
    // and 720 + 60 = 780.
    f.designer->SetGrid(60);
    f.designer->Select({u"txtB", u"lblA"});
    QWidget* s = &f.designer->surface();
    QTest::keyClick(s, Qt::Key_Right);
    QTest::keyClick(s, Qt::Key_Down);
    QCOMPARE(RectOf(f, u"txtB"), QRectF(300, 780, 2400, 390));
    QCOMPARE(RectOf(f, u"lblA"), QRectF(300, 300, 1200, 360));
    // With Shift the left arrow narrows the control, 1200 - 60 = 1140, and its position stays at
    // 300, 300.
    QTest::keyClick(s, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(RectOf(f, u"lblA"), QRectF(300, 300, 1140, 360));
    QTest::keyClick(s, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(RectOf(f, u"lblA"), QRectF(300, 300, 1140, 420));
    // Each key press is one step even though it changes two controls, so four undos bring both
    // back to where they began.
    QCOMPARE(f.designer->undo_stack().count(), 4);
    for (int i = 0; i < 4; ++i) f.designer->undo_stack().undo();
    QCOMPARE(RectOf(f, u"lblA"), QRectF(240, 240, 1200, 360));
    QCOMPARE(RectOf(f, u"txtB"), QRectF(240, 720, 2400, 390));
  }

  void DeleteRemovesAndUndoBringsBackTheWholeControl() {
    Fixture f;
    f.designer->Select({u"txtB"});
    QTest::keyClick(&f.designer->surface(), Qt::Key_Delete);
    QVERIFY(f.form->Find(u"txtB") == nullptr);
    QVERIFY(f.designer->modified());
    f.designer->undo_stack().undo();
    qt::QtSite* back = f.form->Find(u"txtB");
    QVERIFY(back != nullptr);
    QCOMPARE(RectOf(f, u"txtB"), QRectF(240, 720, 2400, 390));
    // A newly placed NumInputBox has MaxLength 0, so 5 shows that the saved properties came back
    // and not just a control of the same class and name.
    QCOMPARE(GetMember(*back, u"MaxLength").ToInt32(), 5);
    QCOMPARE(f.form->sites()[1].get(), back);  // at its place in the control order
    // Saved now, the file is what it was, to the byte.
    QVERIFY(!f.designer->modified());
    QVERIFY(f.designer->Save());
    // This covers small differences in kForm as well: lblC has an empty "properties" object and
    // dlgD has none, and both must be written that way.
    QCOMPARE(ReadAll(f.file), std::string(kForm));
    // Saving keeps the undo stack, so the undone delete can still be redone afterwards.
    f.designer->undo_stack().redo();
    QVERIFY(f.form->Find(u"txtB") == nullptr);
  }

  void UndoRestoresTheWholeStateOfAChange() {
    Fixture f;
    // One step that changes interlocked properties: undone at once, whatever their order.
    f.designer->Change(QStringLiteral("Properties"), {u"txtB"}, [&] {
      LetMember(*f.form->Find(u"txtB"), u"MaxLength", {}, Variant::Int32(9));
      LetMember(*f.form->Find(u"txtB"), u"Mode", {}, Variant::Int32(1));
    });
    QCOMPARE(f.designer->undo_stack().count(), 1);
    f.designer->undo_stack().undo();
    QCOMPARE(GetMember(*f.form->Find(u"txtB"), u"MaxLength").ToInt32(), 5);
    QCOMPARE(GetMember(*f.form->Find(u"txtB"), u"Mode").ToInt32(), 0);
    // A change that changes nothing is no step.
    f.designer->Change(QStringLiteral("Nothing"), {u"txtB"}, [] {});
    QCOMPARE(f.designer->undo_stack().count(), 1);
  }

  void TabWalksTheControlsInTheFormsOrder() {
    Fixture f;
    QWidget* s = &f.designer->surface();
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Tab);
    QCOMPARE(Names(*f.designer), u"lblA");
    QTest::keyClick(s, Qt::Key_Tab);
    QCOMPARE(Names(*f.designer), u"txtB");
    // These two presses pass lblC and reach dlgD, the last control; the next one wraps round to
    // lblA.
    QTest::keyClick(s, Qt::Key_Tab);
    QTest::keyClick(s, Qt::Key_Tab);
    QCOMPARE(Names(*f.designer), u"dlgD");
    QTest::keyClick(s, Qt::Key_Tab);
    QCOMPARE(Names(*f.designer), u"lblA");
    // Qt delivers Shift+Tab as Key_Backtab, so the test sends that key. From the first control it
    // wraps to the last.
    QTest::keyClick(s, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Names(*f.designer), u"dlgD");
  }

  void TheControlsNeverGetTheKeys() {
    Fixture f;
    // The keys are sent straight to the widget inside the control, as if it had the focus. A cast
    // that fails gives null, which is checked before any key is sent.
    QWidget* edit = dynamic_cast<QWidget*>(f.form->Find(u"txtB")->control().FirstWidget());
    QVERIFY(edit != nullptr);
    const Variant before = GetMember(*f.form->Find(u"txtB"), u"Text");
    f.designer->Select({u"txtB"});
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(GetMember(*f.form->Find(u"txtB"), u"Text").ToText(), before.ToText());
    // 240 + 120 = 360, one step of the grid a designer has when SetGrid was not called.
    QCOMPARE(RectOf(f, u"txtB"), QRectF(360, 720, 2400, 390));  // the arrow moved it
  }

  void PropertyListShowsTheFirstSelectedControlsSavedProperties() {
    Fixture f;
    PropertyList& list = f.designer->property_list();
    QVERIFY(list.Names().empty());
    // With several controls selected the list shows the first one named here, txtB, though lblA
    // comes earlier on the form.
    f.designer->Select({u"txtB", u"lblA"});
    QCOMPARE(list.control(), u"txtB");
    const std::vector<std::u16string> names = list.Names();
    // LowerLimit and UpperLimit are not in kForm, so the list must offer properties that the file
    // leaves out, too.
    for (const char16_t* p : {u"MaxLength", u"Mode", u"LowerLimit", u"UpperLimit"})
      QVERIFY(std::find(names.begin(), names.end(), p) != names.end());
    QCOMPARE(list.ValueOf(u"MaxLength"), QStringLiteral("5"));
    // A click on the surface has to refresh the list just as Select does.
    QTest::mouseClick(&f.designer->surface(), Qt::LeftButton, {}, Pixels(f, 300, 300));
    QCOMPARE(list.control(), u"lblA");
    QCOMPARE(list.ValueOf(u"Caption"), QStringLiteral("A"));
  }

  void PropertyEditIsAStepAndARefusedValueSpringsBack() {
    Fixture f;
    f.designer->Select({u"txtB"});
    PropertyList& list = f.designer->property_list();
    // Refused by the control at design time: its own box, the value kept.
    QVERIFY(!list.Edit(u"Mode", QStringLiteral("7")));
    QCOMPARE(f.boxes, std::vector<QString>{QStringLiteral("Valid value is from 0 to 4.")});
    QCOMPARE(list.ValueOf(u"Mode"), QStringLiteral("0"));
    // Refused by the property's type: the error the host reports.
    QVERIFY(!list.Edit(u"MaxLength", QStringLiteral("many")));
    QCOMPARE(f.errors, std::vector<int32_t>{13});
    QCOMPARE(list.ValueOf(u"MaxLength"), QStringLiteral("5"));
    // Neither refused value may leave an undo step or the modified mark behind.
    QVERIFY(!f.designer->modified());
    // Taken through the table's own editing: one step, undone and redone.
    const int row = [&] {
      const auto names = list.Names();
      return static_cast<int>(std::find(names.begin(), names.end(), u"MaxLength") - names.begin());
    }();
    list.item(row, 1)->setText(QStringLiteral("7"));
    // QTRY_COMPARE keeps events running until the step appears, so the test also holds if the list
    // applies the cell's new text only after setText has returned.
    QTRY_COMPARE(f.designer->undo_stack().count(), 1);
    QCOMPARE(GetMember(f.form->Find(u"txtB")->control(), u"MaxLength").ToInt32(), 7);
    QCOMPARE(list.ValueOf(u"MaxLength"), QStringLiteral("7"));
    f.designer->undo_stack().undo();
    QCOMPARE(list.ValueOf(u"MaxLength"), QStringLiteral("5"));
    f.designer->undo_stack().redo();
    QCOMPARE(list.ValueOf(u"MaxLength"), QStringLiteral("7"));
    // Values as the list shows them: a boolean as True or False, a number, a text.
    QVERIFY(list.Edit(u"LimitCheck", QStringLiteral("True")));
    // True is stored as -1, not 1.
    QCOMPARE(GetMember(f.form->Find(u"txtB")->control(), u"LimitCheck").ToInt32(), -1);
    QVERIFY(list.Edit(u"UpperLimit", QStringLiteral("2.5")));
    QCOMPARE(list.ValueOf(u"UpperLimit"), QStringLiteral("2.5"));
    QVERIFY(list.Edit(u"KeyName", QStringLiteral("Quantity")));
    QCOMPARE(list.ValueOf(u"KeyName"), QStringLiteral("Quantity"));
  }

  // A colour shows by its system colour's name or as &H00BBGGRR&, with a swatch, and is edited
  // in either form or as a number; a text of neither form is the property's own error.
  void PropertyListShowsColoursByNameOrHexadecimal() {
    Fixture f;
    f.designer->Select({u"txtB"});
    PropertyList& list = f.designer->property_list();
    // The property comes as a signed number, and a system colour such as &H80000012& has its top
    // bit set, so it would read as negative. The cast makes it comparable with the constants.
    const auto back_color = [&] {
      return static_cast<uint32_t>(
          GetMember(f.form->Find(u"txtB")->control(), u"BackColor").ToInt32());
    };
    QCOMPARE(list.ValueOf(u"BackColor"), QStringLiteral("WindowBackground"));
    QCOMPARE(list.ValueOf(u"MustEnterColor"), QStringLiteral("&H000000FF&"));
    // Each row is what is typed, the colour stored and the text shown afterwards. Names and the &H
    // prefix are taken in either case and the closing & may be missing, but the list shows its own
    // spelling: 255 becomes &H000000FF&, and &h80000012 becomes ButtonText.
    const struct {
      const char* typed;
      uint32_t color;
      const char* shown;
    } kEdits[] = {
        {"buttonface", kColorButtonFace, "ButtonFace"},
        {"&H00336699&", 0x00336699, "&H00336699&"},
        {"255", 255, "&H000000FF&"},
        {"&h80000012", kColorButtonText, "ButtonText"},
    };
    for (const auto& e : kEdits) {
      QVERIFY2(list.Edit(u"BackColor", QString::fromLatin1(e.typed)), e.typed);
      QCOMPARE(back_color(), e.color);
      QCOMPARE(list.ValueOf(u"BackColor"), QString::fromLatin1(e.shown));
    }
    QVERIFY(!list.Edit(u"BackColor", QStringLiteral("Mauve")));
    QCOMPARE(f.errors, std::vector<int32_t>{13});
    // The refused text leaves the colour of the last row of kEdits in place.
    QCOMPARE(back_color(), kColorButtonText);
    const auto names = list.Names();
    const int row =
        static_cast<int>(std::find(names.begin(), names.end(), u"BackColor") - names.begin());
    // Pixel 6, 6 is in the middle of the 12 x 12 icon, clear of any frame. The expected colour
    // goes through the list's palette because a system colour has no fixed RGB value.
    const QImage swatch = list.item(row, 1)->icon().pixmap(QSize(12, 12)).toImage();
    QCOMPARE(swatch.pixelColor(6, 6), qt::ToQColor(kColorButtonText, list.palette()));
  }

  void ToolboxPlacesControlsWithFreshNamesAndDefaults() {
    Fixture f;
    Toolbox& toolbox = f.designer->toolbox();
    QCOMPARE(toolbox.buttons().size(), size_t{16 + 9});  // the library's and the host's
    for (const QToolButton* b : toolbox.buttons()) QVERIFY(!b->icon().isNull());
    QVERIFY(toolbox.ButtonOf(u"NumInputBox") != nullptr);
    QVERIFY(toolbox.ButtonOf(u"CommandButton") != nullptr);
    // Two clicks show that names count up from 1 without a clash, and that the newest control
    // becomes the selection.
    toolbox.ButtonOf(u"NumInputBox")->click();
    toolbox.ButtonOf(u"NumInputBox")->click();
    qt::QtSite* second = f.form->Find(u"NumInputBox2");
    QVERIFY(f.form->Find(u"NumInputBox1") != nullptr);
    QVERIFY(second != nullptr);
    QCOMPARE(Names(*f.designer), u"NumInputBox2");
    QCOMPARE(RectOf(f, u"NumInputBox2").topLeft(), QPointF(120, 120));
    QCOMPARE(GetMember(second->control(), u"MaxLength").ToInt32(), 0);  // InitProperties
    QVERIFY(f.designer->modified());
    // Takes back only the second placement; each click is a step of its own.
    f.designer->undo_stack().undo();
    QVERIFY(f.form->Find(u"NumInputBox2") == nullptr);
    f.designer->undo_stack().redo();
    QVERIFY(f.form->Find(u"NumInputBox2") != nullptr);
  }

  // Undo reads a control's saved state back into the live control: for every class, the
  // control after an undo saves what it saved before the change (nothing doubled or lost).
  void UndoGivesEveryClassItsSavedStateBack() {
    Fixture f;
    std::vector<const ControlClass*> classes;
    for (const ControlClass& c : ControlClasses()) classes.push_back(&c);
    for (const ControlClass& c : IntrinsicClasses()) classes.push_back(&c);
    for (const ControlClass* cls : classes) {
      // The controls pile up on one form, so each comparison below also covers the classes added
      // in earlier rounds.
      qt::QtSite* site = f.designer->Add(*cls);
      QVERIFY2(site != nullptr, ToUtf8(cls->name).c_str());
      // Copied, and looked up again for each use, so that nothing here depends on a site pointer
      // staying valid through undo and redo.
      const std::u16string name = site->name();
      // A change of a saved list and of the position, as one step.
      f.designer->Change(QStringLiteral("Change"), {name}, [&] {
        // A class without ListTexts gets an empty key and its callback does nothing, so for it the
        // rest of the round checks just the move and the delete.
        const std::u16string key =
            ResolveMember(*f.form->Find(name), u"ListTexts").second ? u"ListTexts" : u"";
        if (!key.empty()) LetMember(*f.form->Find(name), key, {}, Variant::Text(u"a|b|c"));
      });
      // Taken after the list was filled, so a restore that appended a, b and c to entries already
      // there would show as a difference.
      const std::string before = SerializeFormFile(f.form->RecordEveryKey());
      f.designer->MoveSelection(240, 120);
      f.designer->undo_stack().undo();
      QCOMPARE(SerializeFormFile(f.form->RecordEveryKey()), before);
      // The second round catches state that builds up only when the same step is undone more than
      // once.
      f.designer->undo_stack().redo();
      f.designer->undo_stack().undo();
      QCOMPARE(SerializeFormFile(f.form->RecordEveryKey()), before);
      // Add left the new control selected, so this deletes that control; undoing it has to create
      // the control again instead of resetting a live one.
      f.designer->DeleteSelection();
      f.designer->undo_stack().undo();
      QCOMPARE(SerializeFormFile(f.form->RecordEveryKey()), before);
    }
  }

  void APageAppliedIsOneStep() {
    Fixture f;
    qt::QtSite& dlg = *f.form->Find(u"dlgD");
    bool ticked = false;
    // Ticks "share aware" on the fourth page once the dialog is up, then OK.
    std::function<void()> use_dialog = [&] {
      auto* dialog = dynamic_cast<qt::QtPropertyDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        QTimer::singleShot(0, use_dialog);
        return;
      }
      dialog->tabs().setCurrentIndex(3);
      auto* share =
          dynamic_cast<QCheckBox*>(dialog->page(3).FindWidget(u"chkShareAware", std::nullopt));
      // If the check box is not found, ticked stays false and the test fails below, but OK is
      // still clicked so that OpenPages can return.
      if (share != nullptr) {
        share->click();
        ticked = share->isChecked();
      }
      dialog->okButton().click();
    };
    QTimer::singleShot(0, use_dialog);
    f.designer->OpenPages(dlg);
    QVERIFY(ticked);
    QCOMPARE(GetMember(dlg, u"ShareAware").ToInt32(), -1);
    QCOMPARE(f.designer->undo_stack().count(), 1);
    QVERIFY(f.window().isWindowModified());
    // From here on dlgD is looked up by name again, as undo and redo may have touched the site
    // behind dlg.
    f.designer->undo_stack().undo();
    QCOMPARE(GetMember(*f.form->Find(u"dlgD"), u"ShareAware").ToInt32(), 0);
    f.designer->undo_stack().redo();
    QCOMPARE(GetMember(*f.form->Find(u"dlgD"), u"ShareAware").ToInt32(), -1);
  }

  void RightClickOpensTheControlsMenuThroughTheSurface() {
    Fixture f;
    QStringList items;
    // Polls like use_dialog, but a menu is a popup and not a modal widget. It notes the texts,
    // marks disabled entries with " (off)", and closes the menu so that sendEvent returns.
    std::function<void()> read_menu = [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) {
        QTimer::singleShot(0, read_menu);
        return;
      }
      for (const QAction* a : menu->actions()) {
        if (!a->isSeparator()) items << a->text() + (a->isEnabled() ? "" : " (off)");
      }
      menu->close();
    };
    QTimer::singleShot(0, read_menu);
    QWidget* s = &f.designer->surface();
    // dlgD spans 240 to 720 by 2400 to 2880. The event goes to the surface, which has to find the
    // control under the point itself.
    const QPoint at = Pixels(f, 300, 2500);  // on dlgD
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, s->mapToGlobal(at));
    QApplication::sendEvent(s, &e);
    QCOMPARE(items, (QStringList{"Properties...", "About...", "Save"}));
    // read_menu appends, so the first menu's entries have to go before the second is read.
    items.clear();
    QTimer::singleShot(0, read_menu);
    const QPoint on_label = Pixels(f, 300, 300);
    QContextMenuEvent e2(QContextMenuEvent::Mouse, on_label, s->mapToGlobal(on_label));
    QApplication::sendEvent(s, &e2);
    QCOMPARE(items, (QStringList{"Properties... (off)", "Save"}));
  }

  void TheAboutFormClosesOnEscape() {
    Fixture f;
    const size_t forms = f.host->forms().size();
    // Returns with the About form still open; the form is then the last in the host's list, which
    // is how the test gets hold of its window.
    f.designer->RunAbout(*f.form->Find(u"dlgD"));
    QCOMPARE(f.host->forms().size(), forms + 1);
    QWidget& notes = static_cast<qt::QtForm&>(*f.host->forms().back()).window();
    QVERIFY(QTest::qWaitForWindowActive(&notes));
    QTest::keyClick(&notes, Qt::Key_Escape);
    QVERIFY(!notes.isVisible());
  }
};

}  // namespace
}  // namespace dremal::cli

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform plugin as it is constructed. A value
  // already set is left alone.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dremal::cli::DesignerTest test;
  // Returns 0 when all tests passed, so it can serve as the exit code; the arguments let a caller
  // name single tests to run.
  return QTest::qExec(&test, argc, argv);
}

#include "designer_test.moc"
