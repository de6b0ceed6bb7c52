// BlockSequence: a sequence (a list model's items, a list control's measured widths) kept in
// blocks of a hundred or so, so that adding or removing an item anywhere moves only the
// items of its block (and counts the blocks after it on). A list of 32,767 items is filled and
// emptied at any positions in time that grows with the count, where one array would move half
// the list at every removal. Access by position tries the block found last, then searches the
// blocks' first positions, so a walk over the items in order costs about what it does on an
// array.
//
//   BlockSequence<std::u16string> items;
//   items.Insert(0, u"b");
//   items.Insert(0, u"a");     // a, b
//   items.Erase(1);            // a
//   items[0];                  // u"a"
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace dremal {

template <class T>
class BlockSequence {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // `at` < size(); a sequence holds fewer than 2^32 items.
  T& operator[](size_t at) {
    const auto [block, offset] = Locate(at);
    return blocks_[block][offset];
  }
  const T& operator[](size_t at) const {
    const auto [block, offset] = Locate(at);
    return blocks_[block][offset];
  }

  // Inserts before position `at` (<= size(); size() appends).
  void Insert(size_t at, T item) {
    // Appending starts a new block where the last one is half full, as a split would leave
    // it, without moving its items.
    if (blocks_.empty() || (at == size_ && blocks_.back().size() >= kBlock)) NewLastBlock();
    size_t block = blocks_.size() - 1, offset = blocks_[block].size();
    if (at < size_) std::tie(block, offset) = Locate(at);
    std::vector<T>& b = blocks_[block];
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(offset), std::move(item));
    ++size_;
    Shift(block + 1, 1);
    if (b.size() >= 2 * kBlock) Split(block);
  }

  // Removes the item at `at` (< size()).
  void Erase(size_t at) {
    const auto [block, offset] = Locate(at);
    std::vector<T>& b = blocks_[block];
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(offset));
    --size_;
    Shift(block + 1, -1);
    if (b.empty()) {
      spare_.push_back(std::move(b));
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
      starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(block));
      walk_block_ = 0;
    }
  }

  // Keeps the blocks' room for the items added next.
  void Clear() {
    for (std::vector<T>& b : blocks_) {
      b.clear();
      spare_.push_back(std::move(b));
    }
    blocks_.clear();
    starts_.clear();
    size_ = 0;
    walk_block_ = 0;
  }

 private:
  static constexpr size_t kBlock = 64;

  // The block holding position `at` (< size()) and the offset in it: the block found last, or
  // a binary search of the blocks' first positions.
  std::pair<size_t, size_t> Locate(size_t at) const {
    size_t block = walk_block_;
    if (at < starts_[block] || at >= starts_[block] + blocks_[block].size()) {
      block = static_cast<size_t>(
                  std::upper_bound(starts_.begin(), starts_.end(), static_cast<uint32_t>(at)) -
                  starts_.begin()) -
              1;
      walk_block_ = block;
    }
    return {block, at - starts_[block]};
  }
  // A new empty block at the end, with room for half a block (a spare one when there is one).
  void NewLastBlock() {
    if (spare_.empty()) {
      blocks_.emplace_back().reserve(kBlock);
    } else {
      blocks_.push_back(std::move(spare_.back()));
      spare_.pop_back();
    }
    starts_.push_back(static_cast<uint32_t>(size_));
  }
  // The first positions of the blocks from `from` on move by `by` (a loop the compiler
  // vectorises: a few hundred blocks take a few dozen instructions).
  void Shift(size_t from, int32_t by) {
    const auto step = static_cast<uint32_t>(by);
    uint32_t* s = starts_.data();
    for (size_t i = from, n = starts_.size(); i < n; ++i) s[i] += step;
  }
  // Moves the second half of a full block into a new block after it.
  void Split(size_t block) {
    std::vector<T>& b = blocks_[block];
    std::vector<T> tail(std::make_move_iterator(b.begin() + static_cast<std::ptrdiff_t>(kBlock)),
                        std::make_move_iterator(b.end()));
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(kBlock), b.end());
    const auto after = static_cast<std::ptrdiff_t>(block) + 1;
    blocks_.insert(blocks_.begin() + after, std::move(tail));
    starts_.insert(starts_.begin() + after, static_cast<uint32_t>(starts_[block] + kBlock));
  }

  std::vector<std::vector<T>> blocks_;
  std::vector<uint32_t> starts_;       // the first position of each block
  std::vector<std::vector<T>> spare_;  // emptied blocks, kept for their room
  size_t size_ = 0;
  mutable size_t walk_block_ = 0;  // the block the last access found
};

}  // namespace dremal
