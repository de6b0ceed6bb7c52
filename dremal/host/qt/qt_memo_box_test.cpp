// MemoBox in the Qt host: real key events in the visible QPlainTextEdit. Enter makes a line
// break that all four boxes take (a hidden box's QPlainTextEdit shows it once shown), Tab leaves
// the memo for the next widget, and switching ScrollBars shows another box with the same text while
// each box keeps its own selection.
#include <QApplication>
#include <QPlainTextEdit>
#include <algorithm>

#include "dremal/controls/text/memo_box.h"
#include "dremal/host/qt/qt_test_support.h"

namespace dremal::qt::testing {

class MemoBoxTest : public QObject {
  Q_OBJECT

  static QPlainTextEdit* EditOf(MemoBox& m, int16_t i) {
    return dynamic_cast<QPlainTextEdit*>(m.FindWidget(u"txtMemo", i));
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

 private:
  static QWidget* FirstEdit(BareBox& b) { return dynamic_cast<QWidget*>(b.FirstWidget()); }
};

std::unique_ptr<QObject> NewMemoBoxTest() { return std::make_unique<MemoBoxTest>(); }

}  // namespace dremal::qt::testing

#include "qt_memo_box_test.moc"
