#include "dremal/host/headless/headless_widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/intrinsic_controls.h"

namespace dremal::headless {
namespace {

// A text box on a form, as a control gets it from its site, with its Change count.
class TextBoxTest : public ::testing::Test {
 protected:
  TextBoxTest() {
    HeadlessForm& form = host_.NewForm(u"Form1");
    site_ = &form.Place(IntrinsicLabel::Class(), u"l1");
    box_ = std::make_unique<HeadlessTextBox>(*site_, u"txt");
    box_->on_change = [this] { ++changes_; };
  }

  // Sends each character as a key. Backspace carries key code 8, and other characters share code
  // 65, so what is inserted has to come from the character argument and not from the code.
  void Type(std::u16string_view text) {
    for (char16_t c : text) box_->UserKey(c == 8 ? 8 : 65, 0, c);
  }

  // Members are destroyed in reverse order, so the box goes before the host whose form holds its
  // site.
  HeadlessHost host_;
  HeadlessSite* site_ = nullptr;
  std::unique_ptr<HeadlessTextBox> box_;
  int changes_ = 0;
};

TEST_F(TextBoxTest, TextSetByCodeNotifiesOnlyWhenItDiffersAndPutsTheCaretAtTheStart) {
  box_->SetText(u"abc");
  box_->SetSelStart(2);
  box_->SetText(u"abc");
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(box_->SelStart(), 2);  // the same text changes nothing
  box_->SetText(u"abcd");
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(box_->SelStart(), 0);
  EXPECT_EQ(box_->SelLength(), 0);
}

TEST_F(TextBoxTest, MaxLengthLimitsTypingAndPastingButNeverCode) {
  box_->SetMaxLength(3);
  box_->SetText(u"12345");  // code: kept whole
  EXPECT_EQ(box_->Text(), u"12345");
  box_->SetText(u"");
  Type(u"abcd");
  EXPECT_EQ(box_->Text(), u"abc");
  // Typing over a selection replaces it within the limit.
  box_->UserSelect(1, 2);
  Type(u"xy");
  EXPECT_EQ(box_->Text(), u"axy");
  // A paste is cut to what fits.
  host_.SetClipboardText(u"PQRS");
  box_->UserSelect(0, 3);
  box_->UserKey(86, 2, char16_t{22});
  EXPECT_EQ(box_->Text(), u"PQR");
  // SelText set by code (how the controls paste) is cut to the room the selection leaves.
  box_->UserSelect(1, 1);
  box_->SetSelText(u"long");
  EXPECT_EQ(box_->Text(), u"PlR");
  EXPECT_EQ(box_->SelStart(), 2);  // the caret after what was inserted
  // Beyond the limit (a text set by code) nothing goes in, but the selection still goes.
  box_->SetText(u"12345");
  box_->UserSelect(0, 1);
  box_->SetSelText(u"x");
  EXPECT_EQ(box_->Text(), u"2345");
}

// Ctrl+Z takes back one step at a time; each row's texts are what the box shows after each
// Ctrl+Z, then Ctrl+Y brings the steps back until the text is as before the first undo.
TEST_F(TextBoxTest, UndoStepsAreTypedRunsAndSingleEdits) {
  constexpr int16_t kZ = 'Z', kY = 'Y';
  const auto del = [](HeadlessTextBox& b) { b.UserKey(kKeyDelete, 0, std::nullopt); };
  const auto left = [](HeadlessTextBox& b) { b.UserKey(kKeyLeft, 0, std::nullopt); };
  const auto type = [](std::u16string_view text) {
    return [text](HeadlessTextBox& b) {
      for (char16_t c : text) b.UserKey(c == 8 ? 8 : 65, 0, c);
    };
  };
  const auto paste = [this](HeadlessTextBox& b) {
    host_.SetClipboardText(u"P");
    b.UserKey(86, kShiftCtrl, char16_t{22});
  };
  using Action = std::function<void(HeadlessTextBox&)>;
  struct Row {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::u16string> after_undo;
  };
  const Row rows[] = {
      {"a typed run is one step", {type(u"abc")}, {u""}},
      {"typing, then Backspace, then typing", {type(u"abc\b\bxy")}, {u"a", u"abc", u""}},
      {"a caret move ends a run", {type(u"ab"), left, type(u"c")}, {u"ab", u""}},
      {"a run of Delete", {type(u"abc"), left, left, left, del, del}, {u"abc", u""}},
      {"a paste is a step of its own", {type(u"a"), paste, type(u"b")}, {u"aP", u"a", u""}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    box_->SetText(u"");
    for (const Action& a : r.actions) a(*box_);
    const std::u16string done = box_->Text();
    for (const std::u16string& expected : r.after_undo) {
      box_->UserKey(kZ, kShiftCtrl, char16_t{26});
      EXPECT_EQ(box_->Text(), expected);
    }
    box_->UserKey(kZ, kShiftCtrl, char16_t{26});  // nothing left: no change
    EXPECT_EQ(box_->Text(), r.after_undo.back());
    for (size_t i = 0; i < r.after_undo.size(); ++i) box_->UserKey(kY, kShiftCtrl, char16_t{25});
    EXPECT_EQ(box_->Text(), done);
  }
}

TEST_F(TextBoxTest, SelectionLimitsAndErrors) {
  box_->SetText(u"hello");
  struct Row {
    int32_t start, length;
    int32_t sel_start, sel_length;
  };
  // "hello" has 5 characters: start 9 is cut to 5, length 9 from start 3 is cut to 2, and nothing
  // can be selected from start 5.
  const Row rows[] = {{0, 0, 0, 0}, {2, 2, 2, 2}, {9, 0, 5, 0}, {3, 9, 3, 2}, {5, 1, 5, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.start) + "," + std::to_string(r.length));
    box_->SetSelStart(r.start);
    box_->SetSelLength(r.length);
    EXPECT_EQ(box_->SelStart(), r.sel_start);
    EXPECT_EQ(box_->SelLength(), r.sel_length);
  }
  box_->SetSelStart(1);
  box_->SetSelLength(3);
  EXPECT_EQ(box_->SelText(), u"ell");
  // The unary plus turns each lambda into a function pointer, which gives the braced list a single
  // element type.
  for (auto set : {+[](HeadlessTextBox& b) { b.SetSelStart(-1); },
                   +[](HeadlessTextBox& b) { b.SetSelLength(-1); },
                   +[](HeadlessTextBox& b) { b.SetMaxLength(-1); },
                   +[](HeadlessTextBox& b) { b.SetAlignment(3); }}) {
    try {
      set(*box_);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidPropertyValue);
    }
  }
}

TEST_F(TextBoxTest, KeysEditAsAUserExpects) {
  box_->SetText(u"abcd");
  // A caret after "ab": Backspace takes the b before it, then Delete takes the c after it.
  box_->UserSelect(2, std::nullopt);
  box_->UserKey(8, 0, char16_t{8});  // Backspace
  EXPECT_EQ(box_->Text(), u"acd");
  box_->UserKey(46, 0, std::nullopt);  // Delete
  EXPECT_EQ(box_->Text(), u"ad");
  box_->UserKey(13, 0, char16_t{13});  // Enter inserts nothing
  box_->UserKey(27, 0, char16_t{27});  // nor does Escape
  EXPECT_EQ(box_->Text(), u"ad");
  box_->UserKey(36, 0, std::nullopt);  // Home
  box_->UserKey(39, 1, std::nullopt);  // Shift+Right selects
  EXPECT_EQ(box_->SelText(), u"a");
  box_->UserKey(35, 0, std::nullopt);  // End
  EXPECT_EQ(box_->SelStart(), 2);
  const int before = changes_;
  box_->UserSelect(0, std::nullopt);
  box_->UserKey(8, 0, char16_t{8});  // nothing to delete: no Change
  EXPECT_EQ(changes_, before);
}

// In a form inside a dialog, Enter and Escape that no button of the form takes go to the
// dialog, and a multi-line box starts a line on Ctrl+Enter only; elsewhere Enter starts it.
TEST(DialogKeysTest, AMultiLineBoxInADialogStartsLinesOnCtrlEnterOnly) {
  HeadlessHost host;
  HeadlessForm& form = host.NewForm(u"Form1");
  HeadlessSite& site = form.Place(IntrinsicLabel::Class(), u"l1");
  HeadlessTextBox memo(site, WidgetSpec{.name = u"txtMemo", .text_box = {.multi_line = true}});
  constexpr int16_t kEnter = 13;
  memo.UserKey(kEnter, 0, u'\r');
  EXPECT_EQ(memo.Text(), u"\r\n");  // an ordinary form: Enter is the box's

  std::vector<FormBase::ButtonRole> pressed;
  form.SetDialogKeys([&](FormBase::ButtonRole role) { pressed.push_back(role); });
  memo.UserKey(kEnter, 0, u'\r');
  EXPECT_EQ(memo.Text(), u"\r\n");
  memo.UserKey(kEnter, kShiftCtrl, u'\r');
  EXPECT_EQ(memo.Text(), u"\r\n\r\n");
  memo.UserKey(kKeyEscape, 0, u'\x1b');
  EXPECT_EQ(pressed, (std::vector<FormBase::ButtonRole>{FormBase::ButtonRole::kDefault,
                                                        FormBase::ButtonRole::kCancel}));
}

TEST_F(TextBoxTest, KeyPressHandlerRefusesOrChangesTheCharacter) {
  // The handler gets the character by reference: 0 drops it and another value replaces it, so
  // "xab" arrives as "Ab".
  box_->on_key_press = [](int16_t& ascii) {
    if (ascii == 'x') ascii = 0;
    if (ascii == 'a') ascii = 'A';
  };
  Type(u"xab");
  EXPECT_EQ(box_->Text(), u"Ab");
}

TEST_F(TextBoxTest, BuiltInClipboardKeysCanBeTurnedOff) {
  box_->SetText(u"copy me");
  box_->UserSelect(0, 4);
  box_->UserKey(67, 2, char16_t{3});
  EXPECT_EQ(host_.ClipboardText(), u"copy");
  box_->UserKey(88, 2, char16_t{24});
  EXPECT_EQ(box_->Text(), u" me");
  box_->SetBuiltInClipboardKeys(false);
  // Everything is selected, so a working paste or cut would change the text, and a cut would also
  // replace "copy" on the clipboard.
  box_->UserSelect(0, 3);
  box_->UserKey(86, 2, char16_t{22});
  box_->UserKey(88, 2, char16_t{24});
  EXPECT_EQ(box_->Text(), u" me");
  EXPECT_EQ(host_.ClipboardText(), u"copy");
}

// AddItems gives what AddItem one at a time gives (texts, item numbers, selection, NewIndex),
// on a sorted and an unsorted list, and adds nothing when the list cannot hold everything.
class AddItemsTest : public ::testing::Test {
 protected:
  AddItemsTest() : site_(&host_.NewForm(u"Form1").Place(IntrinsicLabel::Class(), u"l1")) {}
  std::unique_ptr<HeadlessWidget<ListBoxModel>> List(bool sorted) {
    return std::make_unique<HeadlessWidget<ListBoxModel>>(
        *site_, WidgetSpec{.name = u"lst", .sorted = sorted});
  }
  static void ExpectSame(const ListBox& a, const ListBox& b) {
    ASSERT_EQ(a.ListCount(), b.ListCount());
    for (int16_t i = 0; i < a.ListCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(a.List(i), b.List(i));
      EXPECT_EQ(a.ItemData(i), b.ItemData(i));
    }
    EXPECT_EQ(a.ListIndex(), b.ListIndex());
    EXPECT_EQ(a.NewIndex(), b.NewIndex());
  }

  HeadlessHost host_;
  HeadlessSite* site_;
};

TEST_F(AddItemsTest, GivesWhatAddingOneAtATimeGives) {
  const std::vector<std::u16string> first = {u"pear", u"Apple", u"fig", u"apple"};
  const std::vector<std::u16string> more = {u"APPLE", u"",  u"Fig",   u"zz",    u"\u00C9t\u00E9",
                                            u"10",    u"9", u"apple", u"\uFF21"};
  for (const bool sorted : {true, false}) {
    SCOPED_TRACE(sorted ? "sorted" : "unsorted");
    auto one = List(sorted), bulk = List(sorted);
    int clicks = 0;
    bulk->on_click = [&clicks] { ++clicks; };
    for (auto* l : {one.get(), bulk.get()}) {
      for (const auto& t : first) l->AddItem(t);
      for (int16_t i = 0; i < l->ListCount(); ++i) l->SetItemData(i, 100 + i);
      l->SetListIndex(2);
    }
    clicks = 0;
    for (const auto& t : more) one->AddItem(t);
    std::vector<std::u16string> texts = more;
    bulk->AddItems(texts);
    ExpectSame(*one, *bulk);
    EXPECT_EQ(clicks, 0);  // the selection moves with its item silently
  }
}

TEST_F(AddItemsTest, ASortedListOutOfOrderStillPlacesEachAsAddItemDoes) {
  auto one = List(true), bulk = List(true);
  for (auto* l : {one.get(), bulk.get()}) {
    std::vector<std::u16string> first = {u"a", u"c", u"e"};
    l->AddItems(first);
    l->SetList(0, u"z");  // no longer in order
  }
  for (const auto& t : {u"b", u"d", u"zz"}) one->AddItem(t);
  std::vector<std::u16string> more = {u"b", u"d", u"zz"};
  bulk->AddItems(more);
  ExpectSame(*one, *bulk);
}

TEST_F(AddItemsTest, AListThatCannotHoldThemAllTakesNone) {
  auto l = List(false);
  std::vector<std::u16string> many(32766, u"x");
  l->AddItems(many);
  l->AddItem(u"y");
  std::vector<std::u16string> two = {u"a", u"b"};
  try {
    l->AddItems(two);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrInvalidCall);
  }
  EXPECT_EQ(l->ListCount(), 32767);
  EXPECT_EQ(l->List(32766), u"y");
  EXPECT_EQ(two[0], u"a");  // untouched
  l->AddItems({});          // nothing to add: no error
  EXPECT_EQ(l->NewIndex(), 32766);
}

}  // namespace
}  // namespace dremal::headless
