// The list controls in the Qt host. A DropDownCombo, a DropDownList and a ListBoxEx are placed
// in a Qt form and in a headless form of the same design; the user picks items with real keys
// on the Qt widgets, with real clicks on the items of the open combo box list and of the list
// view, and the headless widgets get the same picks: both hosts raise the same events in the
// same order and end on the same item. The ListBoxEx also measures its texts with the metrics
// of the application's default font, and its list scrolls across as far as the extent rule
// says.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/framework/error.h"
#include "dremal/host/form_file.h"
#include "dremal/host/intrinsic_controls.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

constexpr Rect kComboRect{120, 120, 3075, 300};
constexpr Rect kListRect{120, 600, 3240, 1575};
const std::u16string kItems = u"Tokyo|Osaka|Nagoya|Kyoto|Kobe";

// One pick by the user: keys on the focused widget, or a click on item `index`.
struct Pick {
  std::vector<KeyStep> keys;
  int16_t index = -1;
};

Pick Keys(std::vector<KeyStep> keys) { return {std::move(keys), -1}; }
Pick ClickOn(int16_t index) { return {{}, index}; }

// A click on an item of the open list of a Qt combo box: the list is opened as a click on the
// box would, then the item is clicked in the list's view.
void ClickComboItem(QComboBox& combo, int16_t index) {
  combo.showPopup();
  QAbstractItemView* view = combo.view();
  QVERIFY(QTest::qWaitForWindowExposed(view->window()));
  const QRect item = view->visualRect(view->model()->index(index, 0));
  QVERIFY(item.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  QTRY_VERIFY(!view->isVisible());
}

// The same pick in both hosts. A combo box's item is picked without mouse events of its own
// (the drop-downs take theirs from their surface); a list box click is the widget's MouseDown,
// the pick, MouseUp, at the point of the click.
void Apply(const Pick& pick, QtFixture& q, Control& qc, Control& hc) {
  auto* qw = dynamic_cast<QWidget*>(qc.FirstWidget());
  auto& hw = HeadlessFixture::WidgetOf(hc);
  if (pick.index < 0) {
    TypeSteps(qw, pick.keys);
    TypeSteps(hw, pick.keys);
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(qw)) {
    ClickComboItem(*combo, pick.index);
    hw.UserPick(pick.index);
    return;
  }
  auto* list = qobject_cast<QListWidget*>(qw);
  QVERIFY(list != nullptr);
  const QPoint at = list->visualItemRect(list->item(pick.index)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  const float x = static_cast<float>(at.x()) * q.host->TwipsPerPixelX();
  const float y = static_cast<float>(at.y()) * q.host->TwipsPerPixelY();
  using Action = headless::HeadlessWidgetBase::MouseAction;
  hw.UserMouse(Action::kDown, kMouseButtonLeft, 0, x, y);
  hw.UserPick(pick.index);
  hw.UserMouse(Action::kUp, kMouseButtonLeft, 0, x, y);
}

// Places C in both hosts with the items, gives its widget the focus, runs the picks and
// compares the traces, the selected item and the number of Clicks.
template <class C>
void CompareHosts(Rect rect, const std::vector<Pick>& picks, int16_t last, int clicks) {
  QtFixture q;
  HeadlessFixture h;
  C& qc = q.Place<C>(u"c1", rect);
  C& hc = h.Place<C>(u"c1", {rect.left, rect.top, rect.width, rect.height});
  for (C* c : {&qc, &hc}) c->SetListTexts(kItems);
  QVERIFY(q.Show());
  qc.FirstWidget()->SetFocus();
  hc.FirstWidget()->SetFocus();
  q.trace.clear();
  h.trace.clear();
  for (const Pick& p : picks) Apply(p, q, qc, hc);
  DREMAL_COMPARE_LINES(q.trace, h.trace);
  QCOMPARE(qc.ListIndex(), last);
  QCOMPARE(hc.ListIndex(), last);
  QCOMPARE(std::count(q.trace.begin(), q.trace.end(), std::string("event c1.Click")),
           static_cast<std::ptrdiff_t>(clicks));
}

// Down twice, End, Up, Home, Down: in a list each moves the selection; in a drop-down combo's
// edit field End and Home move the caret.
const std::vector<Pick>& ArrowPicks() {
  static const std::vector<Pick> picks = {
      Keys({Key(Qt::Key_Down)}), Keys({Key(Qt::Key_Down)}), Keys({Key(Qt::Key_End)}),
      Keys({Key(Qt::Key_Up)}),   Keys({Key(Qt::Key_Home)}), Keys({Key(Qt::Key_Down)}),
  };
  return picks;
}

// In a list only (a drop-down combo types them into its edit field): the initial of "Kyoto",
// then of "Kobe", the next item with that initial.
std::vector<Pick> WithInitials() {
  std::vector<Pick> picks = ArrowPicks();
  picks.push_back(Keys(StepsOf(u"k")));
  picks.push_back(Keys(StepsOf(u"K")));
  return picks;
}

// The user opens a drop-down's list with `open` on the closed box, moves its highlight and
// closes it with `close` in the list; the list's keys are real key events on its view.
struct ListRound {
  KeyStep open;
  std::vector<KeyStep> in_list;
  KeyStep close;
};

// Whether the combo box's list is open.
bool ListOpen(QComboBox& combo) { return combo.view()->isVisible(); }

// Runs the round on `combo`: the list is open after `open`, and closed after `close`.
void RunRound(QComboBox& combo, const ListRound& r) {
  TypeSteps(&combo, {r.open});
  QTRY_VERIFY(ListOpen(combo));
  QAbstractItemView* view = combo.view();
  QVERIFY(QTest::qWaitForWindowExposed(view->window()));
  TypeSteps(view, r.in_list);
  TypeSteps(view, {r.close});
  QTRY_VERIFY(!ListOpen(combo));
}

QListWidget& ListOf(ListBoxEx& lb) { return dynamic_cast<QListWidget&>(*lb.FirstWidget()); }

// The width the control measures for a Latin text: its characters and the terminating zero,
// each by its advance in the default font's metrics.
int32_t DefaultFontWidth(const std::u16string& text) {
  const QFontMetrics metrics(QApplication::font());
  int32_t width = metrics.horizontalAdvance(QChar(0));
  for (char16_t c : text) width += metrics.horizontalAdvance(QChar(c));
  return width;
}

}  // namespace

class ListControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void dropDownComboKeys() { CompareHosts<DropDownCombo>(kComboRect, ArrowPicks(), 1, 4); }
  void dropDownListKeys() { CompareHosts<DropDownList>(kComboRect, WithInitials(), 4, 8); }
  void listBoxExKeys() { CompareHosts<ListBoxEx>(kListRect, WithInitials(), 4, 8); }

  // A click on the item already selected changes nothing and raises no Click.
  void dropDownComboClicks() {
    CompareHosts<DropDownCombo>(kComboRect, {ClickOn(2), ClickOn(0), ClickOn(4)}, 4, 3);
  }
  void dropDownListClicks() {
    CompareHosts<DropDownList>(kComboRect, {ClickOn(3), ClickOn(1), ClickOn(1)}, 1, 2);
  }
  void listBoxExClicks() {
    CompareHosts<ListBoxEx>(kListRect, {ClickOn(1), ClickOn(3), ClickOn(3), ClickOn(0)}, 0, 3);
  }

  // Keys and clicks mixed: a click after keys starts from the item the keys left.
  void mixedPicks() {
    CompareHosts<DropDownList>(
        kComboRect, {Keys({Key(Qt::Key_Down)}), ClickOn(3), Keys({Key(Qt::Key_Up)})}, 2, 3);
    CompareHosts<ListBoxEx>(kListRect, {ClickOn(3), Keys({Key(Qt::Key_Down)})}, 4, 2);
  }

  // F4, Alt+Down and Alt+Up open the list of both drop-downs and never move the selection:
  // Escape or the key again closes the list without a change, Enter takes the highlighted item. The
  // headless host, which has no list to open, gives the key's events and no Click.
  void dropDownKeysOpenTheList_data() {
    QTest::addColumn<bool>("combo");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("modifiers");
    for (const bool combo : {false, true}) {
      const char* kind = combo ? "DropDownCombo" : "DropDownList";
      QTest::addRow("%s F4", kind) << combo << int{Qt::Key_F4} << int{Qt::NoModifier};
      QTest::addRow("%s Alt+Down", kind) << combo << int{Qt::Key_Down} << int{Qt::AltModifier};
      QTest::addRow("%s Alt+Up", kind) << combo << int{Qt::Key_Up} << int{Qt::AltModifier};
    }
  }
  void dropDownKeysOpenTheList() {
    QFETCH(bool, combo);
    QFETCH(int, open);
    QFETCH(int, modifiers);
    QtFixture q;
    HeadlessFixture h;
    Control& qc = combo ? static_cast<Control&>(q.Place<DropDownCombo>(u"c1", kComboRect))
                        : q.Place<DropDownList>(u"c1", kComboRect);
    Control& hc = combo
                      ? static_cast<Control&>(h.Place<DropDownCombo>(u"c1", {120, 120, 3075, 300}))
                      : h.Place<DropDownList>(u"c1", {120, 120, 3075, 300});
    for (Control* c : {&qc, &hc}) {
      auto& box = dynamic_cast<ComboBox&>(*c->FirstWidget());
      box.AddItem(u"Tokyo");
      box.AddItem(u"Osaka");
      box.AddItem(u"Nagoya");
      box.AddItem(u"Kyoto");
      box.SetListIndex(1);
    }
    QVERIFY(q.Show());
    qc.FirstWidget()->SetFocus();
    hc.FirstWidget()->SetFocus();
    q.trace.clear();
    h.trace.clear();
    auto& qbox = dynamic_cast<QComboBox&>(*qc.FirstWidget());
    const KeyStep opener{static_cast<Qt::Key>(open), Qt::KeyboardModifiers(modifiers), {}};

    // The headless host: the key's own events, and the selection stays.
    TypeSteps(HeadlessFixture::WidgetOf(hc), {opener});
    const int16_t code = open == Qt::Key_F4 ? kKeyF4 : open == Qt::Key_Down ? kKeyDown : kKeyUp;
    const std::string args = "(KeyCode=" + std::to_string(code) +
                             ", Shift=" + std::to_string(modifiers != 0 ? kShiftAlt : 0) + ")";
    const std::vector<std::string> key_only = {"event c1.KeyDown" + args, "event c1.KeyUp" + args};
    DREMAL_COMPARE_LINES(h.trace, key_only);
    QCOMPARE(dynamic_cast<ComboBox&>(*hc.FirstWidget()).ListIndex(), int16_t{1});

    // Opened, moved down and closed with Escape: no change.
    RunRound(qbox, {opener, {Key(Qt::Key_Down)}, Key(Qt::Key_Escape)});
    QCOMPARE(qbox.currentIndex(), 1);
    QCOMPARE(dynamic_cast<ComboBox&>(*qc.FirstWidget()).ListIndex(), int16_t{1});
    QCOMPARE(std::count(q.trace.begin(), q.trace.end(), std::string("event c1.Click")), 0);
    // The opening key's own events, then the list's Down and Escape: KeyDown and KeyUp each.
    const std::vector<std::string> escaped = {
        key_only[0],
        key_only[1],
        "event c1.KeyDown(KeyCode=40, Shift=0)",
        "event c1.KeyUp(KeyCode=40, Shift=0)",
        "event c1.KeyDown(KeyCode=27, Shift=0)",
        "event c1.KeyPress(KeyAscii=27)",
        "event c1.KeyUp(KeyCode=27, Shift=0)",
    };
    DREMAL_COMPARE_LINES(q.trace, escaped);

    // The opening key closes the open list again, without a change either.
    q.trace.clear();
    RunRound(qbox, {opener, {Key(Qt::Key_Down)}, opener});
    QCOMPARE(dynamic_cast<ComboBox&>(*qc.FirstWidget()).ListIndex(), int16_t{1});
    DREMAL_COMPARE_LINES(q.trace, (std::vector<std::string>{key_only[0], key_only[1], escaped[2],
                                                            escaped[3], key_only[0], key_only[1]}));

    // Opened again, two down and Enter: the highlighted item is the user's pick (one Click).
    q.trace.clear();
    RunRound(qbox, {opener, {Key(Qt::Key_Down), Key(Qt::Key_Down)}, Key(Qt::Key_Return)});
    QCOMPARE(dynamic_cast<ComboBox&>(*qc.FirstWidget()).ListIndex(), int16_t{3});
    QCOMPARE(ToQString(dynamic_cast<ComboBox&>(*qc.FirstWidget()).Text()), QString("Kyoto"));
    // The list takes the item as Enter goes down, before the key's own events; the form's
    // default button does not see it.
    const std::vector<std::string> taken = {
        key_only[0],
        key_only[1],
        "event c1.KeyDown(KeyCode=40, Shift=0)",
        "event c1.KeyUp(KeyCode=40, Shift=0)",
        "event c1.KeyDown(KeyCode=40, Shift=0)",
        "event c1.KeyUp(KeyCode=40, Shift=0)",
        "event c1.Click",
        "event c1.KeyDown(KeyCode=13, Shift=0)",
        "event c1.KeyPress(KeyAscii=13)",
        "event c1.KeyUp(KeyCode=13, Shift=0)",
    };
    DREMAL_COMPARE_LINES(q.trace, taken);
    // The focus is back on the box: its keys go through the model again.
    QTRY_VERIFY(qbox.hasFocus());
    q.trace.clear();
    TypeSteps(&qbox, {Key(Qt::Key_Up)});
    QCOMPARE(dynamic_cast<ComboBox&>(*qc.FirstWidget()).ListIndex(), int16_t{2});
  }

  // For screen readers both drop-downs are combo boxes named from the Label just before them (else
  // from the control's name), with the text they show as their value, read-only while locked; a
  // drop-down combo's edit field has the same name and value, is editable unless the control is
  // locked, and a selection a screen reader sets in it is the user's, in the control.
  void dropDownsForScreenReaders_data() {
    QTest::addColumn<bool>("combo");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("name");
    QTest::newRow("DropDownList after a Label") << false << "Shipping" << false << "Shipping";
    QTest::newRow("DropDownCombo after a Label") << true << "City" << false << "City";
    QTest::newRow("locked DropDownList") << false << QString() << true << "c1";
    QTest::newRow("locked DropDownCombo") << true << QString() << true << "c1";
  }
  void dropDownsForScreenReaders() {
    QFETCH(bool, combo);
    QFETCH(QString, label);
    QFETCH(bool, locked);
    QFETCH(QString, name);
    QtFixture q;
    if (!label.isEmpty())
      q.Place<IntrinsicLabel>(u"lbl", {120, 120, 1800, 300})
          .widget()
          .SetCaption(FromQString(label));
    const Rect rect{2040, 120, 3075, 300};
    DropDownCombo& c =
        combo ? q.Place<DropDownCombo>(u"c1", rect) : q.Place<DropDownList>(u"c1", rect);
    c.SetListTexts(kItems);
    c.SetListIndex(1);
    c.SetLocked(locked);
    QVERIFY(q.Show());
    auto* box = dynamic_cast<QComboBox*>(c.FirstWidget());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    QVERIFY(a != nullptr);
    QCOMPARE(a->role(), QAccessible::ComboBox);
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(a->text(QAccessible::Value), QString("Osaka"));
    QCOMPARE(bool(a->state().readOnly), locked);
    QCOMPARE(a->childCount(), combo ? 2 : 1);
    QCOMPARE(a->child(0)->object(), box->view());
    c.SetText(u"Kobe");
    QCOMPARE(a->text(QAccessible::Value), QString("Kobe"));
    QAccessibleTextInterface* shown = a->textInterface();
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->text(0, shown->characterCount()), QString("Kobe"));
    if (!combo) return;

    QAccessibleInterface* field = a->child(1);
    QVERIFY(field != nullptr);
    QCOMPARE(field->object(), box->lineEdit());
    QCOMPARE(a->indexOfChild(field), 1);
    QCOMPARE(field->parent()->object(), box);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), name);
    QCOMPARE(field->text(QAccessible::Value), QString("Kobe"));
    QCOMPARE(bool(field->state().editable), !locked);
    QCOMPARE(bool(field->state().readOnly), locked);
    QAccessibleTextInterface* text = field->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QString("Kobe"));
    text->setSelection(0, 1, 3);
    QCOMPARE(c.SelStart(), 1);
    QCOMPARE(c.SelLength(), 2);
    QCOMPARE(ToQString(c.SelText()), QString("ob"));
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::make_pair(start, end), std::make_pair(1, 3));
    text->setCursorPosition(4);
    QCOMPARE(std::make_pair(c.SelStart(), c.SelLength()), std::make_pair(4, 0));
    QCOMPARE(text->selectionCount(), 0);
    // A character's rectangle is where the field shows it: a point in its left half is before it.
    const QRect third = text->characterRect(2);
    QVERIFY(third.width() > 0);
    QCOMPARE(text->offsetAtPoint(QPoint(third.left() + third.width() / 4, third.center().y())), 2);
    // An edit through the field is the user's typing: Change, unless the control is locked.
    QAccessibleEditableTextInterface* editing = field->editableTextInterface();
    QVERIFY(editing != nullptr);
    q.trace.clear();
    editing->replaceText(1, 3, "ab");
    const QString typed = locked ? "Kobe" : "Kabe";
    QCOMPARE(ToQString(c.Text()), typed);
    QCOMPARE(field->text(QAccessible::Value), typed);
    QCOMPARE(std::count(q.trace.begin(), q.trace.end(), std::string("event c1.Change")),
             locked ? 0 : 1);
    // Locking or unlocking the control changes what the field says.
    c.SetLocked(!locked);
    QCOMPARE(bool(field->state().editable), locked);
    QCOMPARE(bool(a->state().readOnly), !locked);
  }

  // The Qt host measures in QFontMetrics of QApplication::font(), whatever the list's own font;
  // the widest width sets the list's horizontal scroll range past the list's width, and a list
  // as wide as its widest text has none.
  void extentFollowsTheDefaultFontsMetrics() {
    QtFixture q;
    ListBoxEx& lb = q.Place<ListBoxEx>(u"lb", {120, 120, 1500, 1575});
    QVERIFY(q.Show());
    auto big = lb.Font()->Clone();
    big->SetSize(30);
    lb.SetFont(big);  // not the measuring font
    const std::u16string wide(60, u'W'), narrow = u"ab";
    lb.AddItem(narrow, std::nullopt);
    lb.AddItem(wide, std::nullopt);
    QListWidget& list = ListOf(lb);
    const int32_t widest = DefaultFontWidth(wide);
    const int box_pixels = qt::ToPixelsY(*q.host, 1500);
    QVERIFY(widest > box_pixels);
    auto& box = dynamic_cast<ListBox&>(*lb.FirstWidget());
    QCOMPARE(box.HorizontalExtent(), widest);
    // The scroll bars are laid out as the window processes its events.
    QScrollBar* bar = list.horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QTRY_COMPARE(bar->maximum(), widest - list.viewport()->width());
    // Scrolled to its end, the list shows the extent's last pixel at its right edge.
    bar->setValue(bar->maximum());
    QCOMPARE(bar->value() + list.viewport()->width(), widest);
    // The widest goes: the next widest fits, no scrolling across.
    lb.RemoveItem(1);
    QCOMPARE(box.HorizontalExtent(), 0);
    QTRY_COMPARE(bar->maximum(), 0);
    QTRY_VERIFY(!bar->isVisible());
  }

  // A new default font is a new measure: widths kept from the old one are measured again when
  // the widest item goes.
  void aNewDefaultFontIsMeasuredAgain() {
    const QFont before = QApplication::font();
    QtFixture q;
    ListBoxEx& lb = q.Place<ListBoxEx>(u"lb", {120, 120, 600, 1575});
    QVERIFY(q.Show());
    const std::u16string first(30, u'm'), second(20, u'm');
    lb.AddItem(first, std::nullopt);
    lb.AddItem(second, std::nullopt);
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() * 2);
    QApplication::setFont(larger);
    lb.RemoveItem(0);
    const int32_t expected = DefaultFontWidth(second);
    QApplication::setFont(before);
    QVERIFY(expected > DefaultFontWidth(second));
    QCOMPARE(dynamic_cast<ListBox&>(*lb.FirstWidget()).HorizontalExtent(), expected);
  }

  // A list whose saved design it cannot apply raises to the host's load: the error handler gets
  // the error with the form file and the control, no box is shown, and the form opens with
  // every control, the failed one on its window with what it loaded.
  void aControlsLoadErrorReachesTheErrorHandler() {
    QtFixture q;
    struct Reported {
      int32_t number;
      std::string form_file;
      std::u16string control;
    };
    std::vector<Reported> reported;
    q.host->SetErrorHandler([&](const Error& e, const ErrorOrigin& origin) {
      reported.push_back({e.number(), origin.form_file, origin.control});
    });
    const FormRecord record = ParseFormFile(
        R"({"name": "F", "controls": [
              {"class": "DropDownList", "name": "few",
               "properties": {"ListTexts": "a|b|c", "ItemDataNums": "4|5"}},
              {"class": "ListBoxEx", "name": "lb", "left": 0, "top": 600,
               "properties": {"ListTexts": "x|y", "DefaultValue": 0}}]})",
        "lists.form.json", &FindQtClass);
    QtForm& form = q.host->OpenForm(record);
    QCOMPARE(reported.size(), size_t{1});
    QCOMPARE(reported[0].number, kErrSubscript);
    QCOMPARE(reported[0].form_file, std::string("lists.form.json"));
    QCOMPARE(ToQString(reported[0].control), QStringLiteral("few"));
    QVERIFY(q.boxes.empty());
    QVERIFY(std::find(q.trace.begin(), q.trace.end(),
                      "error 9 \"Subscript out of range\" loading few") != q.trace.end());
    QCOMPARE(form.sites().size(), size_t{2});
    auto& few = dynamic_cast<ListValueControl&>(form.Find(u"few")->control());
    QCOMPARE(few.ListCount(), int16_t{3});
    QCOMPARE(few.ItemData(1), 5);
    auto& lb = dynamic_cast<ListValueControl&>(form.Find(u"lb")->control());
    QCOMPARE(lb.ListIndex(), int16_t{0});
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window()));
    QVERIFY(QtFixture::Shows(*form.Find(u"few")));
  }
};

std::unique_ptr<QObject> NewListControlsTest() { return std::make_unique<ListControlsTest>(); }

}  // namespace dremal::qt::testing

#include "qt_list_controls_test.moc"
