#include "audio/Timeshift.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScratchFakes.h"

namespace {

constexpr uint32_t kBlock = 8192;
constexpr uint32_t kRate = 176400;  // bytes a second: 44100 Hz, 16-bit stereo

// Block k holds the byte k throughout.
std::vector<char> Block(int k) {
  return std::vector<char>(kBlock, static_cast<char>(k));
}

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
  ring.SeekMs(1 << 30);
  ring.Append(tail.data(), tail.size());
  std::vector<char> out(300);
  EXPECT_EQ(ring.Read(out.data(), 1000), 300u);
  EXPECT_EQ(out, tail);
}

TEST(Timeshift, NoCapacityKeepsNothing) {
  Timeshift ring;
  ring.Reset(0, kRate, kBlock);
  auto b = Block(1);
  EXPECT_EQ(ring.Append(b.data(), kBlock), 0u);
  EXPECT_EQ(ring.Behind(), 0u);
  EXPECT_EQ(ring.LengthMs(), 0);
}

// Block k from the file, long after it left the window in memory: paused
// for most of a full ring, the reader gets every block back in order, also
// those across the file's wrap.
TEST(Timeshift, ReadsFarBehindTheWriterFromTheFile) {
  Timeshift ring;
  ring.Reset(Timeshift::kPieceBytes, kRate, kBlock);
  const int blocksHeld = Timeshift::kPieceBytes / kBlock;
  for (int k = 0; k < blocksHeld / 2; ++k) {
    auto b = Block(k);
    ring.Append(b.data(), kBlock);
    EXPECT_EQ(ReadBlock(ring), k);
  }
  for (int k = blocksHeld / 2; k < blocksHeld * 3 / 2 - 1; ++k) {
    auto b = Block(k);
    ring.Append(b.data(), kBlock);
  }
  EXPECT_EQ(ring.Behind(), uint64_t{kBlock} * (blocksHeld - 1));
  for (int k = blocksHeld / 2; k < blocksHeld * 3 / 2 - 1; ++k) ASSERT_EQ(ReadBlock(ring), k);
  EXPECT_EQ(ring.Behind(), 0u);
}

// The sound goes to the file as it comes, and comes back from it.
TEST(Timeshift, WritesWhatItKeepsToTheFile) {
  auto file = std::make_unique<ScratchInMemory>();
  ScratchInMemory* disk = file.get();
  Timeshift ring;
  ring.Reset(uint64_t{30} * 60 * kRate, kRate, kBlock, std::move(file));
  const int blocks = 2000;  // 93 s
  for (int k = 0; k < blocks; ++k) {
    auto b = Block(k);
    ring.Append(b.data(), kBlock);
  }
  EXPECT_GE(disk->written, uint64_t{kBlock} * blocks - Timeshift::kWindowBytes);
  ring.SeekMs(0);
  EXPECT_EQ(ReadBlock(ring), 0);
}

// A disk that takes no more (full) or gives nothing back: what was kept is
// lost, the reader is live, and the live sound still passes through.
TEST(Timeshift, AFailedDiskGoesOnLive) {
  for (bool failRead : {false, true}) {
    SCOPED_TRACE(failRead ? "read" : "write");
    auto file = std::make_unique<ScratchInMemory>();
    ScratchInMemory* disk = file.get();
    if (!failRead) disk->roomBytes = 4 * Timeshift::kWindowBytes;
    Timeshift ring;
    ring.Reset(4 * Timeshift::kPieceBytes, kRate, kBlock, std::move(file));
    for (int k = 0; k < 40; ++k) {
      auto b = Block(k);
      ring.Append(b.data(), kBlock);
    }
    if (failRead) {
      EXPECT_TRUE(ring.Keeps());
      disk->failReads = true;
      std::vector<char> out(kBlock);
      ring.Read(out.data(), kBlock);
    }
    EXPECT_TRUE(ring.DiskFailed());
    EXPECT_FALSE(ring.Keeps());
    EXPECT_EQ(ring.Behind(), 0u);
    for (int k = 100; k < 250; ++k) {
      auto b = Block(k);
      ring.Append(b.data(), kBlock);
      ASSERT_EQ(ReadBlock(ring), k);
    }
  }
}

TEST(Timeshift, NoFileGoesOnLive) {
  Timeshift ring;
  ring.Reset(Timeshift::kPieceBytes, kRate, kBlock, nullptr);
  EXPECT_TRUE(ring.DiskFailed());
  auto b = Block(7);
  ring.Append(b.data(), kBlock);
  EXPECT_EQ(ReadBlock(ring), 7);
}

}  // namespace
