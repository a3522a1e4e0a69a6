/*
 * Runs appends, reads and seeks on a Timeshift ring, mostly with blocks filled with their own
 * number so that a wrong position shows as a wrong byte. Reset comes first and sets capacity, byte
 * rate and block size. Offsets count from the start of the stream and keep growing after old data
 * is dropped.
 */
#include "plugin/Timeshift.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kBlock = 8192;
constexpr uint32_t kRate = 176400;  // bytes a second: 44100 Hz, 16-bit stereo

// Block k holds the byte k throughout.
std::vector<char> Block(int k) {
  return std::vector<char>(kBlock, static_cast<char>(k));
}

// Returns the block's number, or -1 when first and last byte differ because the read straddled two
// blocks. The unsigned cast keeps numbers above 127 intact, such as 132 in the overflow test.
int ReadBlock(Timeshift& ring) {
  std::vector<char> out(kBlock, -1);
  EXPECT_EQ(ring.Read(out.data(), kBlock), kBlock);
  return out[0] == out[kBlock - 1] ? static_cast<unsigned char>(out[0]) : -1;
}

TEST(Timeshift, LiveReadsEachBlockAsItComes) {
  Timeshift ring;
  ring.Reset(3 * Timeshift::kPieceBytes, kRate, kBlock);
  for (int k = 0; k < 10; ++k) {
    auto b = Block(k);
    ASSERT_EQ(ring.Append(b.data(), kBlock), kBlock);
    EXPECT_EQ(ring.Behind(), kBlock);
    EXPECT_EQ(ReadBlock(ring), k);
  }
  EXPECT_EQ(ring.Behind(), 0u);
  // 81920 bytes at 176400 a second give 464 ms, rounded down.
  EXPECT_EQ(ring.LengthMs(), static_cast<int>(10ull * kBlock * 1000 / kRate));
  EXPECT_EQ(ring.PositionMs(), ring.LengthMs());
}

// When full the oldest goes, also under a reader that paused behind it.
TEST(Timeshift, FullDropsTheOldestAndMovesAReaderOn) {
  Timeshift ring;
  ring.Reset(1, kRate, kBlock);  // one piece: 128 blocks
  const int blocksHeld = Timeshift::kPieceBytes / kBlock;
  for (int k = 0; k < blocksHeld + 5; ++k) {
    auto b = Block(k);
    ring.Append(b.data(), kBlock);
  }
  EXPECT_EQ(ring.Capacity(), Timeshift::kPieceBytes);
  // 133 blocks went into room for 128, so blocks 0 to 4 are gone and the reader, which had not
  // moved, is pushed to block 5.
  EXPECT_EQ(ring.Oldest(), 5ull * kBlock);
  EXPECT_EQ(ring.ReadAt(), ring.Oldest());
  EXPECT_EQ(ReadBlock(ring), 5);
  EXPECT_EQ(ring.LengthMs(), static_cast<int>(uint64_t{Timeshift::kPieceBytes} * 1000 / kRate));
}

TEST(Timeshift, SeekMovesWithinWhatIsKeptOnWholeBlocks) {
  Timeshift ring;
  ring.Reset(Timeshift::kPieceBytes, kRate, kBlock);
  for (int k = 0; k < 100; ++k) {
    auto b = Block(k);
    ring.Append(b.data(), kBlock);
  }
  const int blockMs = kBlock * 1000 / kRate;  // 46
  struct Case {
    int64_t ms;
    int block;  // -1: live
  } cases[] = {
      {0, 0},
      {-500, 0},
      {blockMs * 10 + 20, 10},  // into block 10: from its start
      {ring.LengthMs() - 2 * blockMs, 97},
      {ring.LengthMs() - 10, -1},  // within a block of the end
      {ring.LengthMs(), -1},
      {1 << 30, -1},
  };
  for (const Case& c : cases) {
    ring.SeekMs(c.ms);
    if (c.block < 0) {
      EXPECT_EQ(ring.Behind(), 0u) << c.ms;
    } else {
      EXPECT_EQ(ring.ReadAt(), uint64_t{kBlock} * c.block) << c.ms;
      EXPECT_EQ(ReadBlock(ring), c.block) << c.ms;
    }
  }
}

// A block across the ring's wrap, and reads of odd sizes, come back whole.
TEST(Timeshift, ReadsAcrossTheWrap) {
  Timeshift ring;
  ring.Reset(Timeshift::kPieceBytes, kRate, kBlock);
  std::vector<char> odd(Timeshift::kPieceBytes - 100, 'a');
  ring.Append(odd.data(), odd.size());
  std::vector<char> tail(300);
  for (size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<char>(i);
  // Moves the reader to the exact end, which is not a block boundary here, so the next read starts
  // with the tail. Its first 100 bytes fill the piece and the other 200 wrap to the front.
  ring.SeekMs(1 << 30);
  ring.Append(tail.data(), tail.size());
  std::vector<char> out(300);
  // Asking for more than is there returns what is there.
  EXPECT_EQ(ring.Read(out.data(), 1000), 300u);
  EXPECT_EQ(out, tail);
}

TEST(Timeshift, NoCapacityKeepsNothing) {
  Timeshift ring;
  ring.Reset(0, kRate, kBlock);
  auto b = Block(1);
  // With no capacity Append reports 0 bytes taken, and the reader has nothing to fall behind.
  EXPECT_EQ(ring.Append(b.data(), kBlock), 0u);
  EXPECT_EQ(ring.Behind(), 0u);
  EXPECT_EQ(ring.LengthMs(), 0);
}

}  // namespace
