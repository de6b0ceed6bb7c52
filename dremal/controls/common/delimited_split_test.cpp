// The delimited split: every rule of the notation, and the 16-bit length limit.
#include "dremal/controls/common/delimited_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dremal {
namespace {

using Items = std::vector<std::u16string>;

TEST(DelimitedSplit, FollowsTheNotationsRules) {
  struct Case {
    std::u16string text;
    Items items;
  };
  const Case cases[] = {
      {u"", {u""}},
      {u"|", {u""}},
      {u"|||", {u""}},
      {u"a", {u"a"}},
      {u"a|b", {u"a", u"b"}},
      {u"a||b", {u"a", u"b"}},
      {u"|a", {u"a"}},
      {u"||a|b", {u"a", u"b"}},
      {u"a|b|", {u"a", u"b", u""}},
      {u"a|b|||", {u"a", u"b", u""}},
      {u"Tokyo||Osaka|", {u"Tokyo", u"Osaka", u""}},
      {u" a | b ", {u" a ", u" b "}},
      {u"東京|大阪", {u"東京", u"大阪"}},
  };
  for (const Case& c : cases) {
    // The failure message cuts each UTF-16 unit down to a char, so the Japanese row would print
    // garbled; the comparison itself uses the full text.
    EXPECT_EQ(DelimitedSplit(c.text), c.items) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(DelimitedSplit, TakesAtMost32767UnitsAndRaisesOverflowBeyond) {
  std::u16string longest(kMaxDelimitedText, u'x');
  // The delimiter at index 1 leaves one x before it and 32765 after it, which is the
  // kMaxDelimitedText - 2 expected below.
  longest[1] = kListDelimiter;
  const Items items = DelimitedSplit(longest);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].size(), kMaxDelimitedText - 2);

  // Every other unit a delimiter: the most items a text can hold.
  std::u16string dense;
  for (size_t i = 0; i < kMaxDelimitedText; ++i) dense.push_back(i % 2 ? kListDelimiter : u'a');
  // Indices 0 to 32766 hold 16384 letters and 16383 delimiters, and the text ends in a letter, so
  // no empty last item is added.
  EXPECT_EQ(DelimitedSplit(dense).size(), 16384u);

  // The first text is one unit too long. The second would collapse to a single empty item, yet it
  // must still fail because length is checked before splitting.
  for (const std::u16string& t : {longest + u"x", std::u16string(1 << 20, kListDelimiter)}) {
    try {
      DelimitedSplit(t);
      ADD_FAILURE() << "no error for " << t.size() << " units";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
    }
  }
}

}  // namespace
}  // namespace dremal
