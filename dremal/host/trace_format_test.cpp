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

}  // namespace
}  // namespace dremal
