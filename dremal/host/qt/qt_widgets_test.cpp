// The widget kinds in both hosts: the same script of the user's input and of sets by code gives
// the same trace lines and leaves the same state in the headless host and in the Qt host. Each
// row places the host's own controls of one kind, so the widget's events reach the trace.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

#include "dremal/host/intrinsic_controls.h"
#include "dremal/host/trace_format.h"
#include "tests/support/qt_test_support.h"

namespace dremal::qt::testing {

namespace {

using Steps = std::vector<KeyStep>;

// One step of a script: keys to a control, a click or pick of the user, or a set by code.
struct Step {
  // Selects which other fields of the step are read: kKeys reads `keys`, kPick reads `index`,
  // kCommit reads `member` as the text, kLet and kCall read `member` and `args`, and the two
  // clicks read none of them.
  enum class Kind { kKeys, kClick, kMouseClick, kPick, kLet, kCall, kCommit };
  Kind kind;
  // Its last character picks the control, "c1" being number 0 in the vectors, so the name must end
  // in a digit from 1 to the script's `controls`.
  std::u16string control;
  Steps keys;
  int16_t index = 0;
  std::u16string member;
  // A kLet step needs at least one entry, because RunCode takes the last one off as the value.
  std::vector<Variant> args;
};

// The fields left out of these braces keep their defaults, so a key step has index 0, an empty
// member and no arguments.
Step Keys(std::u16string c, Steps k) { return {Step::Kind::kKeys, std::move(c), std::move(k)}; }
Step Click(std::u16string c) { return {Step::Kind::kClick, std::move(c)}; }
// An input method commits `text` (member holds it).
Step Commit(std::u16string c, std::u16string text) {
  // The committed text travels in `member`; the empty braces and the 0 only fill the places of
  // `keys` and `index` before it.
  return {Step::Kind::kCommit, std::move(c), {}, 0, std::move(text)};
}
// A click of the left mouse button: MouseDown, MouseUp, then what the click does.
Step MouseClick(std::u16string c) { return {Step::Kind::kMouseClick, std::move(c)}; }
// `i` counts from 0, so Pick(u"c1", 1) chooses the second item.
Step Pick(std::u16string c, int16_t i) { return {Step::Kind::kPick, std::move(c), {}, i}; }
// Sets member `m` (the last argument is the value, any before it the index).
Step Let(std::u16string c, std::u16string m, std::vector<Variant> args) {
  return {Step::Kind::kLet, std::move(c), {}, 0, std::move(m), std::move(args)};
}
// All of `args` go to the method in order; unlike Let, no entry is split off as a value.
Step Call(std::u16string c, std::u16string m, std::vector<Variant> args) {
  return {Step::Kind::kCall, std::move(c), {}, 0, std::move(m), std::move(args)};
}

struct Script {
  const char* name;
  // Must name a class that FindIntrinsicClass knows, as the test dereferences the result at once.
  const char16_t* cls;  // the controls placed: c1, c2, c3 of this class
  int controls;
  std::vector<Step> steps;
  // Read in this order after the last step, once per host, and compared as text.
  std::vector<std::pair<std::u16string, std::u16string>> reads;  // control, member
  // May be empty. It runs once for each control of each host, right after the control is placed
  // and while user mode is still off.
  std::function<void(Control&)> design;                          // design-time settings
};

// Runs a set by code and traces its error as the host would.
template <class F>
void Traced(std::vector<std::string>& trace, F&& f) {
  // Only Error becomes a trace line; another exception leaves the function. Lines that `f` traced
  // before it failed stay ahead of the error line, so the comparison also covers how far a failing
  // set got.
  try {
    f();
  } catch (const Error& e) {
    trace.push_back("error " + std::to_string(e.number()));
  }
}

void RunCode(Control& c, const Step& s, std::vector<std::string>& trace) {
  Traced(trace, [&] {
    // A copy, because the value is popped off below while the step belongs to the shared constant
    // table and runs again for the other host.
    std::vector<Variant> args = s.args;
    if (s.kind == Step::Kind::kCall) {
      CallMember(c, s.member, args);
      return;
    }
    // Splits the value from the indexes: List with {9, "x"} becomes value "x" and args {9}, while
    // Value with {1} leaves args empty.
    const Variant value = args.back();
    args.pop_back();
    LetMember(c, s.member, args, value);
  });
}

// `control_of` turns a position into a control of one host, which lets the same list of reads
// serve both.
std::vector<std::string> Reads(const Script& s, const std::function<Control&(int)>& control_of) {
  std::vector<std::string> out;
  for (const auto& [name, member] : s.reads) {
    Control& c = control_of(name.back() - u'1');
    // The member's declared type, from `info`, decides how the value is formatted.
    auto [holder, info] = ResolveMember(c, member);
    out.push_back(ToUtf8(name + u"." + member) + " = " +
                  FormatResult(GetMember(c, member), info->type, {}));
  }
  return out;
}

// Picks an item as the user would in the Qt widget. A widget that is neither a list nor a combo
// box is left alone.
void QtPick(QWidget* w, int16_t index) {
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    list->setCurrentRow(index);  // as a click on the item does
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    combo->setCurrentIndex(index);
    // setCurrentIndex emits nothing when the index stays the same, and it does not emit activated,
    // which Qt keeps for the user's choices. The signal is therefore sent by hand, after the index
    // is in place.
    emit combo->activated(index);  // as the popup does
  }
}

// What a control sees of widget arrays in a frame, with a user's click on an element: every
// observation is a line, so that both hosts can be compared line by line.
std::vector<std::string> ArrayScript(WidgetFactory& f,
                                     const std::function<void(Widget&)>& user_click) {
  std::vector<std::string> out;
  // Runs one observation and adds exactly one line: its result, or the number of the Error it
  // raised. The line is added only once it is complete, so a failing observation leaves no partial
  // text.
  const auto note = [&](const std::string& what, auto&& f) {
    try {
      out.push_back(what + " " + f());
    } catch (const Error& e) {
      out.push_back(what + " error " + std::to_string(e.number()));
    }
  };
  // Declared before the array made in it, so the frame outlives the array on every way out of the
  // function.
  std::unique_ptr<Frame> frame = f.CreateFrame(u"frameContainer");
  // Starts with one element, index 0, which is the one that later loads copy.
  auto options = f.CreateOptionButtonArray(u"optChildOption", 1, frame.get());
  OptionButton& first = options->Item(0);
  // The position, caption, colour and disabled state set here come back in the "load 1" line (Red,
  // enabled=0, fore=255, 120 and 1335), which shows that Load copies them. Visibility is not
  // copied: the line says visible=0.
  first.Move(120, 240, 1335, 255);
  first.SetCaption(u"Red");
  first.SetForeColor(255);
  first.SetEnabled(false);
  int clicks = 0;
  // Elements 0 and 1 get handlers here that add to the same counter; element 3 is given none.
  first.on_click = [&] { ++clicks; };
  note("load 1", [&] {
    OptionButton& b = options->Load(1);
    b.on_click = [&] { ++clicks; };
    return ToUtf8(b.Caption()) + " visible=" + std::to_string(b.Visible()) +
           " enabled=" + std::to_string(b.Enabled()) + " fore=" + std::to_string(b.ForeColor()) +
           " at " + std::to_string(b.Left()) + "," + std::to_string(b.Width()) +
           " index=" + std::to_string(*b.Index());
  });
  // Index 1 is in use, so error 360 is expected; the negative index and the absent element 5 on
  // the next lines give 340.
  note("load 1 again", [&] { return ToUtf8(options->Load(1).Caption()); });
  note("load -1", [&] { return ToUtf8(options->Load(-1).Caption()); });
  note("item 5", [&] { return ToUtf8(options->Item(5).Caption()); });
  // Skips index 2 on purpose. The bounds line then reads "3 0 3": three elements with an upper
  // bound of 3, so UBound is not Count - 1 when there are gaps.
  note("load 3", [&] { return std::to_string(options->Load(3).Visible()); });
  note("bounds", [&] {
    return std::to_string(options->Count()) + " " + std::to_string(options->LBound()) + " " +
           std::to_string(options->UBound());
  });
  // One group: the frame.
  options->Item(3).SetVisible(true);
  // Element 3 inherited the disabled state of element 0, and QAbstractButton::click does nothing
  // on a disabled button, so it must be enabled before the user's click.
  options->Item(3).SetEnabled(true);
  options->Item(0).SetValue(true);
  // Element 0 was selected just before. The click must clear it, as both are in the frame's group,
  // which gives "001" for elements 0, 1 and 3.
  user_click(options->Item(3));
  note("values", [&] {
    return std::to_string(options->Item(0).Value()) + std::to_string(options->Item(1).Value()) +
           std::to_string(options->Item(3).Value()) + " clicks=" + std::to_string(clicks);
  });
  // Element 0 was created with the array, so unloading it is error 5. Element 1 came from Load and
  // can go, leaving a count of 2; unloading it a second time is error 340, as for an index that
  // never existed.
  note("unload 0", [&] {
    options->Unload(0);
    return std::string("done");
  });
  note("unload 1", [&] {
    options->Unload(1);
    return std::to_string(options->Count());
  });
  note("unload 1 again", [&] {
    options->Unload(1);
    return std::string("done");
  });
  // A button on the control's surface is in another group.
  std::unique_ptr<OptionButton> alone = f.CreateOptionButton(u"optAlone");
  // Selecting this button must leave element 3 in the frame selected, so the line below ends in
  // "11".
  alone->SetValue(true);
  note("surface group",
       [&] { return std::to_string(alone->Value()) + std::to_string(options->Item(3).Value()); });
  // The nullptr container puts the four buttons, indexes 0 to 3, on the control's surface. All
  // four belong to the design, so unloading number 3 further down gives error 5.
  auto buttons = f.CreateCommandButtonArray(u"cmdMove", 4, nullptr);
  buttons->Item(2).SetCaption(u"<");
  note("buttons", [&] {
    return std::to_string(buttons->Count()) + " " + ToUtf8(buttons->Item(2).Caption()) + " " +
           ToUtf8(buttons->Item(2).Name()) + std::to_string(*buttons->Item(2).Index());
  });
  note("unload a designed button", [&] {
    buttons->Unload(3);
    return std::string("done");
  });
  // One style for each element, so the array starts with two boxes. Their scroll bars differ to
  // show which one Load copies: the loaded box reports 0 and the MaxLength of 9 set on element 0,
  // not the 3 of element 1.
  const std::vector<TextBoxStyle> styles = {{true, kScrollNone}, {true, kScrollBoth}};
  auto memos = f.CreateTextBoxArray(u"txtMemo", styles, nullptr);
  memos->Item(0).SetMaxLength(9);
  note("memos", [&] {
    TextBox& loaded = memos->Load(2);
    return std::to_string(memos->Item(1).ScrollBars()) + " " + std::to_string(loaded.ScrollBars()) +
           " " + std::to_string(loaded.MaxLength());
  });
  // Destroys the option array while its frame and the other widgets still exist; `first` refers to
  // one of its elements and is not used after this.
  options.reset();
  return out;
}

// What a Qt list or combo box shows, and what its model holds: the items and the selection.
QStringList Shown(Control& c) {
  // The casts go sideways from the widget interface to the Qt class, which works because one
  // object derives from both. For a kind with no branch here the list stays empty, as it does in
  // Held.
  QStringList out;
  if (auto* list = dynamic_cast<QListWidget*>(c.FirstWidget())) {
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    out << QString::number(list->currentRow());
  } else if (auto* combo = dynamic_cast<QComboBox*>(c.FirstWidget())) {
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    // The index comes before the text because Held writes them in that order, and the two lists
    // are compared entry by entry.
    out << QString::number(combo->currentIndex()) << combo->currentText();
  } else if (auto* check = dynamic_cast<QCheckBox*>(c.FirstWidget())) {
    const Qt::CheckState state = check->checkState();
    // Qt numbers Checked as 2 and PartiallyChecked as 1, so the state is translated by name to the
    // constants of Value rather than compared as a number.
    out << QString::number(state == Qt::Checked            ? kChecked
                           : state == Qt::PartiallyChecked ? kGrayed
                                                           : kUnchecked);
  } else if (auto* option = dynamic_cast<QRadioButton*>(c.FirstWidget())) {
    out << QString::number(option->isChecked());
  }
  return out;
}

// The counterpart of Shown, read through the widget interfaces. Its entries must keep the same
// order: items, selected index, then the text for a combo box.
QStringList Held(Control& c) {
  QStringList out;
  if (auto* list = dynamic_cast<ListWidget*>(c.FirstWidget())) {
    for (int16_t i = 0; i < list->ListCount(); ++i) out << ToQString(list->List(i));
    out << QString::number(list->ListIndex());
    // A combo box is also a ListWidget, so it is handled inside the list branch and only adds its
    // text.
    if (auto* combo = dynamic_cast<ComboBox*>(list)) out << ToQString(combo->Text());
  } else if (auto* check = dynamic_cast<CheckBox*>(c.FirstWidget())) {
    out << QString::number(check->Value());
  } else if (auto* option = dynamic_cast<OptionButton*>(c.FirstWidget())) {
    out << QString::number(option->Value());
  }
  return out;
}

}  // namespace

class WidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once for
  // each row. A row carries only the script's position, and its name is the script's name.
  void sameTraceInBothHosts_data() {
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < Scripts().size(); ++i) QTest::newRow(Scripts()[i].name) << int(i);
  }

  void sameTraceInBothHosts() {
    QFETCH(int, row);
    const Script& s = Scripts()[static_cast<size_t>(row)];
    const ControlClass& cls = *FindIntrinsicClass(s.cls);

    QtFixture q;
    // Placing and the design settings happen with user mode off, and it is switched on before the
    // window shows. The headless form below goes through the same order.
    q.host->SetUserMode(false);
    std::vector<Control*> qc;
    for (int i = 0; i < s.controls; ++i) {
      // The names are c1, c2 and so on. The tops are 500 twips apart and the height is 390, so the
      // controls do not overlap: the first ends at 510 and the second starts at 620.
      qc.push_back(&q.form
                        ->Place(cls, u"c" + std::u16string(1, char16_t(u'1' + i)),
                                Rect{120, 120 + 500.0f * i, 2400, 390})
                        .control());
      if (s.design) s.design(*qc.back());
    }
    q.host->SetUserMode(true);
    QVERIFY(q.Show());

    HeadlessFixture h;
    h.host->SetUserMode(false);
    std::vector<Control*> hc;
    for (int i = 0; i < s.controls; ++i) {
      hc.push_back(&h.form
                        ->Place(cls, u"c" + std::u16string(1, char16_t(u'1' + i)),
                                headless::Rect{120, 120 + 500.0f * i, 2400, 390})
                        .control());
      if (s.design) s.design(*hc.back());
    }
    h.host->SetUserMode(true);

    // The first control has the focus in both hosts (the window gives it to the Qt one).
    Traced(q.trace, [&] { qc[0]->FirstWidget()->SetFocus(); });
    Traced(h.trace, [&] { hc[0]->FirstWidget()->SetFocus(); });
    // Drops what placing, showing and focusing traced, so the comparison starts with the first
    // step of the script.
    q.trace.clear();
    h.trace.clear();
    for (const Step& step : s.steps) {
      const int i = step.control.back() - u'1';
      // Asked for again at each step, since a control's Qt widget may be one made later by a view.
      QWidget* qw = QtWidgetOf(qc[i]->FirstWidget());
      // The reference form of the cast throws std::bad_cast for a widget of another kind, which
      // fails the row instead of skipping the step.
      auto& hw = dynamic_cast<headless::HeadlessWidgetBase&>(*hc[i]->FirstWidget());
      switch (step.kind) {
        case Step::Kind::kKeys:
          TypeSteps(qw, step.keys);
          TypeSteps(hw, step.keys);
          break;
        case Step::Kind::kClick:
          // click() sends no mouse events, so it matches UserClick alone; kMouseClick covers the
          // press and the release.
          if (auto* b = qobject_cast<QAbstractButton*>(qw)) b->click();
          hw.UserClick();
          break;
        case Step::Kind::kMouseClick: {
          // Near the left edge, half way down: on a check box's box.
          const QPoint at(8, qw->height() / 2);
          QTest::mouseClick(qw, Qt::LeftButton, {}, at);
          // The headless widget takes twips, so the pixel position is converted with the Qt host's
          // own scale to give both traces the same coordinates. At 15 twips per pixel, x = 8
          // becomes 120.
          const float x = at.x() * q.host->TwipsPerPixelX();
          const float y = at.y() * q.host->TwipsPerPixelY();
          hw.UserMouse(headless::HeadlessWidgetBase::MouseAction::kDown, 1, 0, x, y);
          hw.UserMouse(headless::HeadlessWidgetBase::MouseAction::kUp, 1, 0, x, y);
          hw.UserClick();
          break;
        }
        case Step::Kind::kCommit: {
          QInputMethodEvent commit;
          commit.setCommitString(ToQString(step.member));
          QApplication::sendEvent(qw, &commit);
          // Qt delivers the whole text in one event, while the headless widget gets one key for
          // each UTF-16 unit: a commit of two characters is one event there and two keys here, and
          // the traces must still agree.
          for (char16_t c : step.member) hw.UserKey(kKeyIme, 0, c);
          break;
        }
        case Step::Kind::kPick:
          QtPick(qw, step.index);
          hw.UserPick(step.index);
          break;
        case Step::Kind::kLet:
        case Step::Kind::kCall:
          RunCode(*qc[i], step, q.trace);
          RunCode(*hc[i], step, h.trace);
          break;
      }
    }
    DREMAL_COMPARE_LINES(q.trace, h.trace);
    // Two empty traces would compare equal, so this makes sure the script raised something.
    QVERIFY(!h.trace.empty());
    // The Qt widgets show what their models hold.
    for (Control* c : qc) QCOMPARE(Shown(*c), Held(*c));
    DREMAL_COMPARE_LINES(Reads(s, [&](int i) -> Control& { return *qc[i]; }),
                         Reads(s, [&](int i) -> Control& { return *hc[i]; }));
  }

  // A widget array: count, element by index, created elements as hidden copies of the lowest
  // element in its container (one option group), removed elements, the missing-element error.
  void arraysInBothHosts() {
    // Each host gets one bare control, whose site supplies the widget factory that ArrayScript
    // works with.
    QtFixture q;
    BareBox& qb = q.Place<BareBox>(u"b1");
    QVERIFY(q.Show());
    HeadlessFixture h;
    BareBox& hb = h.Place<BareBox>(u"b1");
    const std::vector<std::string> in_qt = ArrayScript(qb.site().widgets(), [](Widget& w) {
      if (auto* b = dynamic_cast<QAbstractButton*>(&w)) b->click();
    });
    const std::vector<std::string> headless = ArrayScript(hb.site().widgets(), [](Widget& w) {
      dynamic_cast<headless::HeadlessWidgetBase&>(w).UserClick();
    });
    // Both hosts are held to these fixed lines, so a mistake they share still shows. The floats
    // have six decimals because std::to_string writes them so.
    const std::vector<std::string> expected = {
        "load 1 Red visible=0 enabled=0 fore=255 at 120.000000,1335.000000 index=1",
        "load 1 again error 360",
        "load -1 error 340",
        "item 5 error 340",
        "load 3 0",
        "bounds 3 0 3",
        "values 001 clicks=1",
        "unload 0 error 5",
        "unload 1 2",
        "unload 1 again error 340",
        "surface group 11",
        "buttons 4 < cmdMove2",
        "unload a designed button error 5",
        "memos 3 0 9",
    };
    DREMAL_COMPARE_LINES(in_qt, expected);
    DREMAL_COMPARE_LINES(headless, expected);
  }

 private:
  static const std::vector<Script>& Scripts();
};

const std::vector<Script>& WidgetsTest::Scripts() {
  const auto i16 = [](int v) { return Variant::Int16(static_cast<int16_t>(v)); };
  const auto text = [](const char16_t* t) { return Variant::Text(t); };
  // Built once, on the first call, so references to a script stay valid for the whole run. Each
  // row gives its name, class, number of controls, steps and reads, and may end with design
  // settings.
  static const std::vector<Script> scripts = {
      {"check box: code, clicks, Space, bad states",
       u"CheckBox",
       1,
       {Let(u"c1", u"Value", {i16(1)}), Let(u"c1", u"Value", {i16(1)}),
        Let(u"c1", u"Value", {i16(3)}), Click(u"c1"), Let(u"c1", u"Value", {i16(2)}), Click(u"c1"),
        Keys(u"c1", {Key(Qt::Key_Space)}), Keys(u"c1", StepsOf(u"a")), MouseClick(u"c1")},
       {{u"c1", u"Value"}}},
      {"option buttons: one group per form, a click on the selected one",
       u"OptionButton",
       3,
       {Let(u"c1", u"Value", {Variant::Bool(true)}), Click(u"c2"), Click(u"c2"),
        Keys(u"c3", {Key(Qt::Key_Space)}), Let(u"c3", u"Value", {Variant::Bool(false)}),
        Let(u"c1", u"Alignment", {Variant::Int32(5)})},
       {{u"c1", u"Value"}, {u"c2", u"Value"}, {u"c3", u"Value"}}},
      {"list box: picks, keys, code, errors",
       u"ListBox",
       1,
       {Call(u"c1", u"AddItem", {text(u"Tokyo")}), Call(u"c1", u"AddItem", {text(u"Osaka")}),
        Call(u"c1", u"AddItem", {text(u"Kyoto"), i16(0)}), Pick(u"c1", 1), Pick(u"c1", 1),
        Keys(u"c1", {Key(Qt::Key_Down), Key(Qt::Key_Down), Key(Qt::Key_Home)}),
        Keys(u"c1", StepsOf(u"o")), Let(u"c1", u"ListIndex", {i16(5)}),
        Let(u"c1", u"List", {i16(9), text(u"x")}), Call(u"c1", u"RemoveItem", {i16(0)})},
       {{u"c1", u"ListIndex"}, {u"c1", u"ListCount"}, {u"c1", u"Text"}}},
      {"sorted list box",
       u"ListBox",
       1,
       {Call(u"c1", u"AddItem", {text(u"banana")}), Call(u"c1", u"AddItem", {text(u"Apple")}),
        Call(u"c1", u"AddItem", {text(u"Banana")}), Call(u"c1", u"AddItem", {text(u"b")}),
        Pick(u"c1", 3)},
       {{u"c1", u"Text"}, {u"c1", u"NewIndex"}},
       [](Control& c) { LetMember(c, u"Sorted", {}, Variant::Bool(true)); }},
      {"drop-down combo: typing, Change and Click",
       u"ComboBox",
       1,
       {Call(u"c1", u"AddItem", {text(u"Tokyo")}), Call(u"c1", u"AddItem", {text(u"Osaka")}),
        Pick(u"c1", 1), Keys(u"c1", StepsOf(u"ab\b")), Commit(u"c1", u"\u6771"),
        Keys(u"c1", {Key(Qt::Key_End)}), Keys(u"c1", StepsOf(u"!")),
        Keys(u"c1", {Key(Qt::Key_Down)}), Let(u"c1", u"Text", {text(u"Nara")}),
        Let(u"c1", u"Text", {text(u"Nara")})},
       {{u"c1", u"Text"}, {u"c1", u"ListIndex"}, {u"c1", u"SelStart"}}},
      {"drop-down list: picks, initials, Text selects",
       u"ComboBox",
       1,
       {Call(u"c1", u"AddItem", {text(u"Apple")}), Call(u"c1", u"AddItem", {text(u"Banana")}),
        Pick(u"c1", 1), Keys(u"c1", StepsOf(u"a")), Let(u"c1", u"Text", {text(u"banana")}),
        Let(u"c1", u"Text", {text(u"Cherry")}), Keys(u"c1", {Key(Qt::Key_Up)})},
       {{u"c1", u"Text"}, {u"c1", u"ListIndex"}},
       [](Control& c) { LetMember(c, u"Style", {}, Variant::Int16(kComboDropDownList)); }},
      {"multi-line text box: Enter, lines, Home, End, Up, Down",
       u"TextBox",
       1,
       {Keys(u"c1", StepsOf(u"ab\rcde\rf")), Commit(u"c1", u"\u65e5\u672c"),
        Keys(u"c1", {Key(Qt::Key_Up), Key(Qt::Key_Home), Key(Qt::Key_Up),
                     Key(Qt::Key_End, Qt::ShiftModifier)}),
        Keys(u"c1", StepsOf(u"X")), Keys(u"c1", {Key(Qt::Key_Down), Key(Qt::Key_Delete)}),
        Let(u"c1", u"Text", {text(u"one\r\ntwo")})},
       {{u"c1", u"Text"}, {u"c1", u"SelStart"}, {u"c1", u"SelLength"}},
       [](Control& c) {
         // Set through `design`, so the box is multi-line with its scroll bar before the window
         // shows and before the first key.
         LetMember(c, u"MultiLine", {}, Variant::Bool(true));
         LetMember(c, u"ScrollBars", {}, Variant::Int32(kScrollVertical));
       }},
      {"command button: clicks, Space and Enter",
       u"CommandButton",
       1,
       {Click(u"c1"), Keys(u"c1", {Key(Qt::Key_Space), Key(Qt::Key_Return)}),
        Keys(u"c1", StepsOf(u"x"))},
       {{u"c1", u"Caption"}}},
      {"frame, its errors",
       u"Frame",
       1,
       {Let(u"c1", u"BorderStyle", {i16(2)}), Let(u"c1", u"Caption", {text(u"Box")}),
        MouseClick(u"c1")},
       {{u"c1", u"BorderStyle"}, {u"c1", u"Caption"}}},
      {"line, its errors",
       u"Line",
       1,
       {Let(u"c1", u"BorderWidth", {i16(0)}), Let(u"c1", u"BorderStyle", {i16(9)}),
        Let(u"c1", u"X1", {Variant::Single(50)})},
       {{u"c1", u"X1"}, {u"c1", u"Width"}, {u"c1", u"BorderWidth"}}},
  };
  return scripts;
}

// Hands the test out as a plain QObject, so the caller can run it without seeing the class, which
// is defined only in this source.
std::unique_ptr<QObject> NewWidgetsTest() { return std::make_unique<WidgetsTest>(); }

}  // namespace dremal::qt::testing

#include "qt_widgets_test.moc"
