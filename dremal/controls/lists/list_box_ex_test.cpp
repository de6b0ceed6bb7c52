// ListBoxEx keeps the measured width of every item instead of measuring them all again when
// the widest one goes: these tests drive it and a plain model of the widest-width rules (a
// high-water mark, recomputed from every remaining text when an item at least as wide is
// removed) through the same changes and compare the extent after each.
#include "dremal/controls/lists/list_box_ex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

constexpr int32_t kPixelsPerByte = 8;  // the headless measure's default

// The widest-width rules measured the long way, on texts kept alongside.
struct Model {
  std::vector<std::u16string> items;
  int32_t widest = 0;
  static int32_t Width(const std::u16string& t) {
    return static_cast<int32_t>(t.size() + 1) * kPixelsPerByte;  // ASCII texts only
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

TEST_F(ListBoxExTest, KeptWidthsGiveTheExtentOfMeasuringEveryItemAgain) {
  ListBoxEx& lb = Place();
  Model model;
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> length(0, 60), op(0, 9);
  for (int step = 0; step < 3000; ++step) {
    const auto count = static_cast<int16_t>(model.items.size());
    const int choice = op(random);
    if (choice < 5 || count == 0) {
      const std::u16string t(static_cast<size_t>(length(random)), u'w');
      const auto at = static_cast<int16_t>(count == 0 ? 0 : random() % (count + 1));
      lb.AddItem(t, at);
      model.Add(t, at);
    } else if (choice < 9) {
      // Mostly the widest item, the case that recomputes.
      int16_t at = static_cast<int16_t>(random() % count);
      if (choice < 8) {
        at = static_cast<int16_t>(
            std::max_element(model.items.begin(), model.items.end(),
                             [](auto& a, auto& b) { return a.size() < b.size(); }) -
            model.items.begin());
      }
      lb.RemoveItem(at);
      model.Remove(at);
    } else {
      // A new text for an item: not measured now, but measured again by the next recompute.
      const auto at = static_cast<int16_t>(random() % count);
      const std::u16string t(static_cast<size_t>(length(random)), u't');
      lb.SetList(at, t);
      model.items[static_cast<size_t>(at)] = t;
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

}  // namespace
}  // namespace dremal
