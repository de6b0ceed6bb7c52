// WidthCounts against an ordered multiset of the same widths: widths counted in the array and
// in the map, at the array's end, negative and at the limits of 32 bits, added, removed (often
// the widest, which makes it look for the next one) and cleared.
#include "dremal/controls/lists/width_counts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace dremal {
namespace {

constexpr int32_t kDense = WidthCounts::kDenseWidths;

int32_t WidestOf(const std::multiset<int32_t>& widths) {
  return widths.empty() ? 0 : *widths.rbegin();
}

TEST(WidthCounts, WidestOfEveryKindOfWidth) {
  struct Case {
    const char* name;
    std::vector<int32_t> added;
    int32_t widest;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"zero only", {0}, 0},
      {"negative only: the greatest of them", {-7, -3, -9}, -3},
      {"negative and zero", {-7, 0}, 0},
      {"the array's last width", {12, kDense - 1}, kDense - 1},
      {"the map's first width above the array's", {kDense - 1, kDense}, kDense},
      {"the map's below the array's", {-1, kDense - 1, 40}, kDense - 1},
      {"the limits of 32 bits",
       {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 5},
       std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidthCounts counts;
    for (int32_t w : c.added) counts.Add(w);
    EXPECT_EQ(counts.Widest(), c.widest);
  }
}

TEST(WidthCounts, AgreesWithAMultisetThroughAddsRemovalsAndClears) {
  std::mt19937 random(20270104);
  // Mostly screen widths; some at the array's end, negative, far wider or at the limits.
  const auto draw = [&] {
    switch (random() % 10) {
      case 0:
        return kDense - 3 + static_cast<int32_t>(random() % 6);
      case 1:
        return -static_cast<int32_t>(random() % 5) - 1;
      case 2:
        return kDense + static_cast<int32_t>(random() % 100000);
      case 3:
        return random() % 2 == 0 ? std::numeric_limits<int32_t>::max()
                                 : std::numeric_limits<int32_t>::min();
      default:
        return static_cast<int32_t>(random() % 700);
    }
  };
  WidthCounts counts;
  std::multiset<int32_t> widths;
  for (int step = 0; step < 50000; ++step) {
    const unsigned op = random() % 100;
    if (op == 0) {
      counts.Clear();
      widths.clear();
    } else if (op < 55 || widths.empty()) {
      const int32_t w = draw();
      counts.Add(w);
      widths.insert(w);
    } else {
      // The widest most of the time, else any width held.
      auto it = std::prev(widths.end());
      if (op >= 80) it = std::next(widths.begin(), random() % widths.size());
      counts.Remove(*it);
      widths.erase(it);
    }
    ASSERT_EQ(counts.Widest(), WidestOf(widths)) << "step " << step;
  }
}

}  // namespace
}  // namespace dremal
