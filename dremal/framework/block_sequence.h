// BlockSequence: a sequence (a list model's items, a list control's measured widths) kept in
// blocks of a hundred or so, so that adding or removing an item anywhere moves only the
// items of its block and updates a tree of the blocks' sizes (logarithmic in their count). A list
// of 32,767 items is filled and emptied at any positions in time that grows with the count, where
// one array would move half the list at every removal. Access by position tries the block found
// last, then descends the tree, so a walk over the items in order costs about what it does on an
// array.
//
//   BlockSequence<std::u16string> items;
//   items.Insert(0, u"b");
//   items.Insert(0, u"a");     // a, b
//   items.Erase(1);            // a
//   items[0];                  // u"a"
//   items.Append(2, [](size_t i) { return std::u16string(i + 1, u'x'); });  // a, x, xx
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
    // Appending starts a new block where the last one is full, as a split would leave it,
    // without moving its items.
    if (blocks_.empty() || (at == size_ && blocks_.back().size() >= kBlock)) NewLastBlock();
    size_t block = blocks_.size() - 1, offset = blocks_[block].size();
    if (at < size_) std::tie(block, offset) = Locate(at);
    std::vector<T>& b = blocks_[block];
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(offset), std::move(item));
    ++size_;
    Resized(block, 1);
    if (b.size() >= 2 * kBlock) Split(block);
  }

  // Appends `count` items, `make(i)` giving the i-th: the last block is filled, then new ones,
  // and the tree of block sizes is built once, so appending a list costs what pushing its items
  // onto one array does.
  template <class Make>
  void Append(size_t count, Make&& make) {
    if (count == 0) return;
    for (size_t i = 0; i < count; ++i) {
      if (blocks_.empty() || blocks_.back().size() >= kBlock) AddLastBlock();
      blocks_.back().push_back(make(i));
    }
    size_ += count;
    RebuildSizes();
  }

  // Removes the item at `at` (< size()).
  void Erase(size_t at) {
    const auto [block, offset] = Locate(at);
    std::vector<T>& b = blocks_[block];
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(offset));
    --size_;
    if (!b.empty()) {
      Resized(block, -1);
      return;
    }
    spare_.push_back(std::move(b));
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    RebuildSizes();
  }

  // Keeps the blocks' room for the items added next.
  void Clear() {
    for (std::vector<T>& b : blocks_) {
      b.clear();
      spare_.push_back(std::move(b));
    }
    blocks_.clear();
    size_ = 0;
    RebuildSizes();
  }

 private:
  static constexpr size_t kBlock = 64;

  // The block holding position `at` (< size()) and the offset in it: the block found last, or
  // a descent of the tree of block sizes.
  std::pair<size_t, size_t> Locate(size_t at) const {
    if (walk_valid_ && at >= walk_start_ && at < walk_start_ + blocks_[walk_block_].size()) {
      return {walk_block_, at - walk_start_};
    }
    // The largest prefix of whole blocks that ends at or before `at`.
    size_t node = 0, before = 0;
    for (size_t step = top_bit_; step != 0; step >>= 1) {
      const size_t next = node + step;
      if (next < tree_.size() && before + tree_[next] <= at) {
        node = next;
        before += tree_[next];
      }
    }
    walk_block_ = node;  // tree nodes count from 1: node blocks lie before it
    walk_start_ = before;
    walk_valid_ = true;
    return {node, at - before};
  }
  // A new empty block at the end, with room for a block (a spare one when there is one). Its
  // node of the tree is added in logarithmic time: it holds the sizes of the blocks
  // (i - lowbit(i), i], which are the nodes below it that end in that range.
  void NewLastBlock() {
    AddLastBlock();
    const size_t i = blocks_.size();
    const size_t covered_from = i - (i & (~i + 1));
    uint32_t sum = static_cast<uint32_t>(blocks_.back().size());
    for (size_t j = i - 1; j > covered_from; j -= j & (~j + 1)) sum += tree_[j];
    tree_.push_back(sum);
    while (top_bit_ * 2 < tree_.size()) top_bit_ *= 2;
  }
  // The same, leaving the tree to the caller.
  void AddLastBlock() {
    if (spare_.empty()) {
      blocks_.emplace_back().reserve(kBlock);
    } else {
      blocks_.push_back(std::move(spare_.back()));
      spare_.pop_back();
    }
  }
  // Block `block` grew or shrank by `by` items: its node and those above it in the tree.
  void Resized(size_t block, int32_t by) {
    const auto step = static_cast<uint32_t>(by);
    for (size_t i = block + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += step;
    if (walk_valid_ && walk_block_ > block)
      walk_start_ += static_cast<size_t>(static_cast<int64_t>(by));
  }
  // Moves the second half of a full block into a new block after it.
  void Split(size_t block) {
    std::vector<T>& b = blocks_[block];
    std::vector<T> tail(std::make_move_iterator(b.begin() + static_cast<std::ptrdiff_t>(kBlock)),
                        std::make_move_iterator(b.end()));
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(kBlock), b.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
    RebuildSizes();
  }
  // The tree of block sizes anew (a Fenwick tree: node i holds the sizes of the blocks
  // (i - lowbit(i), i]), in time linear in the blocks; run when blocks come or go, about once
  // in kBlock changes.
  void RebuildSizes() {
    tree_.assign(blocks_.size() + 1, 0);
    for (size_t i = 1; i < tree_.size(); ++i) {
      tree_[i] += static_cast<uint32_t>(blocks_[i - 1].size());
      const size_t parent = i + (i & (~i + 1));
      if (parent < tree_.size()) tree_[parent] += tree_[i];
    }
    top_bit_ = 1;
    while (top_bit_ * 2 < tree_.size()) top_bit_ *= 2;
    walk_valid_ = false;
  }

  std::vector<std::vector<T>> blocks_;
  std::vector<uint32_t> tree_{0};      // the Fenwick tree of the blocks' sizes, from 1
  size_t top_bit_ = 1;                 // the highest power of two below tree_.size()
  std::vector<std::vector<T>> spare_;  // emptied blocks, kept for their room
  size_t size_ = 0;
  // The block the last access found and its first position, while no block came or went.
  mutable size_t walk_block_ = 0;
  mutable size_t walk_start_ = 0;
  mutable bool walk_valid_ = false;
};

}  // namespace dremal
