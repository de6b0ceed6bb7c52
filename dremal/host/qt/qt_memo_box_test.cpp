// MemoBox in the Qt host: real key events in the visible QPlainTextEdit. Enter makes a line
// break that all four boxes take (a hidden box's QPlainTextEdit shows it once shown), Tab leaves
// the memo for the next widget, and switching ScrollBars shows another box with the same text
// while each box keeps its own selection. The Ctrl keys move as a QPlainTextEdit's do, and Page
// Up and Page Down page by the lines shown. A box has a QPlainTextEdit only once it is shown: a
// box shown late shows the model's text and selection, takes keys and the focus, and sits in the
// Tab order, on the window and in the stacking order where its control is.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "dremal/controls/text/memo_box.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

class MemoBoxTest : public QObject {
  Q_OBJECT

  static QPlainTextEdit* EditOf(MemoBox& m, int16_t i) {
    return dynamic_cast<QPlainTextEdit*>(QtWidgetOf(m.FindWidget(u"txtMemo", i)));
  }

 private slots:
  void enterMakesALineBreakAndTabLeaves() {
    QtFixture f;
    auto& memo = f.Place<MemoBox>(u"m1", {120, 120, 2880, 990});
    BareBox& next = f.Place<BareBox>(u"b1", {120, 1320, 2400, 390});
    QVERIFY(f.Show());
    memo.SetScrollBars(kScrollVertical);
    QPlainTextEdit* edit = EditOf(memo, kScrollVertical);
    QVERIFY(edit != nullptr && edit->isVisible());
    edit->setFocus();
    f.trace.clear();
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "c");
    QCOMPARE(ToQString(memo.Text()), QString("ab\r\nc"));
    // Every box takes the text; the visible one shows it (a hidden one when it is shown).
    QCOMPARE(edit->toPlainText(), QString("ab\nc"));
    for (int16_t i = 0; i < MemoBox::kBoxCount; ++i) {
      auto* box = dynamic_cast<TextBox*>(memo.FindWidget(u"txtMemo", i));
      QVERIFY(box != nullptr);
      QCOMPARE(ToQString(box->Text()), QString("ab\r\nc"));
    }
    // Each character: four Change events between its KeyPress and KeyUp.
    const auto changes = std::count(f.trace.begin(), f.trace.end(), "event m1.Change");
    QCOMPARE(changes, 16);
    QCOMPARE(memo.SelStart(), 5);

    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FirstEdit(next));
    QCOMPARE(ToQString(memo.Text()), QString("ab\r\nc"));
  }

  void switchingScrollBarsKeepsTextSelectionAndCaret() {
    QtFixture f;
    auto& memo = f.Place<MemoBox>(u"m1", {120, 120, 2880, 990});
    QVERIFY(f.Show());
    memo.SetScrollBars(kScrollNone);
    memo.SetText(u"one\r\ntwo\r\nthree");
    QPlainTextEdit* none = EditOf(memo, kScrollNone);
    none->setFocus();
    auto* box0 = dynamic_cast<TextBox*>(memo.FindWidget(u"txtMemo", kScrollNone));
    box0->SetSelStart(5);
    box0->SetSelLength(3);
    QCOMPARE(ToQString(memo.SelText()), QString("two"));

    memo.SetScrollBars(kScrollBoth);
    QTest::qWait(10);
    QVERIFY(!none->isVisible());
    QVERIFY(EditOf(memo, kScrollBoth)->isVisible());
    QCOMPARE(EditOf(memo, kScrollBoth)->toPlainText(), QString("one\ntwo\nthree"));
    QCOMPARE(memo.SelLength(), 0);

    memo.SetScrollBars(kScrollNone);
    QTest::qWait(10);
    QVERIFY(none->isVisible());
    QCOMPARE(ToQString(memo.Text()), QString("one\r\ntwo\r\nthree"));
    QCOMPARE(memo.SelStart(), 5);
    QCOMPARE(ToQString(memo.SelText()), QString("two"));
    // The Qt widget shows the same selection (positions without the "\r").
    QCOMPARE(none->textCursor().selectionStart(), 4);
    QCOMPARE(none->textCursor().selectedText(), QString("two"));
  }

  // Ctrl+Right, Ctrl+Left (with and without Shift), Ctrl+End and Ctrl+Home in the memo select
  // what a QPlainTextEdit's own keys select in the same text, key after key.
  void ctrlKeysMoveAsAPlainTextEditDoes() {
    QtFixture f;
    auto& memo = f.Place<MemoBox>(u"m1", {120, 120, 4800, 1500});
    QVERIFY(f.Show());
    memo.SetScrollBars(kScrollNone);
    const QString shown = QStringLiteral("one, two  three\nfour-five (six);\n\n  seven's end");
    QString text = shown;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    memo.SetText(FromQString(text));
    QPlainTextEdit* edit = EditOf(memo, kScrollNone);
    edit->setFocus();
    QPlainTextEdit plain;
    plain.setPlainText(shown);
    plain.resize(edit->size());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));

    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    for (int i = 0; i < 14; ++i) keys.emplace_back(Qt::Key_Right, Qt::ControlModifier);
    for (int i = 0; i < 14; ++i) keys.emplace_back(Qt::Key_Left, Qt::ControlModifier);
    keys.emplace_back(Qt::Key_End, Qt::ControlModifier);
    keys.emplace_back(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    keys.emplace_back(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    keys.emplace_back(Qt::Key_Home, Qt::ControlModifier);
    keys.emplace_back(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    for (size_t i = 0; i < keys.size(); ++i) {
      const auto [key, modifiers] = keys[i];
      QTest::keyClick(edit, key, modifiers);
      QTest::keyClick(&plain, key, modifiers);
      const QTextCursor want = plain.textCursor();
      const QTextCursor got = edit->textCursor();
      const QString at = QStringLiteral("key %1").arg(i);
      QVERIFY2(got.selectionStart() == want.selectionStart(), qPrintable(at));
      QVERIFY2(got.selectionEnd() == want.selectionEnd(), qPrintable(at));
      // The model holds what the box shows (each "\r\n" one position in the box).
      const auto before = [&](int position) {
        return static_cast<int32_t>(position + shown.left(position).count(QLatin1Char('\n')));
      };
      QCOMPARE(memo.SelStart(), before(want.selectionStart()));
      QCOMPARE(memo.SelStart() + memo.SelLength(), before(want.selectionEnd()));
    }
  }

  // Page Down and Page Up page as the QPlainTextEdit does, by the lines it shows: the caret goes
  // down more than one line and no further than the box shows, keeps its column, and the model
  // follows; only the key's events are raised.
  void pageKeysPageByTheLinesShown() {
    QtFixture f;
    auto& memo = f.Place<MemoBox>(u"m1", {120, 120, 2880, 1500});
    QVERIFY(f.Show());
    memo.SetScrollBars(kScrollVertical);
    std::u16string text;
    for (int i = 0; i < 40; ++i)
      text += (i > 0 ? u"\r\nline " : u"line ") + FromQString(QString::number(i));
    memo.SetText(text);
    QPlainTextEdit* edit = EditOf(memo, kScrollVertical);
    edit->setFocus();
    memo.SetSelStart(2);
    f.trace.clear();
    QTest::keyClick(edit, Qt::Key_PageDown);
    const int shown_lines = edit->viewport()->height() / edit->fontMetrics().lineSpacing();
    const int line = edit->textCursor().blockNumber();
    QVERIFY2(line > 1 && line <= shown_lines, qPrintable(QString::number(line)));
    QCOMPARE(edit->textCursor().positionInBlock(), 2);
    const int32_t line_start =
        static_cast<int32_t>(text.find(u"line " + FromQString(QString::number(line))));
    QCOMPARE(memo.SelStart(), line_start + 2);
    QVERIFY(edit->verticalScrollBar()->value() > 0);
    QTest::keyClick(edit, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(memo.SelStart(), 2);
    QCOMPARE(memo.SelLength(), line_start);
    const std::vector<std::string> events = {
        "event m1.KeyDown(KeyCode=34, Shift=0)", "event m1.KeyUp(KeyCode=34, Shift=0)",
        "event m1.KeyDown(KeyCode=33, Shift=1)", "event m1.KeyUp(KeyCode=33, Shift=1)"};
    DREMAL_COMPARE_LINES(f.trace, events);
  }

  // Only the box of the ScrollBars setting has a QPlainTextEdit when the window shows; the other
  // boxes keep their text and selection in the model alone. The memo, the first control, has the
  // window's first focus as a box made with the control would.
  void onlyTheShownBoxHasAQtWidget() {
    QtFixture f;
    auto& memo = f.Place<MemoBox>(u"m1", {120, 120, 2880, 990});
    f.Place<BareBox>(u"b1", {120, 1320, 2400, 390});
    memo.SetScrollBars(kScrollHorizontal);
    memo.SetText(u"one\r\ntwo");
    QVERIFY(f.Show());
    QTRY_COMPARE(QApplication::focusWidget(), EditOf(memo, kScrollHorizontal));
    QWidget& surface = *EditOf(memo, kScrollHorizontal)->parentWidget();
    QCOMPARE(surface.findChildren<QPlainTextEdit*>().size(), 1);
    for (const int16_t hidden : {kScrollNone, kScrollVertical, kScrollBoth}) {
      QVERIFY(EditOf(memo, hidden) == nullptr);
      auto* box = dynamic_cast<TextBox*>(memo.FindWidget(u"txtMemo", hidden));
      QCOMPARE(ToQString(box->Text()), QString("one\r\ntwo"));
    }
    QCOMPARE(EditOf(memo, kScrollHorizontal)->toPlainText(), QString("one\ntwo"));
    QCOMPARE(EditOf(memo, kScrollHorizontal)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }

  // A box shown after the window: its QPlainTextEdit is made with the model's text, selection,
  // font, colours and scroll bars; keys typed in it go through the model (the trace as for a box
  // made at once), and Tab and Shift+Tab go on to the controls placed after and before the memo.
  void aBoxShownLateShowsTheModelAndTakesKeysAndFocus() {
    QtFixture f;
    BareBox& before = f.Place<BareBox>(u"b0", {120, 120, 2400, 390});
    auto& memo = f.Place<MemoBox>(u"m1", {120, 600, 2880, 990});
    BareBox& after = f.Place<BareBox>(u"b1", {120, 1800, 2400, 390});
    memo.SetScrollBars(kScrollNone);
    QVERIFY(f.Show());
    memo.SetText(u"one\r\ntwo\r\nthree");
    auto* late = dynamic_cast<TextBox*>(memo.FindWidget(u"txtMemo", kScrollBoth));
    late->SetSelStart(5);
    late->SetSelLength(3);
    auto font = std::make_shared<dremal::Font>(*memo.Font());
    font->SetBold(true);
    memo.SetFont(font);
    memo.SetBackColor(0x00FFFF);
    QVERIFY(EditOf(memo, kScrollBoth) == nullptr);

    memo.SetScrollBars(kScrollBoth);
    QPlainTextEdit* edit = EditOf(memo, kScrollBoth);
    QVERIFY(edit != nullptr && edit->isVisible());
    QVERIFY(!EditOf(memo, kScrollNone)->isVisible());
    QCOMPARE(edit->toPlainText(), QString("one\ntwo\nthree"));
    QCOMPARE(edit->textCursor().selectedText(), QString("two"));
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(edit->font().bold());
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(ToQString(memo.SelText()), QString("two"));

    late->SetFocus();
    QCOMPARE(QApplication::focusWidget(), edit);
    f.trace.clear();
    QTest::keyClicks(edit, "x");
    QCOMPARE(ToQString(memo.Text()), QString("one\r\nx\r\nthree"));
    QCOMPARE(edit->toPlainText(), QString("one\nx\nthree"));
    const std::vector<std::string> typed = {"event m1.KeyDown(KeyCode=88, Shift=0)",
                                            "event m1.KeyPress(KeyAscii=120)",
                                            "event m1.Change",
                                            "event m1.Change",
                                            "event m1.Change",
                                            "event m1.Change",
                                            "event m1.KeyUp(KeyCode=88, Shift=0)"};
    DREMAL_COMPARE_LINES(f.trace, typed);

    // Its own widgets (viewport, scroll bars) moved along with it, none left at the chain's end.
    QVERIFY(edit->isAncestorOf(edit->nextInFocusChain()));
    QVERIFY(!edit->isAncestorOf(f.form->window().previousInFocusChain()));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FirstEdit(after));
    QTest::keyClick(FirstEdit(after), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), FirstEdit(before));
  }

  // A box made late sits on the form window as its control's other widgets do: at the control's
  // place, under the controls placed after it, moving and hiding with its control. A hidden memo
  // makes no box until it is shown; a memo put on a surface before it shows (as the designer puts
  // each control into a widget of its own) makes its box on that surface.
  void aLateBoxSitsWithItsControl() {
    QtFixture f;
    auto& memo = f.Place<MemoBox>(u"m1", {120, 120, 2880, 990});
    BareBox& after = f.Place<BareBox>(u"b1", {240, 240, 2400, 390});
    QtSite& site = *f.form->Find(u"m1");
    memo.SetScrollBars(kScrollNone);
    QVERIFY(f.Show());
    QWidget& window = f.form->window();
    QVERIFY(site.surface() == nullptr);
    site.SetVisible(false);
    memo.SetScrollBars(kScrollBoth);
    QVERIFY(EditOf(memo, kScrollBoth) == nullptr);
    site.SetVisible(true);
    QPlainTextEdit* edit = EditOf(memo, kScrollBoth);
    QVERIFY(edit != nullptr && edit->isVisible());
    QCOMPARE(edit->parentWidget(), &window);
    QCOMPARE(QtFixture::OnWindow(*edit), QtFixture::OnWindow(*EditOf(memo, kScrollNone)));
    QVERIFY(site.Area().contains(QtFixture::OnWindow(*edit)));
    QWidget* box_after = FirstEdit(after);
    const QObjectList& stacked = window.children();
    QVERIFY(stacked.indexOf(edit) < stacked.indexOf(box_after));
    QCOMPARE(window.childAt(QtFixture::OnWindow(*box_after).topLeft() + QPoint(2, 2)), box_after);

    const QPoint was = QtFixture::OnWindow(*edit).topLeft() - site.Area().topLeft();
    site.MoveTo(1440, 1440);
    QCOMPARE(QtFixture::OnWindow(*edit).topLeft() - site.Area().topLeft(), was);
    site.SetVisible(false);
    QVERIFY(!edit->isVisible());
    site.SetVisible(true);
    QVERIFY(edit->isVisible());

    QtFixture g;
    auto& held = g.Place<MemoBox>(u"m2", {120, 120, 2880, 990});
    QWidget holder;
    QWidget& surface = g.form->Find(u"m2")->MakeSurface();
    surface.setParent(&holder);
    // The site owns its surface: the holder gives it back however the test ends.
    const auto give_back = qScopeGuard([&surface] { surface.setParent(nullptr); });
    QVERIFY(EditOf(held, held.ScrollBars()) == nullptr);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QPlainTextEdit* on_surface = EditOf(held, held.ScrollBars());
    QVERIFY(on_surface != nullptr && on_surface->isVisible());
    QCOMPARE(on_surface->parentWidget(), &surface);
  }

 private:
  static QWidget* FirstEdit(BareBox& b) { return dynamic_cast<QWidget*>(b.FirstWidget()); }
};

std::unique_ptr<QObject> NewMemoBoxTest() { return std::make_unique<MemoBoxTest>(); }

}  // namespace dremal::qt::testing

#include "qt_memo_box_test.moc"
