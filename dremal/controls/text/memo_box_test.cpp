// Tests of MemoBox through its public surface, for what a transcript cannot see: what a
// Change handler finds in the four boxes while the mirroring runs, and texts far larger than
// a script can write.
#include "dremal/controls/text/memo_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
#include "dremal/module/classes.h"

namespace dremal {
namespace {

using headless::HeadlessTextBox;

class MemoBoxTest : public ::testing::Test {
 protected:
  MemoBoxTest() : form_(host_.NewForm(u"Form1")) {
    site_ = &form_.Place(*FindControlClass(u"MemoBox"), u"m1");
    host_.SetUserMode(true);
    Memo().Change.Connect([this] { seen_.push_back(BoxTexts()); });
  }

  MemoBox& Memo() { return dynamic_cast<MemoBox&>(site_->control()); }
  HeadlessTextBox& Box(int16_t i) {
    return *dynamic_cast<HeadlessTextBox*>(Memo().FindWidget(u"txtMemo", i));
  }
  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (int16_t i = 0; i < MemoBox::kBoxCount; ++i) texts.push_back(Box(i).Text());
    return texts;
  }
  // Every Change so far found all four boxes holding `text`, and there were `count` of them.
  void ExpectChanges(size_t count, const std::u16string& text) {
    ASSERT_EQ(seen_.size(), count);
    for (const auto& texts : seen_) EXPECT_EQ(texts, std::vector<std::u16string>(4, text));
    seen_.clear();
  }

  headless::HeadlessHost host_;
  headless::HeadlessForm& form_;
  headless::HeadlessSite* site_ = nullptr;
  std::vector<std::vector<std::u16string>> seen_;
};

TEST_F(MemoBoxTest, EveryChangeOfOneEditSeesAllFourBoxesInStep) {
  // Whichever box the user types into, the other three take the text before any Change.
  for (int16_t k = 0; k < MemoBox::kBoxCount; ++k) {
    SCOPED_TRACE(k);
    Memo().SetText(u"");
    seen_.clear();
    Box(k).UserKey(65, 1, u'A');
    ExpectChanges(4, u"A");
    Box(k).UserKey(13, 0, u'\r');
    ExpectChanges(4, u"A\r\n");
  }
}

TEST_F(MemoBoxTest, MirroringCopiesTheTextButNotTheSelection) {
  Memo().SetText(u"abcdef");
  Box(3).SetSelStart(2);
  Box(3).SetSelLength(2);
  Box(0).SetSelStart(6);
  Box(0).UserKey(71, 1, u'G');
  EXPECT_EQ(Box(3).Text(), u"abcdefG");
  // A text set by code puts the caret at the start: box 3 was given the text, not the edit.
  EXPECT_EQ(Box(3).SelStart(), 0);
  EXPECT_EQ(Box(0).SelStart(), 7);
}

TEST_F(MemoBoxTest, TenMegabyteTextIsHeldByAllFourBoxes) {
  // Ten million units, lines of 99 characters and a line break.
  std::u16string big;
  big.reserve(10'000'000);
  while (big.size() + 100 <= 10'000'000) big.append(98, u'x').append(u"\r\n");
  Memo().SetValue(big);
  ASSERT_EQ(seen_.size(), 4u);
  seen_.clear();
  for (int16_t i = 0; i < MemoBox::kBoxCount; ++i) EXPECT_EQ(Box(i).Text().size(), big.size());
  Memo().Store();
  Memo().SetScrollBars(kScrollBoth);
  Memo().Cls();
  Memo().Restore();
  EXPECT_EQ(Memo().Text(), big);
  Box(3).SetSelStart(static_cast<int32_t>(big.size()));
  Box(3).UserKey(65, 1, u'A');
  EXPECT_EQ(Box(0).Text().size(), big.size() + 1);
}

TEST_F(MemoBoxTest, ResizeStretchesAllFourBoxes) {
  site_->SetSize(4000, 2000);
  for (int16_t i = 0; i < MemoBox::kBoxCount; ++i) {
    EXPECT_EQ(Box(i).Width(), 4000);
    EXPECT_EQ(Box(i).Height(), 2000);
    EXPECT_EQ(Box(i).ScrollBars(), i);
  }
}

}  // namespace
}  // namespace dremal
