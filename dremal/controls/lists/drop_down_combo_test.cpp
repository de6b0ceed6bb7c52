// Tests of DropDownCombo and DropDownList through their typed surface, for what a script
// cannot reach: lists of the widget's full size, texts of a megabyte, the saved bag of a full
// list, and the two classes side by side.
#include "dremal/controls/lists/drop_down_combo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dremal/controls/common/delimited_split.h"
#include "dremal/framework/error.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

constexpr int16_t kMaxItems = 32767;

class DropDownTest : public ::testing::Test {
 protected:
  DropDownTest() : form_(host_.NewForm(u"Form1")) {
    host_.SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
  }

  // Places a control as a designer does (design time).
  DropDownCombo& Place(std::u16string_view cls, std::u16string_view name) {
    auto& site = form_.Place(*FindControlClass(cls), std::u16string(name));
    return dynamic_cast<DropDownCombo&>(site.control());
  }

  int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : trace_) n += l == line ? 1 : 0;
    return n;
  }

  // The error number `f` raises, 0 for none.
  template <class F>
  static int32_t ErrorOf(F f) {
    try {
      f();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  }

  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
  std::vector<std::string> trace_;
};

TEST_F(DropDownTest, HoldsTheWidgetsFullListAndNumbersWhatTheLongestTextCanHold) {
  DropDownCombo& dc = Place(u"DropDownCombo", u"dc");
  for (int16_t i = 0; i < kMaxItems; ++i) dc.AddItem(u"i", Variant::Missing());
  EXPECT_EQ(ErrorOf([&] { dc.AddItem(u"one more", Variant::Missing()); }), kErrInvalidCall);
  EXPECT_EQ(dc.ListCount(), kMaxItems);

  // The longest number list holds 16,384 numbers: they are assigned, then the items left
  // without one raise error 9.
  std::u16string numbers;
  for (size_t i = 0; i < kMaxDelimitedText; ++i) numbers.push_back(i % 2 ? kListDelimiter : u'7');
  EXPECT_EQ(ErrorOf([&] { dc.SetItemDataNums(numbers); }), kErrSubscript);
  EXPECT_EQ(dc.ItemData(16383), 7);
  EXPECT_EQ(dc.ItemData(16384), 0);
  EXPECT_EQ(dc.ItemDataNums(), numbers);

  // Every item is saved under its own keys; none of them is loaded.
  dc.SetList(kMaxItems - 1, u"last");
  PropertyBag bag;
  dc.WriteProperties(bag);
  EXPECT_EQ(bag.ReadProperty(u"List32766", Variant()).ToText(), u"last");
  EXPECT_EQ(bag.ReadProperty(u"ItemData0", Variant()).ToInt32(), 7);
  EXPECT_EQ(bag.ReadProperty(u"ItemDataNums", Variant()).ToText(), numbers);
  DropDownCombo& copy = Place(u"DropDownCombo", u"copy");
  copy.ReadProperties(bag);
  EXPECT_EQ(copy.ListCount(), 0);
}

TEST_F(DropDownTest, AMegabyteTextIsStoredAndRaisesOverflowWithNothingAdded) {
  DropDownCombo& dl = Place(u"DropDownList", u"dl");
  dl.SetListTexts(u"a|b");
  dl.SetItemDataNums(u"1|2");
  trace_.clear();

  const std::u16string items(1 << 20, u'x');
  EXPECT_EQ(ErrorOf([&] { dl.SetListTexts(items); }), kErrOverflow);
  EXPECT_EQ(dl.ListTexts().size(), items.size());
  EXPECT_EQ(dl.ListCount(), 0);
  EXPECT_EQ(Count("notify dl ListTexts"), 1);

  dl.SetListTexts(u"a|b");
  const std::u16string numbers(1 << 20, u'9');
  EXPECT_EQ(ErrorOf([&] { dl.SetItemDataNums(numbers); }), kErrOverflow);
  EXPECT_EQ(dl.ItemDataNums().size(), numbers.size());
  EXPECT_EQ(dl.ItemData(0), 0);
}

TEST_F(DropDownTest, BothClassesHoldTheSameItemsNumbersAndSelectionInTheirOwnStyle) {
  DropDownCombo& dc = Place(u"DropDownCombo", u"dc");
  DropDownCombo& dl = Place(u"DropDownList", u"dl");
  int clicks = 0;
  dl.Click.Connect([&] { ++clicks; });
  for (DropDownCombo* c : {&dc, &dl}) {
    c->SetListTexts(u"Tokyo||Osaka|");
    c->SetItemDataNums(u"3|1|4");
    c->SetDefaultValue(1);
  }
  EXPECT_EQ(clicks, 1);
  for (int16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dc.List(i), dl.List(i));
    EXPECT_EQ(dc.ItemData(i), dl.ItemData(i));
  }
  EXPECT_EQ(dc.Value(), 1);
  EXPECT_EQ(dl.Value(), 1);
  EXPECT_EQ(dynamic_cast<ComboBox*>(dc.FirstWidget())->Style(), kComboDropDown);
  EXPECT_EQ(dynamic_cast<ComboBox*>(dl.FirstWidget())->Style(), kComboDropDownList);
  EXPECT_EQ(ErrorOf([&] { dl.SetText(u"Kobe"); }), kErrReadOnly);
  dc.SetText(u"Kobe");
  EXPECT_EQ(dc.ListIndex(), -1);
}

}  // namespace
}  // namespace dremal
