#include "dremal/framework/keys_and_colors.h"

#include <gtest/gtest.h>

#include <string>

#include "dremal/framework/text.h"

namespace dremal {
namespace {

// The named constants find the names they are spelt with, the low byte alone counting; a plain
// colour and an index without a name find none.
TEST(SystemColorNamesTest, FindsTheNameOfEachSystemColour) {
  const struct {
    uint32_t color;
    const char16_t* name;  // nullptr: none
  } kCases[] = {
      {kColorWindowBackground, u"WindowBackground"},
      {kColorWindowText, u"WindowText"},
      {kColorButtonFace, u"ButtonFace"},
      {kColorButtonShadow, u"ButtonShadow"},
      {kColorButtonText, u"ButtonText"},
      {kColorButtonHighlight, u"ButtonHighlight"},
      {0x80000000u, u"ScrollBars"},
      {0x80000018u, u"TooltipBackground"},
      {0x80000019u, nullptr},
      {0x80000105u, u"WindowBackground"},
      {0x800000FFu, nullptr},
      {0x0000000Fu, nullptr},
      {0x00FFFFFFu, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.color);
    const SystemColorName* found = FindSystemColorName(c.color);
    if (c.name == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(ToUtf8(found->name), ToUtf8(c.name));
      EXPECT_EQ(found->index, SystemColorIndex(c.color));
    }
  }
}

// The table is in index order, one entry per index from 0, so a name list built from it (a
// designer's choices) lists each colour once.
TEST(SystemColorNamesTest, ListsEachIndexOnceInOrder) {
  uint32_t expected = 0;
  for (const SystemColorName& n : SystemColorNames()) {
    EXPECT_EQ(n.index, expected++) << ToUtf8(n.name);
    EXPECT_FALSE(n.name.empty());
  }
  EXPECT_EQ(expected, 25u);
}

// What a designer shows reads back as the same colour; other texts are no colour of this form.
TEST(ColorTextTest, ShowsAndReadsNamesAndHexadecimal) {
  const struct {
    uint32_t color;
    const char16_t* text;
  } kShown[] = {
      {kColorButtonFace, u"ButtonFace"},
      {255, u"&H000000FF&"},
      {0x00996633, u"&H00996633&"},
      {0x800000FFu, u"&H800000FF&"},
  };
  for (const auto& c : kShown) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(ToUtf8(ColorText(c.color)), ToUtf8(c.text));
    EXPECT_EQ(ColorFromText(c.text), c.color);
  }
  const struct {
    const char16_t* text;
    std::optional<uint32_t> color;
  } kRead[] = {
      {u" buttonface ", kColorButtonFace},
      {u"&hff", 255u},
      {u"&H8000000F&", kColorButtonFace},
      {u"255", std::nullopt},
      {u"&H", std::nullopt},
      {u"&H&", std::nullopt},
      {u"&H123456789&", std::nullopt},
      {u"&HFG&", std::nullopt},
      {u"Button Face", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : kRead) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(ColorFromText(c.text), c.color);
  }
}

}  // namespace
}  // namespace dremal
