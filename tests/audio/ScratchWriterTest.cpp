// The scratch file whose writes go to the disk on a thread of their own.
#include "audio/ScratchWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "PollFor.h"
#include "ScratchFakes.h"

namespace {

std::string Read(ScratchFile& file, uint64_t offset, size_t bytes) {
  std::string out(bytes, '?');
  return file.ReadAt(offset, &out[0], bytes) ? out : "<failed>";
}

// Writes held up by the disk: the writer goes on at once, a read sees the
// newest bytes whether they are on the disk, queued, or both; past the
// queue's bound a write is refused; released, everything lands in order.
TEST(ScratchWriter, QueuedWritesAreReadBackAndLandInOrder) {
  auto file = std::make_unique<ScratchInMemory>();
  ScratchInMemory& disk = *file;
  ScratchWriter writer(std::move(file), 10);
  ASSERT_TRUE(writer.WriteAt(0, "abcd", 4));
  ASSERT_TRUE(PollFor([&] { return writer.QueuedBytes() == 0; }));
  disk.hold = true;
  auto queued = std::async(std::launch::async, [&] {
    return writer.WriteAt(4, "efgh", 4) && writer.WriteAt(2, "XY", 2) && writer.WriteAt(8, "ijkl", 4);
  });
  bool returned = queued.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!returned) disk.hold = false;
  ASSERT_TRUE(returned) << "the writer waited for the disk";
  EXPECT_TRUE(queued.get());
  ASSERT_TRUE(PollFor([&] { return disk.held == 1; }));
  EXPECT_EQ(Read(writer, 0, 12), "abXYefghijkl") << "on the disk and queued, the newest wins";
  EXPECT_EQ(Read(writer, 8, 4), "ijkl") << "queued only";
  EXPECT_FALSE(writer.WriteAt(12, "m", 1)) << "the queue is full";
  disk.hold = false;
  ASSERT_TRUE(PollFor([&] { return writer.QueuedBytes() == 0; }));
  EXPECT_EQ(Read(disk, 0, 12), "abXYefghijkl");
  EXPECT_EQ(Read(writer, 0, 12), "abXYefghijkl");
}

TEST(ScratchWriter, AfterTheDiskRefusedAWriteEveryCallFails) {
  auto file = std::make_unique<ScratchInMemory>();
  file->roomBytes = 4;
  ScratchWriter writer(std::move(file), 64);
  ASSERT_TRUE(writer.WriteAt(0, "abcd", 4));
  ASSERT_TRUE(writer.WriteAt(4, "efgh", 4)) << "queued: the disk has not seen it yet";
  ASSERT_TRUE(PollFor([&] { return writer.QueuedBytes() == 0; }));
  EXPECT_FALSE(writer.WriteAt(0, "ab", 2));
  EXPECT_EQ(Read(writer, 0, 4), "<failed>");

  ScratchWriter none(nullptr, 64);
  EXPECT_FALSE(none.WriteAt(0, "ab", 2));
}

// The ring drops its file when the disk falls behind, on the playback's
// thread: that must not wait for the write the disk holds.
TEST(ScratchWriter, ClosingDoesNotWaitForAHeldWrite) {
  auto file = std::make_unique<ScratchInMemory>();
  ScratchInMemory& disk = *file;
  disk.hold = true;
  auto writer = std::make_unique<ScratchWriter>(std::move(file), 64);
  ASSERT_TRUE(writer->WriteAt(0, "abcd", 4));
  ASSERT_TRUE(PollFor([&] { return disk.held == 1; }));
  auto closed = std::async(std::launch::async, [&] { writer.reset(); });
  bool returned = closed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  disk.hold = false;  // the writer's thread finishes and closes the file
  ASSERT_TRUE(returned) << "closing waited for the disk";
}

}  // namespace
