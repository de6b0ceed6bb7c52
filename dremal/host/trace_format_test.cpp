#include "dremal/host/trace_format.h"

#include <gtest/gtest.h>

namespace dremal {
namespace {

// A name holding a line feed or a NUL cannot end a trace line and forge the next one.
TEST(TraceFormatTest, NamesAreEscaped) {
  const std::u16string forged = u"n1\nmsgbox 0 \"\" \"\" -> 1";
  EXPECT_EQ(TraceName(std::u16string(u"a\0b\\c", 5)), "a\\0b\\\\c");
  EXPECT_EQ(NotifyLine(forged, u"Text"), "notify n1\\nmsgbox 0 \"\" \"\" -> 1 Text");
  const EventInfo click{u"Click", 1, {}};
  EXPECT_EQ(EventLine(forged, click, {}, nullptr), "event n1\\nmsgbox 0 \"\" \"\" -> 1.Click");
  EXPECT_EQ(EventLine(u"n1", click, {}, nullptr), "event n1.Click");
}

// A lone surrogate, which UTF-8 cannot hold, is written as its unit (upper-case hex) as control
// characters are; a pair is one character and is written as it is, also next to a lone unit.
TEST(TraceFormatTest, LoneSurrogatesAreWrittenAsTheirUnit) {
  struct Case {
    std::u16string text;
    std::string quoted;
  };
  const Case cases[] = {
      {std::u16string{u'a', u'\xD800', u'b'}, "\"a\\uD800b\""},
      {u"\xDC00", "\"\\uDC00\""},
      {u"\xDBFF", "\"\\uDBFF\""},
      {u"\xD83D\xDE00", "\"\xF0\x9F\x98\x80\""},
      {u"\xD83D\xD83D\xDE00\xDE00", "\"\\uD83D\xF0\x9F\x98\x80\\uDE00\""},
      {u"\x001B\x007F", "\"\\u001B\\u007F\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteText(c.text), c.quoted);
    EXPECT_EQ(EscapeLine(c.text), c.quoted.substr(1, c.quoted.size() - 2));
  }
}

}  // namespace
}  // namespace dremal
