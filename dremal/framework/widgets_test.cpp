#include "dremal/framework/widgets.h"

#include <gtest/gtest.h>

namespace dremal {
namespace {

// A sorted list collates without regard to case (ASCII, Latin-1 and full-width Latin letters)
// and adds a text after the items equal to it, so equal texts keep the order they came in.
TEST(SortedInsertPositionTest, CollationAndTies) {
  struct Row {
    const char* name;
    std::vector<std::u16string> items;
    std::u16string text;
    size_t position;
  };
  const Row rows[] = {
      {"into an empty list", {}, u"a", 0},
      {"before a later text", {u"b", u"c"}, u"a", 0},
      {"letters without regard to case", {u"apple", u"Cherry"}, u"banana", 1},
      {"a capital among small letters", {u"apple", u"cherry"}, u"Banana", 1},
      {"after an equal text", {u"banana"}, u"Banana", 1},
      {"after every equal text", {u"a", u"B", u"b", u"c"}, u"b", 3},
      {"a prefix first", {u"ab"}, u"a", 0},
      {"digits before letters", {u"a"}, u"1", 0},
      {"Latin-1 capitals fold", {u"\u00e9t\u00e9"}, u"\u00c9T\u00c9", 1},
      {"full-width capitals fold", {u"\uff41"}, u"\uff21", 1},
      {"other scripts by code unit", {u"\u3042", u"\u3046"}, u"\u3044", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ListWidget::SortedInsertPosition(r.items, r.text), r.position);
  }
}

}  // namespace
}  // namespace dremal
