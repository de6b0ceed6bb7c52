// MoveList in the Qt host, through real mouse clicks and keys: a click on a row of the right
// list and the arrow keys there select as in the headless host and the reorder buttons come
// on visibly (the list's Click runs the enabling rule), while a selection in the left list
// changes no button; Tab visits the lists and buttons in the order of their tab indexes; a
// move, a reorder and a sort by clicks give what the lists show; and LSort and RSort put a
// table of tricky texts in the same order as the headless host.
#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "dremal/controls/lists/move_list.h"
#include "dremal/host/intrinsic_controls.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

constexpr Rect kPlace{120, 120, 5055, 1860};

Variant Texts(std::initializer_list<const char16_t*> texts) {
  VariantArray a;
  for (const char16_t* t : texts) a.items.push_back(Variant::Text(t));
  return Variant::Array(std::move(a));
}

// Case, digits, "_", Latin-1 and full-width letters, CJK, equal keys and a duplicate.
Variant TrickyTexts() {
  return Texts({u"banana",      u"Apple",        u"9",           u"Zebra", u"apple",  u"10",
                u"\u00E9clair", u"_x",           u"\uFF42",      u"z",     u"",       u"APPLE",
                u"a b",         u"\u65E5\u672C", u"\u00C9clair", u"2b",    u"\u00E4", u"\uFF22",
                u"banana",      u"\u00DF",       u"\u00FF"});
}

QListWidget* ListOf(MoveList& mv, std::u16string_view name) {
  return dynamic_cast<QListWidget*>(mv.FindWidget(name, std::nullopt));
}
QPushButton* ButtonOf(MoveList& mv, std::u16string_view name, int16_t index) {
  return dynamic_cast<QPushButton*>(mv.FindWidget(name, index));
}

// The rows the Qt list shows.
QStringList Rows(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// The texts a list holds, read through the control.
QStringList Held(MoveList& mv, bool right) {
  QStringList out;
  const int16_t n = right ? mv.RListCount() : mv.LListCount();
  for (int16_t i = 0; i < n; ++i) out << ToQString(right ? mv.RList(i) : mv.LList(i));
  return out;
}

void ClickRow(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(row)).center());
}

bool ReorderShownEnabled(MoveList& mv) {
  bool all = true, any = false;
  for (int16_t i = 0; i < 4; ++i) {
    const bool on = ButtonOf(mv, u"cmdUpDown", i)->isEnabled();
    all = all && on;
    any = any || on;
  }
  if (all != any) qWarning("the reorder buttons disagree");
  return all;
}

}  // namespace

class MoveListTest : public QObject {
  Q_OBJECT

 private slots:
  // For screen readers: the lists are named from the Label placed just before the MoveList, each
  // after its widget; the hidden lstDummy is not in the tree; the buttons keep their captions and
  // say what they do in their accessible names and tooltips, in the host's language.
  void accessibleNamesAndTooltips_data() {
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("all_right");
    QTest::addColumn<QString>("to_bottom");
    QTest::newRow("English") << 1033 << "Move all to the right"
                             << "Move to the bottom";
    QTest::newRow("Japanese") << 1041 << QString::fromUtf16(u"すべて右へ移動")
                              << QString::fromUtf16(u"末尾へ移動");
  }
  void accessibleNamesAndTooltips() {
    QFETCH(int, locale);
    QFETCH(QString, all_right);
    QFETCH(QString, to_bottom);
    QtFixture f;
    f.host->SetLocaleID(locale);
    f.Place<IntrinsicLabel>(u"lblColumns", {120, 120, 1800, 300}).widget().SetCaption(u"Columns");
    MoveList& mv = f.Place<MoveList>(u"mv", {120, 480, 5055, 1860});
    f.Place<BareBox>(u"b1", {120, 2400, 2400, 390});
    QVERIFY(f.Show());
    const auto name_of = [](Widget* w) {
      return QAccessible::queryAccessibleInterface(dynamic_cast<QWidget*>(w))
          ->text(QAccessible::Name);
    };
    QCOMPARE(name_of(mv.FindWidget(u"lstLeft", std::nullopt)), QString("Columns lstLeft"));
    QCOMPARE(name_of(mv.FindWidget(u"lstRight", std::nullopt)), QString("Columns lstRight"));
    // No Label just before the box: its control's name.
    QCOMPARE(name_of(f.form->Find(u"b1")->control().FirstWidget()), QString("b1"));
    auto* all = dynamic_cast<QPushButton*>(mv.FindWidget(u"cmdMove", 0));
    auto* bottom = dynamic_cast<QPushButton*>(mv.FindWidget(u"cmdUpDown", 3));
    QCOMPARE(all->text(), QString(">>"));
    QCOMPARE(name_of(mv.FindWidget(u"cmdMove", 0)), all_right);
    QCOMPARE(all->toolTip(), all_right);
    QCOMPARE(bottom->text(), QString("Bottom"));
    QCOMPARE(bottom->toolTip(), to_bottom);
    // The window holds the control's lists and buttons, not the hidden lstDummy.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form->window());
    const auto* dummy = dynamic_cast<QObject*>(mv.FindWidget(u"lstDummy", std::nullopt));
    int of_mv = 0;
    for (int i = 0; i < window->childCount(); ++i) {
      const QObject* child = window->child(i)->object();
      QVERIFY(child != dummy);
      for (QtWidgetBase* w : f.form->Find(u"mv")->placed_widgets())
        of_mv += child == w->ShownWidget() ? 1 : 0;
    }
    QCOMPARE(of_mv, 10);
  }

  void selectionByMouseAndArrowKeysRunsTheRule() {
    QtFixture q;
    MoveList& qm = q.Place<MoveList>(u"mv", kPlace);
    HeadlessFixture h;
    MoveList& hm = h.Place<MoveList>(u"mv", {120, 120, 5055, 1860});
    for (MoveList* m : {&qm, &hm}) {
      m->LAddArray(Texts({u"a", u"b"}));
      m->RAddArray(Texts({u"x", u"y", u"z"}));
    }
    QVERIFY(q.Show());
    QVERIFY(!ReorderShownEnabled(qm));
    QVERIFY(ButtonOf(qm, u"cmdMove", 0)->isEnabled());
    // The focus alone selects nothing, in either list.
    ListOf(qm, u"lstLeft")->setFocus(Qt::TabFocusReason);
    ListOf(qm, u"lstRight")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ListOf(qm, u"lstRight"));
    QCOMPARE(qm.LListIndex(), int16_t{-1});
    QCOMPARE(qm.RListIndex(), int16_t{-1});
    QVERIFY(!ReorderShownEnabled(qm));
    // The left list: a click selects, no button changes.
    ClickRow(ListOf(qm, u"lstLeft"), 1);
    QCOMPARE(qm.LListIndex(), int16_t{1});
    QVERIFY(!ReorderShownEnabled(qm));
    // The right list: a click selects row 1 and the reorder buttons come on.
    QListWidget* right = ListOf(qm, u"lstRight");
    ClickRow(right, 1);
    QCOMPARE(qm.RListIndex(), int16_t{1});
    QVERIFY(ReorderShownEnabled(qm));
    auto& hr =
        dynamic_cast<headless::HeadlessWidgetBase&>(*hm.FindWidget(u"lstRight", std::nullopt));
    hr.UserPick(1);
    // The arrow keys move the selection as the headless list does.
    QTest::keyClick(right, Qt::Key_Down);
    hr.UserKey(kKeyDown, 0, std::nullopt);
    QCOMPARE(qm.RListIndex(), hm.RListIndex());
    QCOMPARE(qm.RListIndex(), int16_t{2});
    QTest::keyClick(right, Qt::Key_Up);
    QTest::keyClick(right, Qt::Key_Up);
    hr.UserKey(kKeyUp, 0, std::nullopt);
    hr.UserKey(kKeyUp, 0, std::nullopt);
    QCOMPARE(qm.RListIndex(), hm.RListIndex());
    QCOMPARE(right->currentRow(), 0);
    // "<" by a click empties the selection: the reorder buttons go off again.
    QTest::mouseClick(ButtonOf(qm, u"cmdMove", 2), Qt::LeftButton);
    QCOMPARE(Held(qm, false), (QStringList{"a", "b", "x"}));
    QVERIFY(!ReorderShownEnabled(qm));
    // The control raises no events of its own.
    QVERIFY(std::none_of(q.trace.begin(), q.trace.end(),
                         [](const std::string& l) { return l.rfind("event mv.", 0) == 0; }));
  }

  void tabFollowsTheTabIndexes() {
    QtFixture q;
    MoveList& qm = q.Place<MoveList>(u"mv", kPlace);
    qm.LAddItem(u"a", Variant::Missing());
    qm.RAddItem(u"b", Variant::Missing());
    qm.SetRListIndex(0);  // every button enabled
    QVERIFY(q.Show());
    std::vector<QWidget*> expected = {ListOf(qm, u"lstLeft")};
    for (int16_t i = 0; i < 4; ++i) expected.push_back(ButtonOf(qm, u"cmdMove", i));
    expected.push_back(ListOf(qm, u"lstRight"));
    for (int16_t i = 0; i < 4; ++i) expected.push_back(ButtonOf(qm, u"cmdUpDown", i));
    expected.front()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), expected.front());
    for (size_t i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
    // The hidden lstDummy is never reached: Tab goes round to the left list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), expected.front());
  }

  void moveReorderAndSortByClicks() {
    QtFixture q;
    MoveList& qm = q.Place<MoveList>(u"mv", kPlace);
    // The application's own button sorts the chosen list.
    QPushButton sort(QStringLiteral("Sort"), &q.form->window());
    sort.move(10, 200);
    QObject::connect(&sort, &QPushButton::clicked, [&qm] { qm.RSort(); });
    qm.LAddArray(Texts({u"Cherry", u"apple", u"Banana", u"date"}));
    QVERIFY(q.Show());
    sort.show();
    QListWidget* left = ListOf(qm, u"lstLeft");
    QListWidget* right = ListOf(qm, u"lstRight");
    // ">" moves the clicked item; ">>" the rest, in order.
    ClickRow(left, 2);
    QTest::mouseClick(ButtonOf(qm, u"cmdMove", 1), Qt::LeftButton);
    QCOMPARE(Rows(right), (QStringList{"Banana"}));
    QCOMPARE(Rows(left), (QStringList{"Cherry", "apple", "date"}));
    QTest::mouseClick(ButtonOf(qm, u"cmdMove", 0), Qt::LeftButton);
    QCOMPARE(Rows(right), (QStringList{"Banana", "Cherry", "apple", "date"}));
    QCOMPARE(left->count(), 0);
    QVERIFY(!ButtonOf(qm, u"cmdMove", 0)->isEnabled());
    QVERIFY(ButtonOf(qm, u"cmdMove", 3)->isEnabled());
    // "Top" on the clicked last row, then "Down".
    ClickRow(right, 3);
    QTest::mouseClick(ButtonOf(qm, u"cmdUpDown", 0), Qt::LeftButton);
    QCOMPARE(Rows(right), (QStringList{"date", "Banana", "Cherry", "apple"}));
    QCOMPARE(right->currentRow(), 0);
    QTest::mouseClick(ButtonOf(qm, u"cmdUpDown", 2), Qt::LeftButton);
    QCOMPARE(Rows(right), (QStringList{"Banana", "date", "Cherry", "apple"}));
    QCOMPARE(right->currentRow(), 1);
    QCOMPARE(Held(qm, true), Rows(right));
    // The sort: the rows show the sorted order, without a selection.
    QTest::mouseClick(&sort, Qt::LeftButton);
    QCOMPARE(Rows(right), (QStringList{"apple", "Banana", "Cherry", "date"}));
    QCOMPARE(Held(qm, true), Rows(right));
    QCOMPARE(right->currentRow(), -1);
    QCOMPARE(right->selectedItems().size(), 0);
  }

  void sortsAsTheHeadlessHostDoes() {
    QtFixture q;
    MoveList& qm = q.Place<MoveList>(u"mv", kPlace);
    HeadlessFixture h;
    MoveList& hm = h.Place<MoveList>(u"mv", {120, 120, 5055, 1860});
    QVERIFY(q.Show());
    for (MoveList* m : {&qm, &hm}) {
      m->LAddArray(TrickyTexts());
      m->LSort();
      m->SetRSorted(kTrue16);
      m->RAddArray(TrickyTexts());
    }
    QCOMPARE(Held(qm, false), Held(hm, false));
    QCOMPARE(Held(qm, true), Held(hm, true));
    QCOMPARE(Held(qm, true), Held(qm, false));
    QCOMPARE(Rows(ListOf(qm, u"lstLeft")), Held(qm, false));
    QCOMPARE(Rows(ListOf(qm, u"lstRight")), Held(qm, true));
    QCOMPARE(Held(qm, false).size(), 21);
    QCOMPARE(Held(qm, false).first(), QString());
    QCOMPARE(ListOf(qm, u"lstDummy")->count(), 0);
    QVERIFY(!ListOf(qm, u"lstDummy")->isVisible());
  }
};

std::unique_ptr<QObject> NewMoveListTest() { return std::make_unique<MoveListTest>(); }

}  // namespace dremal::qt::testing

#include "qt_move_list_test.moc"
