// BlockSequence against a plain vector: the same inserts and erases at random positions and
// appended runs (long enough to split blocks and to empty them), and items appended one at a
// time, then every position read, in order and at random.
#include "dremal/framework/block_sequence.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace dremal {
namespace {

void ExpectSame(const BlockSequence<int>& blocks, const std::vector<int>& plain,
                std::mt19937& random) {
  ASSERT_EQ(blocks.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(blocks[i], plain[i]) << "at " << i;
  for (int k = 0; k < 200 && !plain.empty(); ++k) {
    const size_t at = random() % plain.size();
    ASSERT_EQ(blocks[at], plain[at]) << "at " << at;
  }
}

TEST(BlockSequenceTest, KeepsTheOrderOfAVectorThroughInsertsAndErasesAnywhere) {
  std::mt19937 random(20261219);
  BlockSequence<int> blocks;
  std::vector<int> plain;
  int next = 0;
  // Grows to a few thousand (blocks split), shrinks to nothing (blocks emptied), grows again.
  for (const auto& [steps, grow_per_mille] : {std::pair{6000, 800}, {6000, 150}, {3000, 700}}) {
    for (int s = 0; s < steps; ++s) {
      if (random() % 100 == 0) {
        // A run of 0 to 199 appended at once, filling the last block and starting new ones.
        const size_t count = random() % 200;
        blocks.Append(count, [next](size_t i) { return next + static_cast<int>(i); });
        for (size_t i = 0; i < count; ++i) plain.push_back(next++);
      } else if (plain.empty() || static_cast<int>(random() % 1000) < grow_per_mille) {
        const size_t at = random() % (plain.size() + 1);
        blocks.Insert(at, next);
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), next++);
      } else {
        const size_t at = random() % plain.size();
        blocks.Erase(at);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
      }
      if (s % 500 == 0) ExpectSame(blocks, plain, random);
    }
    ExpectSame(blocks, plain, random);
  }
  blocks[0] = -1;
  plain[0] = -1;
  ExpectSame(blocks, plain, random);
  blocks.Clear();
  EXPECT_TRUE(blocks.empty());
  blocks.Insert(0, 7);
  EXPECT_EQ(blocks[0], 7);
}

// Items appended one at a time start a new block whenever the last is full, each added to the
// tree of block sizes without a rebuild: every position is still found, through a hundred and
// more blocks, and between them inserts and erases in the middle move the blocks' sizes.
TEST(BlockSequenceTest, AppendingOneAtATimeKeepsEveryPositionFound) {
  std::mt19937 random(20270104);
  BlockSequence<int> blocks;
  std::vector<int> plain;
  for (int next = 0; next < 9000; ++next) {
    blocks.Insert(blocks.size(), next);
    plain.push_back(next);
    if (next % 997 == 0) {
      const size_t at = random() % plain.size();
      blocks.Insert(at, -next);
      plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), -next);
    }
    if (next % 1499 == 0 && plain.size() > 1) {
      const size_t at = random() % plain.size();
      blocks.Erase(at);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (next % 211 == 0) ExpectSame(blocks, plain, random);
  }
  ExpectSame(blocks, plain, random);
}

}  // namespace
}  // namespace dremal
