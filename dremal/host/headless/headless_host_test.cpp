// The headless text measure counts the narrow (UTF-8) bytes of a text, a unit of a surrogate
// pair (or a lone one) counting two: texts of every length, so that the units fall both in the
// counting's vector steps and in its last units, against a count unit by unit.
#include "dremal/host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace dremal::headless {
namespace {

int32_t BytesOf(std::u16string_view text) {
  int32_t bytes = 0;
  for (char16_t c : text) {
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) {
      bytes += 2;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

TEST(HeadlessMeasure, CountsNarrowBytesWhereverTheUnitsFall) {
  HeadlessHost host;
  host.SetMeasure(3);
  // The edges of each class of unit.
  const char16_t units[] = {u'a',   0x7F,   0x80,   0x7FF,  0x800,  0xD7FF, 0xD800,
                            0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF, u'\0'};
  std::mt19937 random(26);
  for (size_t length = 0; length <= 70; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::u16string text(length, u'x');
      // Mostly ASCII, as most items are; a few units of the other classes anywhere.
      for (char16_t& c : text) {
        if (random() % 4 == 0) c = units[random() % std::size(units)];
      }
      SCOPED_TRACE(length);
      EXPECT_EQ(host.MeasureText(text, nullptr), BytesOf(text) * 3);
    }
  }
}

}  // namespace
}  // namespace dremal::headless
