// MoveList under long random runs of the user's picks and button clicks, mixed with the
// application's additions and sorts: after every step no item is lost or doubled between the
// two lists, and the buttons are enabled as the enabling rule says.
#include "dremal/controls/lists/move_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

using headless::HeadlessWidgetBase;

class MoveListTest : public ::testing::Test {
 protected:
  MoveListTest() : form_(host_.NewForm(u"Form1")) {
    auto& site = form_.Place(*FindControlClass(u"MoveList"), u"mv");
    mv_ = &dynamic_cast<MoveList&>(site.control());
  }

  HeadlessWidgetBase& W(std::u16string_view name, std::optional<int16_t> index = std::nullopt) {
    return dynamic_cast<HeadlessWidgetBase&>(*mv_->FindWidget(name, index));
  }
  bool Enabled(std::u16string_view name, int16_t index) {
    return mv_->FindWidget(name, index)->Enabled();
  }
  std::vector<std::u16string> AllTexts() const {
    std::vector<std::u16string> all;
    for (int16_t i = 0; i < mv_->LListCount(); ++i) all.push_back(mv_->LList(i));
    for (int16_t i = 0; i < mv_->RListCount(); ++i) all.push_back(mv_->RList(i));
    std::sort(all.begin(), all.end());
    return all;
  }
  void ExpectMoveButtonsFollowTheLists() {
    EXPECT_EQ(Enabled(u"cmdMove", 0), mv_->LListCount() > 0);
    EXPECT_EQ(Enabled(u"cmdMove", 1), mv_->LListCount() > 0);
    EXPECT_EQ(Enabled(u"cmdMove", 2), mv_->RListCount() > 0);
    EXPECT_EQ(Enabled(u"cmdMove", 3), mv_->RListCount() > 0);
  }
  void ExpectReorderButtons(bool enabled) {
    for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(Enabled(u"cmdUpDown", i), enabled);
  }

  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
  MoveList* mv_ = nullptr;
};

TEST_F(MoveListTest, RandomUseNeverLosesOrDoublesAnItemAndKeepsTheButtonsRight) {
  std::mt19937 rng(14);
  std::vector<std::u16string> added;
  std::vector<Variant> first;
  for (const char16_t* t : {u"Cherry", u"apple", u"Banana", u"apple", u"10", u"9"}) {
    first.push_back(Variant::Text(t));
    added.push_back(t);
  }
  mv_->LAddArray(Variant::Array({0, first}));
  // The reorder buttons as the last run of the enabling rule left them.
  bool reorder_enabled = false;
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const int action = static_cast<int>(rng() % 8);
    const int16_t selected_before = mv_->RListIndex();
    // Moves and additions run the rule; so does every Click of lstRight (its selection
    // changed), except that a sort clears the selection without one.
    bool rule_runs = action == 3 || action == 6;
    const auto pick = [&](std::u16string_view list, int16_t count) {
      W(list).UserPick(static_cast<int16_t>(static_cast<int>(rng() % (count + 1)) - 1));
    };
    switch (action) {
      case 0:
        pick(u"lstLeft", mv_->LListCount());
        break;
      case 1:
      case 2:
        pick(u"lstRight", mv_->RListCount());
        break;
      case 3:
        W(u"cmdMove", static_cast<int16_t>(rng() % 4)).UserClick();
        break;
      case 4:
      case 5:
        W(u"cmdUpDown", static_cast<int16_t>(rng() % 4)).UserClick();
        break;
      case 6: {
        const std::u16string t =
            u"item" + std::u16string(1, static_cast<char16_t>(u'a' + step % 26));
        if (step % 2) {
          mv_->LAddItem(t, Variant::Missing());
        } else {
          mv_->RAddItem(t, Variant::Missing());
        }
        added.push_back(t);
        break;
      }
      default:
        if (step % 2) {
          mv_->LSort();
        } else {
          mv_->RSort();
        }
        break;
    }
    std::vector<std::u16string> expected = added;
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(AllTexts(), expected);
    ExpectMoveButtonsFollowTheLists();
    if (action != 7 && mv_->RListIndex() != selected_before) rule_runs = true;
    if (rule_runs) reorder_enabled = mv_->RSelCount() > 0;
    ExpectReorderButtons(reorder_enabled);
  }
}

TEST_F(MoveListTest, SortFlagsActOnlyWhenExactlyTrue) {
  struct Row {
    int16_t raw;
    bool sorts;
  };
  for (const Row r : {Row{-1, true}, Row{0, false}, Row{1, false}, Row{5, false}}) {
    SCOPED_TRACE(r.raw);
    mv_->Clear();
    mv_->SetLSorted(Bool16{r.raw});
    mv_->SetRSorted(Bool16{r.raw});
    mv_->LAddItem(u"b", Variant::Missing());
    mv_->LAddItem(u"a", Variant::Missing());
    mv_->RAddArray(Variant::Array({0, {Variant::Text(u"d"), Variant::Text(u"c")}}));
    EXPECT_EQ(mv_->LList(0), r.sorts ? u"a" : u"b");
    EXPECT_EQ(mv_->RList(0), r.sorts ? u"c" : u"d");
    EXPECT_EQ(mv_->LSorted().raw, r.raw);  // kept as it was set
  }
}

}  // namespace
}  // namespace dremal
