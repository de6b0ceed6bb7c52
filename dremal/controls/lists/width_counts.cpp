#include "dremal/controls/lists/width_counts.h"

#include <algorithm>
#include <bit>

namespace dremal {

namespace {

bool IsDense(int32_t width) { return width >= 0 && width < WidthCounts::kDenseWidths; }

}  // namespace

void WidthCounts::Add(int32_t width) {
  if (!IsDense(width)) {
    ++others_[width];
    return;
  }
  const auto at = static_cast<size_t>(width);
  if (at >= counts_.size()) Grow(at);
  if (counts_[at]++ == 0) present_[at / kWordBits] |= uint64_t{1} << (at % kWordBits);
  widest_dense_ = std::max(widest_dense_, width);
}

void WidthCounts::Remove(int32_t width) {
  if (!IsDense(width)) {
    const auto it = others_.find(width);
    if (--it->second == 0) others_.erase(it);
    return;
  }
  const auto at = static_cast<size_t>(width);
  if (--counts_[at] != 0) return;
  present_[at / kWordBits] &= ~(uint64_t{1} << (at % kWordBits));
  if (width == widest_dense_) widest_dense_ = WidestFrom(at);
}

int32_t WidthCounts::Widest() const {
  // The map's greatest width is the widest when it is wider than every dense one, or when no
  // dense width is held (then all of the map's may be negative).
  if (!others_.empty() &&
      (others_.rbegin()->first >= kDenseWidths || widest_dense_ < 0)) {
    return others_.rbegin()->first;
  }
  return std::max(widest_dense_, 0);
}

void WidthCounts::Clear() {
  // The array is grown again, zeroed, to the widest width the next items have.
  counts_.clear();
  present_.clear();
  widest_dense_ = -1;
  others_.clear();
}

int32_t WidthCounts::WidestFrom(size_t width) const {
  size_t word = width / kWordBits;
  // The bits of the first word from `width` down.
  const size_t shift = kWordBits - 1 - width % kWordBits;
  uint64_t bits = present_[word] << shift >> shift;
  while (bits == 0) {
    if (word == 0) return -1;
    bits = present_[--word];
  }
  return static_cast<int32_t>(word * kWordBits + static_cast<size_t>(std::bit_width(bits)) - 1);
}

void WidthCounts::Grow(size_t width) {
  // Whole words of bits; at least doubled, so that growing widths cost linear time in all.
  const size_t needed = (width / kWordBits + 1) * kWordBits;
  const size_t size =
      std::min(std::max(needed, 2 * counts_.size()), static_cast<size_t>(kDenseWidths));
  counts_.resize(size);
  present_.resize(size / kWordBits);
}

}  // namespace dremal
