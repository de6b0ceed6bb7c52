// The Qt host's widgets, message boxes and conversions: the text box semantics the controls
// rely on, the same events as the headless host for the same keys, twips and pixels, colours,
// fonts, key codes, and the buttons and answers of the message box.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "dremal/framework/font.h"
#include "tests/support/qt_test_support.h"

// QTest::addColumn and QFETCH carry a Steps value through the metatype system, which has to know
// the type. The macro specialises a Qt template, so it stands outside the dremal namespaces and
// spells the type in full.
Q_DECLARE_METATYPE(std::vector<dremal::qt::testing::KeyStep>)

namespace dremal::qt::testing {

namespace {

using Steps = std::vector<KeyStep>;

// Joins runs of keys in the order given, so that a row can mix typed text from StepsOf with single
// keys such as Home or Ctrl+V.
Steps Concat(std::initializer_list<Steps> parts) {
  Steps out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Opens the box's context menu and triggers the entry named `name` (none when empty); gives the
// names of the entries, and of those enabled. False when no menu came up or no such entry.
bool RunMenuEntry(QLineEdit* edit, const char* name, QStringList* names = nullptr,
                  QStringList* enabled = nullptr) {
  // An empty name counts as found from the start: the caller then only wants the lists, and the
  // result tells whether a menu came up.
  bool found = *name == 0;
  bool shown = false;
  // Queued before the event is sent, because the menu has to be handled while sendEvent is still
  // running. The lambda writes to locals that are read right after sendEvent, so this relies on
  // the box running its menu in an event loop of its own.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    shown = true;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (names != nullptr) names->push_back(a->objectName());
      if (enabled != nullptr && a->isEnabled()) enabled->push_back(a->objectName());
      // Entries are matched by object name, not by their visible text, so mnemonics, shortcuts and
      // translations don't matter.
      if (a->objectName() == QLatin1String(name)) chosen = a;
    }
    // The menu is closed before the entry is triggered, so the action runs with no popup in front.
    // A disabled entry is not triggered, and the result stays false.
    menu->close();
    if (chosen != nullptr && chosen->isEnabled()) {
      chosen->trigger();
      found = true;
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit, &event);
  return shown && found;
}

}  // namespace

// The slots keep no members: each test that needs a host builds a fresh fixture. What they do
// share is the application's clipboard, so a test that pastes puts its own text there first. A
// slot ending in _data fills the rows for the slot of the same name without that ending.
class TextBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void textSetByCode() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    int changes = 0;
    b.Change.Connect([&] { ++changes; });
    edit->setFocus();
    // Three typed characters raise three Changes, so the text set by code below is the fourth.
    TypeSteps(edit, StepsOf(u"abc"));
    QCOMPARE(edit->cursorPosition(), 3);

    b.box().SetText(u"12345");
    QCOMPARE(changes, 4);
    QCOMPARE(b.box().SelStart(), 0);
    QCOMPARE(edit->cursorPosition(), 0);
    // Setting the text the box already holds raises no Change: the count stays at 4.
    b.box().SetText(u"12345");
    QCOMPARE(changes, 4);

    // MaxLength limits typing, never a text set by code, however long.
    b.box().SetMaxLength(3);
    // 40000 characters is more than the 32767 a QLineEdit holds by default, so this also shows
    // that the widget's own limit doesn't cut the text. The MaxLength of 3 set just before must
    // not cut it either.
    const std::u16string long_text(40000, u'7');
    b.box().SetText(long_text);
    QCOMPARE(changes, 5);
    QCOMPARE(edit->text().size(), 40000);
    QVERIFY(b.box().Text() == long_text);
  }

  void typingHonoursMaxLength_data() {
    QTest::addColumn<int>("max_length");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("sel_start");
    QTest::addColumn<int>("sel_length");
    QTest::addColumn<Steps>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the limit stops typing") << 3 << "" << 0 << 0 << StepsOf(u"12345") << "123";
    // The selected 2 goes first, which leaves "13" and room for one character: a goes in, b is
    // refused, and the result is "1a3".
    QTest::newRow("typing over a selection") << 3 << "123" << 1 << 1 << StepsOf(u"ab") << "1a3";
    QTest::newRow("no limit") << 0 << "" << 0 << 0 << StepsOf(u"hello") << "hello";
    // The box is full at "12"; Backspace leaves "1", and the 9 then fits.
    QTest::newRow("backspace makes room") << 2 << "12" << 2 << 0 << StepsOf(u"\b9") << "19";
    // The clipboard holds "12345" in each row. With a limit of 4 and "ab" in the box there is room
    // for two characters, so "12" goes in.
    QTest::newRow("a paste is cut to fit")
        << 4 << "ab" << 2 << 0 << Steps{Key(Qt::Key_V, Qt::ControlModifier)} << "ab12";
    QTest::newRow("enter and escape insert nothing")
        << 0 << "x" << 1 << 0 << Steps{Key(Qt::Key_Return), Key(Qt::Key_Escape)} << "x";
  }
  void typingHonoursMaxLength() {
    QFETCH(int, max_length);
    QFETCH(QString, start);
    QFETCH(int, sel_start);
    QFETCH(int, sel_length);
    QFETCH(Steps, keys);
    QFETCH(QString, expected);
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    f.host->SetClipboardText(u"12345");
    b.box().SetMaxLength(max_length);
    // SetText puts the caret back at 0, so the row's selection has to be set after it, the start
    // before the length.
    b.box().SetText(start.toStdU16String());
    b.box().SetSelStart(sel_start);
    b.box().SetSelLength(sel_length);
    TypeSteps(edit, keys);
    QCOMPARE(edit->text(), expected);
    // The widget and the control's own Text are compared separately, so a box whose two copies
    // drift apart fails here.
    QCOMPARE(ToQString(b.box().Text()), expected);
  }

  // The context menu's Paste pastes as Ctrl+V does: within MaxLength, with one Change.
  void contextMenuPasteHonoursMaxLength() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    b.box().SetMaxLength(4);
    b.box().SetText(u"ab");
    b.box().SetSelStart(2);
    int changes = 0;
    // Connected once the box is set up, so that the count covers the paste alone.
    b.Change.Connect([&] { ++changes; });
    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    bool pasted = false;
    // Runs while sendEvent below is still inside the menu. Without a menu it returns early, pasted
    // stays false and the check after the event fails, so a missing menu can't pass unnoticed.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* a : menu->actions()) {
        // Only part of the text is compared, because a menu entry's text can also carry a mnemonic
        // sign and a shortcut.
        if (a->text().contains(QStringLiteral("Paste"))) {
          a->trigger();
          pasted = true;
        }
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    QVERIFY(pasted);
    QCOMPARE(edit->text(), QStringLiteral("ab12"));
    QCOMPARE(changes, 1);
  }

  // Every paste is cut to the room MaxLength leaves, a surrogate pair never halved: the box's
  // Ctrl+V and Shift+Insert, the context menu's Paste, and SelText set by code (the controls'
  // paste).
  void pasteIsCutToMaxLength_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("max_length");
    QTest::addColumn<int>("sel_start");
    QTest::addColumn<int>("sel_length");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // Four ways of pasting times four cases gives 16 rows. The way is part of each row's name, so
    // a failure tells which path broke.
    for (const char* how : {"ctrl+v", "shift+insert", "menu", "seltext"}) {
      const QString h = QString::fromLatin1(how);
      // "123" under a limit of 5 leaves room for two of the four characters: "45" goes in.
      QTest::addRow("%s: typed text near the limit", how) << h << 5 << 3 << 0 << "4567"
                                                          << "12345";
      // The box is full at 3, but replacing the two selected characters leaves "1" and room for
      // two: "ab" goes in. A check that left out the selection would find no room at all.
      QTest::addRow("%s: a selection replaced", how) << h << 3 << 1 << 2 << "abcd"
                                                     << "1ab";
      // Room is counted in UTF-16 units: two are left, x takes one, and the emoji needs two. It's
      // dropped whole, so the box ends at "123x", one unit below the limit, rather than with half
      // a pair.
      QTest::addRow("%s: a pair at the edge", how)
          << h << 5 << 3 << 0 << QString::fromUtf8("x\U0001F600") << "123x";
      QTest::addRow("%s: no limit", how) << h << 0 << 3 << 0 << "4567"
                                         << "1234567";
    }
  }
  void pasteIsCutToMaxLength() {
    QFETCH(QString, how);
    QFETCH(int, max_length);
    QFETCH(int, sel_start);
    QFETCH(int, sel_length);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    b.box().SetMaxLength(max_length);
    // The start text is typed with the limit already set; the smallest limit in the rows is 3, so
    // "123" still fits in full.
    TypeSteps(edit, StepsOf(u"123"));
    b.box().SetSelStart(sel_start);
    b.box().SetSelLength(sel_length);
    QGuiApplication::clipboard()->setText(pasted);
    int changes = 0;
    // Connected after the typing: the paste must raise one Change, also where it replaces a
    // selection, and not one for the removal and another for the insertion.
    b.Change.Connect([&] { ++changes; });
    if (how == QLatin1String("ctrl+v")) {
      TypeSteps(edit, {Key(Qt::Key_V, Qt::ControlModifier)});
    } else if (how == QLatin1String("shift+insert")) {
      TypeSteps(edit, {Key(Qt::Key_Insert, Qt::ShiftModifier)});
    } else if (how == QLatin1String("menu")) {
      QVERIFY(RunMenuEntry(edit, "edit-paste"));
    } else {
      b.box().SetSelText(pasted.toStdU16String());
    }
    QCOMPARE(edit->text(), expected);
    QCOMPARE(ToQString(b.box().Text()), expected);
    QCOMPARE(changes, 1);
    // The caret goes after what went in.
    QCOMPARE(b.box().SelStart(), sel_start + int(expected.size()) - (3 - sel_length));
    QCOMPARE(b.box().SelLength(), 0);
  }

  // The X11 middle button pastes the primary selection, cut to MaxLength as any paste.
  void middleButtonPasteIsCutToMaxLength() {
    if (!QGuiApplication::clipboard()->supportsSelection())
      QSKIP("the platform has no primary selection (the offscreen platform; xcb has one)");
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    b.box().SetMaxLength(5);
    TypeSteps(edit, StepsOf(u"123"));
    QGuiApplication::clipboard()->setText(QStringLiteral("4567"), QClipboard::Selection);
    // The primary selection belongs to the window system, so the test waits until the text can be
    // read back before it clicks.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("4567"));
    int changes = 0;
    b.Change.Connect([&] { ++changes; });
    // A middle click pastes where it lands. Near the right edge it lands behind the typed text, so
    // "45" goes after "123".
    const QPoint end(edit->width() - 2, edit->height() / 2);
    QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, end);
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    QCOMPARE(changes, 1);
    // The paste is a step of the box's history.
    TypeSteps(edit, {Key(Qt::Key_Z, Qt::ControlModifier)});
    // One undo takes back the pasted part alone; the typed run before it is a step of its own and
    // stays.
    QCOMPARE(edit->text(), QStringLiteral("123"));
  }

  // Undo and redo go through the box's own history in steps (a typed run, a Backspace run, a
  // paste); a Text set by code clears it.
  void undoStepsAndTextSetByCode() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    const auto undo = [&] { TypeSteps(edit, {Key(Qt::Key_Z, Qt::ControlModifier)}); };
    const auto redo = [&] { TypeSteps(edit, {Key(Qt::Key_Y, Qt::ControlModifier)}); };
    // Two Backspaces turn "abc" into "a", and xy makes it "axy". With the paste of P that follows,
    // the history holds four steps: abc typed, two characters deleted, xy typed, P pasted.
    TypeSteps(edit, StepsOf(u"abc\b\bxy"));
    QGuiApplication::clipboard()->setText(QStringLiteral("P"));
    TypeSteps(edit, {Key(Qt::Key_V, Qt::ControlModifier)});
    QCOMPARE(edit->text(), QStringLiteral("axyP"));
    // Each undo takes back a whole step: the paste, then xy, then both Backspaces at once, then
    // abc.
    for (const char* expected : {"axy", "a", "abc", ""}) {
      undo();
      QCOMPARE(edit->text(), QString::fromLatin1(expected));
    }
    // From the empty box the first redo brings back "abc" and the second the Backspace run, which
    // leaves "a" with the caret behind it.
    redo();
    redo();
    QCOMPARE(edit->text(), QStringLiteral("a"));
    QCOMPARE(b.box().SelStart(), 1);
    b.box().SetText(u"code");
    // The undo finds nothing to take back, since setting the text cleared the history. If the old
    // steps were still there, they'd be applied to a text they don't belong to.
    undo();
    QCOMPARE(edit->text(), QStringLiteral("code"));
    // Select all and type over it: one step that gives the selection back.
    TypeSteps(edit, {Key(Qt::Key_A, Qt::ControlModifier)});
    QCOMPARE(b.box().SelLength(), 4);
    // The first key replaces the selected "code" and the next two extend the same run, so a single
    // undo below brings back the text and its selection of 4.
    TypeSteps(edit, StepsOf(u"new"));
    int32_t seen_by_change = -1;  // Change comes with the selection given back
    b.Change.Connect([&] { seen_by_change = b.box().SelLength(); });
    undo();
    QCOMPARE(seen_by_change, 4);
    QCOMPARE(edit->text(), QStringLiteral("code"));
    QCOMPARE(b.box().SelStart(), 0);
    QCOMPARE(b.box().SelLength(), 4);
  }

  // The context menu holds the line edit's entries, and each works through the box: Undo and
  // Redo use the box's history, Cut and Delete are undone as one step each, Select All selects.
  void contextMenuEntriesWork() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    QStringList names;
    // An empty name triggers nothing: the call only collects the names of the entries, separators
    // left out.
    QVERIFY(RunMenuEntry(edit, "", &names));
    const QStringList expected_names = {QStringLiteral("edit-undo"),  QStringLiteral("edit-redo"),
                                        QStringLiteral("edit-cut"),   QStringLiteral("edit-copy"),
                                        QStringLiteral("edit-paste"), QStringLiteral("edit-delete"),
                                        QStringLiteral("select-all")};
    QCOMPARE(names, expected_names);
    TypeSteps(edit, StepsOf(u"abcd"));
    QVERIFY(RunMenuEntry(edit, "select-all"));
    QCOMPARE(b.box().SelLength(), 4);
    // Selects "bc" in "abcd". Copy puts it on the clipboard and leaves the text and the selection
    // alone, so the Cut that follows acts on the same two characters.
    b.box().SetSelStart(1);
    b.box().SetSelLength(2);
    QVERIFY(RunMenuEntry(edit, "edit-copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    QVERIFY(RunMenuEntry(edit, "edit-cut"));
    QCOMPARE(edit->text(), QStringLiteral("ad"));
    b.box().SetSelStart(0);
    b.box().SetSelLength(1);
    QVERIFY(RunMenuEntry(edit, "edit-delete"));
    QCOMPARE(edit->text(), QStringLiteral("d"));
    // Two edits are on the history: the cut ("abcd" to "ad") and the deletion ("ad" to "d"). Two
    // undos walk back through both, and the redo repeats only the cut.
    QVERIFY(RunMenuEntry(edit, "edit-undo"));
    QCOMPARE(edit->text(), QStringLiteral("ad"));
    QVERIFY(RunMenuEntry(edit, "edit-undo"));
    QCOMPARE(edit->text(), QStringLiteral("abcd"));
    QVERIFY(RunMenuEntry(edit, "edit-redo"));
    QCOMPARE(edit->text(), QStringLiteral("ad"));
    // A locked box offers only what changes no text.
    b.box().SetLocked(true);
    b.box().SetSelStart(0);
    b.box().SetSelLength(1);
    // The clipboard still holds "bc" and the history has steps both ways, so Paste, Undo and Redo
    // would have something to do. They must be disabled because of the lock alone.
    QStringList enabled;
    QVERIFY(RunMenuEntry(edit, "", nullptr, &enabled));
    QCOMPARE(enabled, (QStringList{QStringLiteral("edit-copy"), QStringLiteral("select-all")}));
  }

  // The rows start from "abcd" with "bc" selected and "ZZ" on the clipboard. Checking both the
  // text and the clipboard tells the keys apart: copy changes only the clipboard, cut changes
  // both, paste only the text, and a key that is turned off changes neither.
  void clipboardKeys_data() {
    QTest::addColumn<bool>("built_in");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("copy") << true << int(Qt::Key_C) << "abcd"
                          << "bc";
    QTest::newRow("cut") << true << int(Qt::Key_X) << "ad"
                         << "bc";
    QTest::newRow("paste") << true << int(Qt::Key_V) << "aZZd"
                           << "ZZ";
    QTest::newRow("copy turned off") << false << int(Qt::Key_C) << "abcd"
                                     << "ZZ";
    QTest::newRow("cut turned off") << false << int(Qt::Key_X) << "abcd"
                                    << "ZZ";
    QTest::newRow("paste turned off") << false << int(Qt::Key_V) << "abcd"
                                      << "ZZ";
  }
  void clipboardKeys() {
    QFETCH(bool, built_in);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    b.box().SetBuiltInClipboardKeys(built_in);
    b.box().SetText(u"abcd");
    b.box().SetSelStart(1);
    b.box().SetSelLength(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("ZZ"));
    // The key travels through the table as an int and is turned back into a Qt::Key here.
    TypeSteps(edit, {Key(static_cast<Qt::Key>(key), Qt::ControlModifier)});
    QCOMPARE(edit->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  }

  void keyAsciiByReference() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    // The handler changes the character through its reference: 1 goes in as 7, and 5 set to 0 is
    // dropped. The trace below still has KeyAscii=49 and 53, the values as typed, and the dropped
    // key has no Change line.
    b.KeyPress.Connect([](int16_t& ascii) {
      if (ascii == u'1') ascii = u'7';
      if (ascii == u'5') ascii = 0;
    });
    f.trace.clear();
    TypeSteps(edit, StepsOf(u"1x5"));
    QCOMPARE(edit->text(), QStringLiteral("7x"));
    // The order of one key: KeyDown, KeyPress, the box's handling (Change), KeyUp; a refused
    // character changes nothing.
    const std::vector<std::string> expected = {"event b1.KeyDown(KeyCode=49, Shift=0)",
                                               "event b1.KeyPress(KeyAscii=49)",
                                               "event b1.Change",
                                               "event b1.KeyUp(KeyCode=49, Shift=0)",
                                               "event b1.KeyDown(KeyCode=88, Shift=0)",
                                               "event b1.KeyPress(KeyAscii=120)",
                                               "event b1.Change",
                                               "event b1.KeyUp(KeyCode=88, Shift=0)",
                                               "event b1.KeyDown(KeyCode=53, Shift=0)",
                                               "event b1.KeyPress(KeyAscii=53)",
                                               "event b1.KeyUp(KeyCode=53, Shift=0)"};
    DREMAL_COMPARE_LINES(f.trace, expected);
  }

  // A KeyCode changed by KeyDown is what the box acts on (0: nothing); KeyUp carries the key
  // as released. Both hosts agree.
  void keyCodeByReference() {
    QtFixture q;
    BareBox& qb = q.Place<BareBox>(u"b1");
    QVERIFY(q.Show());
    q.EditOf(qb)->setFocus();
    HeadlessFixture h;
    BareBox& hb = h.Place<BareBox>(u"b1");
    h.WidgetOf(hb).UserSelect(0, 0);
    // Both hosts get the same text and the same handler, so that any difference between their
    // traces comes from how they handle the keys.
    for (BareBox* b : {&qb, &hb}) {
      b->box().SetText(u"abc");
      b->KeyDown.Connect([](int16_t& code, int16_t&) {
        if (code == 46) code = 0;   // Delete does nothing
        if (code == 36) code = 35;  // Home goes to the end
      });
    }
    q.trace.clear();
    h.trace.clear();
    // SetText left the caret at 0. Delete does nothing and Home acts as End, so the sign lands
    // behind the text: "abc!". If Delete still worked the result would be "bc!", and if Home kept
    // its meaning it would be "!abc".
    const Steps keys = Concat({{Key(Qt::Key_Delete), Key(Qt::Key_Home)}, StepsOf(u"!")});
    TypeSteps(q.EditOf(qb), keys);
    TypeSteps(h.WidgetOf(hb), keys);
    QCOMPARE(ToQString(qb.box().Text()), QStringLiteral("abc!"));
    DREMAL_COMPARE_LINES(q.trace, h.trace);
  }

  // An error raised by an event handler ends at the host: reported and traced, the rest of
  // the key's handling skipped, and the box goes on working.
  void errorInHandlerIsReported() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    QVERIFY(f.Show());
    QLineEdit* edit = f.EditOf(b);
    edit->setFocus();
    std::vector<int32_t> errors;
    f.host->SetErrorHandler(
        [&](const Error& e, const ErrorOrigin&) { errors.push_back(e.number()); });
    b.KeyPress.Connect([](int16_t& ascii) {
      if (ascii == u'!') throw Error(9999, u"Probe", u"refused here");
    });
    // The handler throws for the exclamation mark before the box inserts it, so that character is
    // lost, while b goes in as usual.
    TypeSteps(edit, StepsOf(u"a!b"));
    QCOMPARE(errors, std::vector<int32_t>{9999});
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    // Only the error's line is looked for, because the trace also holds the events of all three
    // keys.
    QVERIFY(std::find(f.trace.begin(), f.trace.end(),
                      "error 9999 \"refused here\" source \"Probe\"") != f.trace.end());
  }

  // Rows for comparing the two hosts. They give no expected text: each runs on both hosts, and the
  // test asks only that the results agree, so a new row needs nothing but its keys.
  void sameEventsAsHeadless_data() {
    QTest::addColumn<Steps>("keys");
    // The last of the three Backspaces in a row meets an empty box, so this also covers a key that
    // has nothing to remove.
    QTest::newRow("typing and backspace") << StepsOf(u"ab\bc\b\b\bX");
    QTest::newRow("shifted signs") << StepsOf(u"A!_+ ~?");
    // Goes through the edges: Delete at the start gives "bcd", Backspace and z between characters
    // give "zcd", and of the two Deletes at the end the first removes d and the second finds
    // nothing behind the caret.
    QTest::newRow("caret keys and delete")
        << Concat({StepsOf(u"abcd"),
                   {Key(Qt::Key_Home), Key(Qt::Key_Delete), Key(Qt::Key_End), Key(Qt::Key_Left),
                    Key(Qt::Key_Left)},
                   StepsOf(u"\bz"),
                   {Key(Qt::Key_Right), Key(Qt::Key_Delete), Key(Qt::Key_Delete)}});
    // Typing over the selected "he" gives "Jllo"; Shift+End then selects "llo", and Backspace
    // removes it as a whole.
    QTest::newRow("selection by shift and arrows")
        << Concat({StepsOf(u"hello"),
                   {Key(Qt::Key_Home), Key(Qt::Key_Right, Qt::ShiftModifier),
                    Key(Qt::Key_Right, Qt::ShiftModifier)},
                   StepsOf(u"J"),
                   {Key(Qt::Key_End, Qt::ShiftModifier)},
                   StepsOf(u"\b")});
    // Shift+Home selects backwards from the end. The text is copied, then cut, then pasted twice,
    // so the second paste goes in behind the first with nothing selected.
    QTest::newRow("clipboard keys")
        << Concat({StepsOf(u"abc"),
                   {Key(Qt::Key_Home, Qt::ShiftModifier), Key(Qt::Key_C, Qt::ControlModifier),
                    Key(Qt::Key_X, Qt::ControlModifier), Key(Qt::Key_V, Qt::ControlModifier),
                    Key(Qt::Key_V, Qt::ControlModifier)}});
    // Undoes two steps and redoes them with both key combinations, then tries Ctrl+Y once more.
    // The last Ctrl+Y follows newly typed text.
    QTest::newRow("undo and redo")
        << Concat({StepsOf(u"abc\b\bxy"),
                   {Key(Qt::Key_Z, Qt::ControlModifier), Key(Qt::Key_Z, Qt::ControlModifier),
                    Key(Qt::Key_Y, Qt::ControlModifier),
                    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier),
                    Key(Qt::Key_Y, Qt::ControlModifier)},
                   StepsOf(u"q"),
                   {Key(Qt::Key_Y, Qt::ControlModifier)}});
    QTest::newRow("select all, type over it, undo")
        << Concat({StepsOf(u"hello"),
                   {Key(Qt::Key_Left), Key(Qt::Key_A, Qt::ControlModifier)},
                   StepsOf(u"J"),
                   {Key(Qt::Key_Delete), Key(Qt::Key_Z, Qt::ControlModifier)}});
    // Cuts d from the end and pastes it at the start, "dabc"; the three undos then go back over
    // the paste, the cut and the typing.
    QTest::newRow("undo a cut and a paste")
        << Concat({StepsOf(u"abcd"),
                   {Key(Qt::Key_Left, Qt::ShiftModifier), Key(Qt::Key_X, Qt::ControlModifier),
                    Key(Qt::Key_Home), Key(Qt::Key_V, Qt::ControlModifier),
                    Key(Qt::Key_Z, Qt::ControlModifier), Key(Qt::Key_Z, Qt::ControlModifier),
                    Key(Qt::Key_Z, Qt::ControlModifier)}});
    // None of these keys types a character, so the row compares the key events themselves, with
    // Ctrl+A and Ctrl+Z on an empty box.
    QTest::newRow("control and alt letters") << Steps{Key(Qt::Key_A, Qt::ControlModifier),
                                                      Key(Qt::Key_Z, Qt::ControlModifier),
                                                      Key(Qt::Key_B, Qt::AltModifier),
                                                      Key(Qt::Key_Return),
                                                      Key(Qt::Key_Escape),
                                                      Key(Qt::Key_F2)};
  }
  // The same keys give the same events in the same order, and leave the same text.
  void sameEventsAsHeadless() {
    QFETCH(Steps, keys);
    QtFixture q;
    BareBox& qb = q.Place<BareBox>(u"b1");
    QVERIFY(q.Show());
    q.EditOf(qb)->setFocus();
    HeadlessFixture h;
    BareBox& hb = h.Place<BareBox>(u"b1");
    h.WidgetOf(hb).UserSelect(0, 0);
    // The application's clipboard outlives a fixture; clearing it keeps text left by an earlier
    // test out of the row.
    q.host->SetClipboardText(u"");
    // Showing the form and moving the focus may have left lines of their own, so both traces start
    // again just before the keys.
    q.trace.clear();
    h.trace.clear();
    TypeSteps(q.EditOf(qb), keys);
    TypeSteps(h.WidgetOf(hb), keys);
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    QCOMPARE(ToQString(qb.box().Text()), ToQString(hb.box().Text()));
    // The caret and the selection are compared as well, since two hosts can agree on the text and
    // still stand at different places in it.
    QCOMPARE(qb.box().SelStart(), hb.box().SelStart());
    QCOMPARE(qb.box().SelLength(), hb.box().SelLength());
  }

  // A focus move leaves the caret and the selection where they were, in both directions.
  void focusMoveKeepsSelection() {
    QtFixture f;
    BareBox& b1 = f.Place<BareBox>(u"b1");
    BareBox& b2 = f.Place<BareBox>(u"b2", {120, 720, 2400, 390});
    QVERIFY(f.Show());
    b1.box().SetText(u"hello");
    b1.box().SetFocus();
    // Selects "ell", a part that neither begins nor ends with the text, so a box that selects
    // everything or puts its caret at an end can't pass.
    b1.box().SetSelStart(1);
    b1.box().SetSelLength(3);
    f.trace.clear();
    QTest::keyClick(f.EditOf(b1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.EditOf(b2));
    // A plain QLineEdit selects its whole text when Tab or Shift+Tab brings it the focus. That
    // would give 0 and 5 here instead of 1 and 3.
    QTest::keyClick(f.EditOf(b2), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.EditOf(b1));
    QCOMPARE(b1.box().SelStart(), 1);
    QCOMPARE(b1.box().SelLength(), 3);
    // Only the two focus lines are expected: Tab and Shift+Tab move the focus without a KeyDown or
    // KeyUp event in either box.
    const std::vector<std::string> expected = {"focus b2.txtBox", "focus b1.txtBox"};
    DREMAL_COMPARE_LINES(f.trace, expected);
  }

  void colours_data() {
    QTest::addColumn<uint>("back");
    QTest::addColumn<uint>("fore");
    QTest::addColumn<QColor>("back_color");
    QTest::addColumn<QColor>("fore_color");
    // The expected system colours are read from the running application's palette, so the rows
    // hold under any theme.
    const QPalette app = QGuiApplication::palette();
    QTest::newRow("red on blue") << 0xFFu << 0xFF0000u << QColor(255, 0, 0) << QColor(0, 0, 255);
    // The lowest byte is red: 0x00FF8010 has red 0x10, green 0x80 and blue 0xFF. Unequal bytes
    // show a swapped order, which a grey would hide.
    QTest::newRow("bytes are BGR")
        << 0x00FF8010u << 0x00123456u << QColor(0x10, 0x80, 0xFF) << QColor(0x56, 0x34, 0x12);
    // With the top bit set the value names a system colour instead of holding one, and the box
    // takes it from the palette role listed beside it.
    QTest::newRow("window background, window text")
        << 0x80000005u << 0x80000008u << app.color(QPalette::Base) << app.color(QPalette::Text);
    QTest::newRow("button face, button text")
        << 0x8000000Fu << 0x80000012u << app.color(QPalette::Button)
        << app.color(QPalette::ButtonText);
    QTest::newRow("highlight, highlighted text")
        << 0x8000000Du << 0x8000000Eu << app.color(QPalette::Highlight)
        << app.color(QPalette::HighlightedText);
    QTest::newRow("button highlight, shadow")
        << 0x80000014u << 0x80000010u << app.color(QPalette::Light) << app.color(QPalette::Dark);
  }
  void colours() {
    QFETCH(uint, back);
    QFETCH(uint, fore);
    QFETCH(QColor, back_color);
    QFETCH(QColor, fore_color);
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    b.box().SetBackColor(back);
    b.box().SetForeColor(fore);
    // The property gives back the number as it was set, also for a system colour; only the
    // widget's palette holds the resolved colour.
    QCOMPARE(b.box().BackColor(), back);
    const QPalette p = f.EditOf(b)->palette();
    // The Active group is asked for by name, because the form is never shown here and the
    // palette's current group could be another one.
    QCOMPARE(p.color(QPalette::Active, QPalette::Base), back_color);
    QCOMPARE(p.color(QPalette::Active, QPalette::Text), fore_color);
  }

  void fontFollowsSharedFont() {
    QtFixture f;
    BareBox& b = f.Place<BareBox>(u"b1");
    const FontPtr font = dremal::Font::Make(u"DejaVu Sans", 12);
    b.box().SetFont(font);
    QLineEdit* edit = f.EditOf(b);
    QCOMPARE(edit->font().pointSizeF(), 12.0);
    QVERIFY(!edit->font().bold());
    // The font object is changed after it was given to the box and isn't set again: the line edit
    // has to follow the shared object by itself.
    font->SetBold(true);
    font->SetSize(20);
    QVERIFY(edit->font().bold());
    QCOMPARE(edit->font().pointSizeF(), 20.0);
    QCOMPARE(edit->font().family(), QStringLiteral("DejaVu Sans"));
  }

  // Twips become pixels through the screen's pixels per inch: 1440 twips are one inch.
  void twipsToPixels() {
    QtFixture f;
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // At 96 dots per inch this is 1440 / 96 = 15 twips per pixel.
    QCOMPARE(f.host->TwipsPerPixelX(), static_cast<float>(1440 / dpi));
    QtSite& site = f.form->Place(BareBox::Class(), u"b1", Rect{1440, 720, 2880, 360});
    const int inch = static_cast<int>(dpi);
    // The box fills its control (BareBox's Resize), at the control's place on the window.
    QLineEdit& box = *f.EditOf(site.control());
    // The site was placed at 1, 1/2, 2 and 1/4 inch. At 96 dots per inch that is a rectangle at
    // 96, 48 with a size of 192 by 24 pixels.
    QCOMPARE(site.Area(), QRect(inch, inch / 2, 2 * inch, inch / 4));
    QCOMPARE(QtFixture::OnWindow(box), site.Area());
    // Multiplied before it is divided: 96 * 25 / 8 is 300 pixels, 3.125 inches, while 25 / 8 taken
    // first would be cut to 3.
    QCOMPARE(f.form->window().size(), QSize(5 * inch, inch * 25 / 8));
    site.SetLeft(0);
    site.SetWidth(720);
    QCOMPARE(site.Area(), QRect(0, inch / 2, inch / 2, inch / 4));
    QCOMPARE(QtFixture::OnWindow(box), site.Area());
    QCOMPARE(site.Left(), 0.0f);
    // The form follows its window; twips that still give the window's pixels stay as set.
    f.form->SetWidth(7201);
    QCOMPARE(f.form->Width(), 7201.0f);
    // Here the window changes on its own, so the form takes its size from the pixels: two inches
    // wide are 2880 twips, one inch high is 1440.
    f.form->window().resize(2 * inch, inch);
    QCOMPARE(f.form->Width(), 2880.0f);
    QCOMPARE(f.form->Height(), 1440.0f);
  }

  // A row gives what Qt reports for a key (key, modifiers, text) and what TranslateKey makes of
  // it: a key code, a shift state and the characters for KeyPress. The shift state adds 1 for
  // Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift is 3.
  void keyTranslation_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("chars");
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
              alt = Qt::AltModifier, pad = Qt::KeypadModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << 65 << 0 << "a";
    QTest::newRow("capital") << int(Qt::Key_A) << shift << "A" << 65 << 1 << "A";
    QTest::newRow("digit") << int(Qt::Key_7) << none << "7" << 55 << 0 << "7";
    // Qt names the shifted character, but the code is that of the key it sits on: the exclamation
    // mark gives 49, the code of the 1 key, and only the characters hold the sign itself.
    QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << shift << "!" << 49 << 1 << "!";
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-" << 189 << 0 << "-";
    QTest::newRow("point") << int(Qt::Key_Period) << none << "." << 190 << 0 << ".";
    QTest::newRow("plus") << int(Qt::Key_Plus) << shift << "+" << 187 << 1 << "+";
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << 32 << 0 << " ";
    // Ctrl with a letter gives the control character of the letter's place in the alphabet: C is
    // the 3rd and gives 0x03, V the 22nd and gives 0x16. With a digit, Ctrl gives no character,
    // nor does Alt with a letter.
    QTest::newRow("ctrl+c") << int(Qt::Key_C) << ctrl << "c" << 67 << 2 << "\x03";
    QTest::newRow("ctrl+shift+v") << int(Qt::Key_V) << (ctrl | shift) << "V" << 86 << 3 << "\x16";
    QTest::newRow("ctrl+digit") << int(Qt::Key_1) << ctrl << "1" << 49 << 2 << "";
    QTest::newRow("alt+letter") << int(Qt::Key_A) << alt << "a" << 65 << 4 << "";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << 8 << 0 << "\b";
    QTest::newRow("enter") << int(Qt::Key_Return) << none << "\r" << 13 << 0 << "\r";
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << pad << "\r" << 13 << 0 << "\r";
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << 27 << 0 << "\x1b";
    // Qt sends the text 0x7f with Delete; it has to be dropped, or the key would raise a KeyPress
    // besides its KeyDown.
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << 46 << 0 << "";
    QTest::newRow("left") << int(Qt::Key_Left) << shift << "" << 37 << 1 << "";
    QTest::newRow("home") << int(Qt::Key_Home) << none << "" << 36 << 0 << "";
    QTest::newRow("end") << int(Qt::Key_End) << none << "" << 35 << 0 << "";
    // The keypad modifier picks another code for the same character: the point is 110 here and 190
    // on the main keys. Keypad Enter is an exception and shares 13 with Return.
    QTest::newRow("keypad digit") << int(Qt::Key_5) << pad << "5" << 101 << 0 << "5";
    QTest::newRow("keypad point") << int(Qt::Key_Period) << pad << "." << 110 << 0 << ".";
    QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << 112 << 0 << "";
    // Such a key gets the code 229, but its character is kept, so it can still be typed.
    QTest::newRow("a key outside the US layout")
        << int(Qt::Key_Eacute) << none << "é" << 229 << 0 << "é";
  }
  void keyTranslation() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(QString, chars);
    const KeyStroke k = TranslateKey(key, Qt::KeyboardModifiers(modifiers), text);
    QVERIFY(!k.modifier_only);
    QCOMPARE(int(k.code), code);
    QCOMPARE(int(k.shift), shift);
    QCOMPARE(ToQString(k.chars), chars);
  }

  // Modifier keys alone make no events.
  void modifierKeysAlone() {
    // No modifier flags and no text are passed, so the result has to come from the key itself.
    for (int key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta}) {
      QVERIFY(TranslateKey(key, Qt::NoModifier, QString()).modifier_only);
    }
  }

  // The style is a sum: 0 to 5 picks the buttons, 16, 32, 48 or 64 the icon, and 256 or 512 makes
  // the second or third button the default. 1 + 256 + 32 is OK and Cancel with a question icon and
  // Cancel as default, so Return answers 2.
  void messageBox_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    using B = QMessageBox;
    QTest::newRow("OK") << 0 << int(Qt::Key_Return) << QList<int>{B::Ok} << int(B::NoIcon) << 1;
    // Escape on a box that has only OK still answers 1, as if OK had been pressed.
    QTest::newRow("OK by escape, critical")
        << 16 << int(Qt::Key_Escape) << QList<int>{B::Ok} << int(B::Critical) << 1;
    QTest::newRow("OK Cancel, second default, question")
        << 1 + 256 + 32 << int(Qt::Key_Return) << QList<int>{B::Ok, B::Cancel} << int(B::Question)
        << 2;
    QTest::newRow("Abort Retry Ignore, third default, warning")
        << 2 + 512 + 48 << int(Qt::Key_Return) << QList<int>{B::Abort, B::Retry, B::Ignore}
        << int(B::Warning) << 5;
    QTest::newRow("Yes No Cancel by escape, information")
        << 3 + 64 << int(Qt::Key_Escape) << QList<int>{B::Yes, B::No, B::Cancel}
        << int(B::Information) << 2;
    // 512 asks for the third of two buttons; the default falls back to the first, so Return
    // answers 6 for Yes.
    QTest::newRow("Yes No, default beyond the last")
        << 4 + 512 << int(Qt::Key_Return) << QList<int>{B::Yes, B::No} << int(B::NoIcon) << 6;
    QTest::newRow("Retry Cancel") << 5 << int(Qt::Key_Return) << QList<int>{B::Retry, B::Cancel}
                                  << int(B::NoIcon) << 4;
  }
  // A real box: its buttons, icon and title, answered by the keyboard.
  void messageBox() {
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(QList<int>, buttons);
    QFETCH(int, icon);
    QFETCH(int, answer);
    QtFixture f;
    // Without a handler the host puts up a real QMessageBox, which blocks until it's answered.
    f.host->SetMsgBoxHandler(nullptr);
    QList<int> shown;
    int shown_icon = -1;
    QString title, text;
    // MsgBox returns only after an answer, so the look at the box and the key press are queued
    // before the call and run while the box is open.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      for (QAbstractButton* b : box->buttons()) shown.push_back(box->standardButton(b));
      // The order of the buttons depends on the platform's style, so both lists are sorted and
      // only the set of buttons is compared.
      std::sort(shown.begin(), shown.end());
      shown_icon = box->icon();
      title = box->windowTitle();
      text = box->text();
      QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    // The prompt's carriage return must show as a line break in the box, while the trace line
    // checked at the end keeps it as a written \r.
    const int32_t got = f.host->MsgBox(u"first\rsecond", style, u"Caution!!");
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(shown, buttons);
    QCOMPARE(shown_icon, icon);
    QCOMPARE(title, QStringLiteral("Caution!!"));
    QCOMPARE(text, QStringLiteral("first\nsecond"));
    QCOMPARE(got, answer);
    // Return presses the default button, so only these rows can be held against the computed
    // default. Escape may answer otherwise: for Yes, No and Cancel it gives 2, though the first
    // button is the default.
    if (key == Qt::Key_Return) {
      QCOMPARE(MsgBoxDefaultAnswer(style), answer);
      // The headless host's unanswered box gives the same default.
      headless::HeadlessHost headless_host;
      QCOMPARE(headless_host.MsgBox(u"p", style, u"t", {}, 0), answer);
    }
    QCOMPARE(f.trace.back(), "msgbox " + std::to_string(style) +
                                 " \"Caution!!\" \"first\\rsecond\" -> " + std::to_string(answer));
  }
};

// The class is declared only in this source file, so other code gets the test through this
// function, as a plain QObject that the caller owns.
std::unique_ptr<QObject> NewTextBoxTest() { return std::make_unique<TextBoxTest>(); }

}  // namespace dremal::qt::testing

#include "qt_text_box_test.moc"
