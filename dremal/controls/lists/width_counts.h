// WidthCounts: how many items of a list have each text width, and the widest of them (what
// ListBoxEx keeps to find its widest item again when the widest one goes). Adding and removing
// a width take constant time: widths from 0 to kDenseWidths - 1, every pixel width of a text
// on a screen, are counts in an array as long as the widest of them, with a bit for each width
// that some item has, so that finding the widest left after the widest went steps over 64
// widths at a time. Other widths (negative, or wider: a headless measure of many pixels per
// byte, a very long text) are counted in an ordered map.
//
//   WidthCounts counts;
//   counts.Add(120);
//   counts.Add(80);
//   counts.Add(120);
//   counts.Widest();   // 120
//   counts.Remove(120);
//   counts.Remove(120);
//   counts.Widest();   // 80
//   counts.Clear();
//   counts.Widest();   // 0: no width
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace dremal {

class WidthCounts {
 public:
  // The widths counted in the array; wider ones, and negative ones, go to the map.
  static constexpr int32_t kDenseWidths = 1 << 16;

  void Add(int32_t width);
  // `width` is one added and not removed since.
  void Remove(int32_t width);
  // The greatest width added and not removed; 0 when there is none.
  int32_t Widest() const;
  // Removes every width.
  void Clear();

 private:
  static constexpr size_t kWordBits = 64;
  // The greatest dense width held below or at `width`, -1 for none.
  int32_t WidestFrom(size_t width) const;
  void Grow(size_t width);

  std::vector<int32_t> counts_;    // by width, as long as the widest dense width added
  std::vector<uint64_t> present_;  // bit w % 64 of word w / 64: counts_[w] > 0
  int32_t widest_dense_ = -1;      // the greatest dense width held, -1 for none
  std::map<int32_t, int32_t> others_;
};

}  // namespace dremal
