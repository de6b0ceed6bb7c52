// ListBoxEx keeps the measured width of every item instead of measuring them all again when
// the widest one goes: these tests drive it and a plain model of the widest-width rules (a
// high-water mark, recomputed from every remaining text when an item at least as wide is
// removed) through the same changes and compare the extent after each.
#include "dremal/controls/lists/list_box_ex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

constexpr int32_t kPixelsPerByte = 8;  // the headless measure's default

// The widest-width rules measured the long way, on texts kept alongside, in the measure of the
// moment (pixels per byte).
struct Model {
  std::vector<std::u16string> items;
  int32_t widest = 0;
  int32_t per_byte = kPixelsPerByte;
  int32_t Width(const std::u16string& t) const {
    return static_cast<int32_t>(t.size() + 1) * per_byte;  // ASCII texts only
  }
  void Add(std::u16string t, int16_t index) {
    widest = std::max(widest, Width(t));
    if (index == 0) {
      items.push_back(std::move(t));
    } else {
      items.insert(items.begin() + index, std::move(t));
    }
  }
  void Remove(int16_t index) {
    const int32_t w = Width(items[static_cast<size_t>(index)]);
    items.erase(items.begin() + index);
    if (w >= widest) {
      widest = 0;
      for (const auto& t : items) widest = std::max(widest, Width(t));
    }
  }
};

class ListBoxExTest : public ::testing::Test {
 protected:
  ListBoxExTest() : form_(host_.NewForm(u"Form1")) {}
  ListBoxEx& Place() {
    auto& site = form_.Place(*FindControlClass(u"ListBoxEx"), u"lb");
    return dynamic_cast<ListBoxEx&>(site.control());
  }
  int32_t Extent(ListBoxEx& lb) {
    return dynamic_cast<ListBox&>(*lb.FirstWidget()).HorizontalExtent();
  }
  // The extent the Part's rule gives for `widest` on this box.
  int32_t ExpectedExtent(ListBoxEx& lb, int32_t widest) {
    const float pixels = lb.FirstWidget()->Width() / host_.TwipsPerPixelY();
    return pixels >= static_cast<float>(widest) ? 0 : widest;
  }

  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
};

// Adds, removals (mostly of the widest item), new texts, a new measure (the measurement's
// default font changes) and changes made through the widget, past the control.
TEST_F(ListBoxExTest, KeptWidthsGiveTheExtentOfMeasuringEveryItemAgain) {
  ListBoxEx& lb = Place();
  auto& box = dynamic_cast<ListBox&>(*lb.FirstWidget());
  Model model;
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> length(0, 60), op(0, 11), per_byte(5, 12);
  for (int step = 0; step < 4000; ++step) {
    const auto count = static_cast<int16_t>(model.items.size());
    const int choice = op(random);
    if (choice < 5 || count == 0) {
      const std::u16string t(static_cast<size_t>(length(random)), u'w');
      const auto at = static_cast<int16_t>(count == 0 ? 0 : random() % (count + 1));
      lb.AddItem(t, at);
      model.Add(t, at);
    } else if (choice < 9) {
      int16_t at = static_cast<int16_t>(random() % count);
      if (choice < 8) {
        at = static_cast<int16_t>(
            std::max_element(model.items.begin(), model.items.end(),
                             [](auto& a, auto& b) { return a.size() < b.size(); }) -
            model.items.begin());
      }
      lb.RemoveItem(at);
      model.Remove(at);
    } else if (choice == 9) {
      // A new text for an item: not measured now, but measured again by the next recompute.
      const auto at = static_cast<int16_t>(random() % count);
      const std::u16string t(static_cast<size_t>(length(random)), u't');
      lb.SetList(at, t);
      model.items[static_cast<size_t>(at)] = t;
    } else if (choice == 10) {
      model.per_byte = per_byte(random);
      host_.SetMeasure(model.per_byte);
    } else {
      // An item replaced through the widget: the count stays, the widest width too.
      const auto at = static_cast<int16_t>(random() % count);
      const std::u16string t(static_cast<size_t>(length(random)), u'v');
      box.RemoveItem(at);
      box.AddItem(t);
      model.items.erase(model.items.begin() + at);
      model.items.push_back(t);
    }
    ASSERT_EQ(Extent(lb), ExpectedExtent(lb, model.widest)) << "step " << step;
  }
  ASSERT_EQ(lb.ListCount(), static_cast<int16_t>(model.items.size()));
}

TEST_F(ListBoxExTest, AListChangedThroughItsWidgetIsMeasuredAgain) {
  ListBoxEx& lb = Place();
  lb.AddItem(std::u16string(100, u'w'), 0);
  auto& box = dynamic_cast<ListBox&>(*lb.FirstWidget());
  box.AddItem(std::u16string(50, u'v'));  // past the control
  lb.RemoveItem(0);
  EXPECT_EQ(Extent(lb), ExpectedExtent(lb, 51 * kPixelsPerByte));
}

// The narrow text an item is measured in cannot hold a lone surrogate: every call that takes
// an item text refuses it with error 5 before anything changes. The drop-downs, which measure
// nothing, hold it.
TEST_F(ListBoxExTest, ItemTextsWithALoneSurrogateAreRefusedBeforeAnythingChanges) {
  const std::u16string high(1, char16_t{0xD800}), low(1, char16_t{0xDC00});
  struct Case {
    const char* name;
    std::function<void(ListBoxEx&)> set;
  };
  const std::vector<Case> cases = {
      {"AddItem, a high half", [&](ListBoxEx& lb) { lb.AddItem(u"a" + high, 0); }},
      {"AddItem, a low half before a high", [&](ListBoxEx& lb) { lb.AddItem(low + high, 1); }},
      {"AddItem, a low half amid a long text",
       [&](ListBoxEx& lb) { lb.AddItem(std::u16string(37, u'x') + low + u"yyyyyyyyyyyyyyyyyyy"); }},
      {"List(i)", [&](ListBoxEx& lb) { lb.SetList(0, high + u"z"); }},
      {"ListTexts", [&](ListBoxEx& lb) { lb.SetListTexts(u"ok|x" + low); }},
  };
  std::vector<std::string> trace;
  host_.SetTraceSink([&](const std::string& line) { trace.push_back(line); });
  ListBoxEx& lb = Place();
  lb.SetListTexts(u"Tokyo|Osaka");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    try {
      c.set(lb);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrInvalidCall);
    }
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(lb.ListCount(), 2);
    EXPECT_EQ(lb.List(0), u"Tokyo");
    EXPECT_EQ(lb.ListTexts(), u"Tokyo|Osaka");
  }
  // A pair is one character of four bytes: 1 + 4 + 1 bytes with the zero.
  lb.Clear();
  lb.AddItem(u"a\U0001F600", 0);
  host_.SetScreen(15360, 11520, 15, 1000);  // the box is 2 pixels wide
  lb.RefreshScrollBar();
  EXPECT_EQ(Extent(lb), 6 * kPixelsPerByte);

  auto& dc = dynamic_cast<ListValueControl&>(
      form_.Place(*FindControlClass(u"DropDownCombo"), u"dc").control());
  dc.SetListTexts(u"a" + high);
  EXPECT_EQ(dc.List(0), u"a" + high);
}

// A saved ListTexts the control cannot take (a lone surrogate, from a bag filled by code; a
// text past 32,767 units, stored by the set that failed) raises to the host's load, which
// reports it and keeps the control: the items before it, the text kept for the next save.
TEST_F(ListBoxExTest, ASavedListThatCannotBeBuiltStillLoads) {
  const std::u16string lone(1, char16_t{0xD800});
  struct Case {
    const char* name;
    std::u16string texts;
    int16_t items;
    int32_t error;
  };
  const std::vector<Case> cases = {
      {"a lone surrogate in the third item", u"a|b|c" + lone + u"|d", 2, 5},
      {"32,768 units", std::u16string(32768, u'x'), 0, 6},
  };
  std::vector<std::string> trace;
  host_.SetTraceSink([&](const std::string& line) { trace.push_back(line); });
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    const std::u16string name = u"lb" + std::u16string(1, static_cast<char16_t>(u'1' + n++));
    PropertyBag bag;
    bag.Put(u"ListTexts", Variant::Text(c.texts));
    bag.Put(u"DefaultValue", Variant::Int16(0));
    auto& lb = dynamic_cast<ListBoxEx&>(
        form_.Load(*FindControlClass(u"ListBoxEx"), name, {0, 0, 3240, 1575}, bag).control());
    EXPECT_EQ(lb.ListCount(), c.items);
    EXPECT_EQ(lb.ListTexts(), c.texts);
    ASSERT_FALSE(trace.empty());
    EXPECT_TRUE(trace.front().starts_with("error " + std::to_string(c.error) + " "));
    EXPECT_TRUE(trace.front().ends_with(" loading " + ToUtf8(name)));
  }
}

}  // namespace
}  // namespace dremal
