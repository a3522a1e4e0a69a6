#include "plugin/PlayerStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <vector>

#include "PluginFakes.h"
#include "ScratchFakes.h"

namespace {

constexpr uint32_t kBlock = LineInCapture::kBufferSize;
constexpr int kBlockMs = kBlock * 1000 / 176400;  // 46

struct StreamFixture : ::testing::Test {
  EventLog log;
  RecordingEntries entries{log};
  PlayerStream stream{entries};
  int next = 0;

  StreamFixture() {
    stream.Begin(uint64_t{60} * 176400, 44100, 2, 16);
    entries.writesUseRoom = true;
  }
  ~StreamFixture() override { stream.End(); }

  // Block k holds the byte k throughout; returns the blocks the output got,
  // by their numbers.
  void Capture(int blocks) {
    for (int i = 0; i < blocks; ++i, ++next) {
      std::vector<char> b(kBlock, static_cast<char>(next));
      stream.OnBlock(b.data(), kBlock);
    }
  }
  std::vector<std::string> Calls(const char* prefix) {
    std::vector<std::string> out;
    for (auto& e : log.Events())
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  int LastWritten() { return static_cast<unsigned char>(*static_cast<char*>(entries.lastWrite.load())); }
};

TEST_F(StreamFixture, EachBlockGoesToVisualisationDspAndOutputOnce) {
  Capture(5);
  auto calls = log.Events();
  ASSERT_EQ(calls.size(), 20u);
  for (size_t i = 0; i < calls.size(); i += 4) {
    EXPECT_EQ(calls[i], "SA 2 16") << i;
    EXPECT_EQ(calls[i + 1], "VSA 2 16");
    EXPECT_EQ(calls[i + 2], "DSP 2048 16 2 44100");
    EXPECT_EQ(calls[i + 3], "Write 8192");
  }
  // The same memory is analysed, processed and written.
  EXPECT_EQ(entries.lastSA.load(), entries.lastWrite.load());
  EXPECT_EQ(entries.lastVSA.load(), entries.lastWrite.load());
  EXPECT_EQ(static_cast<void*>(entries.lastDsp.load()), entries.lastWrite.load());
  EXPECT_EQ(LastWritten(), 4);
}

TEST_F(StreamFixture, OutputGetsWhatTheDspReturnsInWritesOfAtMost8192Bytes) {
  struct Case {
    int dspFrames;
    std::vector<std::string> writes;
  } cases[] = {
      {2048, {"Write 8192"}},
      {1000, {"Write 4000"}},
      {0, {}},
      {-7, {}},
      {3000, {"Write 8192", "Write 3808"}},
      {4096, {"Write 8192", "Write 8192"}},
      {100000, {"Write 8192", "Write 8192"}},  // no more than the block holds
  };
  for (const auto& c : cases) {
    log.Clear();
    entries.dspResult = c.dspFrames;
    Capture(1);
    EXPECT_EQ(Calls("Write"), c.writes) << c.dspFrames;
  }
}

// The output's free space is the limit: what does not fit waits in the
// ring, and is played once there is room, in order.
TEST_F(StreamFixture, NothingBeyondTheOutputsFreeSpace) {
  entries.canWrite = PlayerStream::kBlockRoom - 1;
  Capture(3);
  EXPECT_TRUE(Calls("Write").empty());
  entries.writesUseRoom = false;
  entries.canWrite = 1 << 20;
  Capture(1);
  EXPECT_EQ(Calls("Write").size(), 4u);
  EXPECT_EQ(LastWritten(), 3);
}

TEST_F(StreamFixture, PauseKeepsCapturingAndUnpausePlaysOnBehindLive) {
  Capture(10);
  stream.Pause(true);
  log.Clear();
  Capture(20);  // about 0.9 s paused
  EXPECT_TRUE(Calls("Write").empty()) << "nothing reaches a paused output";
  EXPECT_TRUE(Calls("SA").empty()) << "nor the visualisation";
  stream.Pause(false);
  // The output has room for one block at a time, as a real one playing at
  // the sound's rate: the player stays 20 blocks behind live.
  entries.canWrite = PlayerStream::kBlockRoom;
  Capture(1);
  EXPECT_EQ(LastWritten(), 10) << "on from the block live at the pause";
  EXPECT_EQ(entries.writes, 11);
  // GetLength grows with what is kept; the position is what the player hears.
  EXPECT_EQ(stream.LengthMs(), 31 * 8192 * 1000 / 176400);
  int behind = stream.LengthMs() - stream.OutputTimeMs();
  EXPECT_NEAR(behind, 20 * kBlockMs, kBlockMs);
  EXPECT_EQ(log.Events().front(), "OutputPause 0");
}

// A disk that fills up under a paused stream: said once, in a box, and the
// stream goes on live, its length a live stream's.
TEST_F(StreamFixture, AFullDiskIsSaidOnceAndTheStreamGoesOnLive) {
  // The box's own thread, run at once.
  struct InlineHost : RecordingHost {
    bool RunDetached(std::function<void()> work) override {
      work();
      return true;
    }
  } host;
  auto file = std::make_unique<ScratchInMemory>();
  file->roomBytes = 2 * Timeshift::kWindowBytes;
  stream.Begin(uint64_t{60} * 176400, 44100, 2, 16, std::move(file));
  std::vector<char> block(kBlock, 1);
  stream.Pause(true);
  for (int i = 0; i < 30; ++i) stream.OnBlock(block.data(), kBlock);
  stream.Pause(false);
  log.Clear();
  block.assign(kBlock, 9);
  stream.OnBlock(block.data(), kBlock);
  EXPECT_EQ(Calls("Write"), std::vector<std::string>{"Write 8192"});
  EXPECT_EQ(static_cast<char*>(entries.lastWrite.load())[0], 9) << "the live block, not the kept one";
  EXPECT_EQ(stream.LengthMs(), kStreamLengthMs);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes().front().text, kTimeshiftDiskText);
  stream.OnBlock(block.data(), kBlock);
  EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_F(StreamFixture, SeekBackAndForwardWithinTheRingAndToTheEndIsLive) {
  Capture(40);
  log.Clear();
  stream.SeekMs(10 * 8192 * 1000 / 176400 + 10);
  EXPECT_EQ(Calls("OutputFlush"), std::vector<std::string>{Call("OutputFlush", {10 * 8192 * 1000 / 176400})});
  entries.canWrite = PlayerStream::kBlockRoom;
  Capture(1);
  EXPECT_EQ(LastWritten(), 10);
  stream.SeekMs(30 * 8192 * 1000 / 176400 + 10);
  entries.canWrite = PlayerStream::kBlockRoom;
  Capture(1);
  EXPECT_EQ(LastWritten(), 30);
  stream.SeekMs(stream.LengthMs());
  entries.canWrite = 1 << 20;
  Capture(1);
  EXPECT_EQ(LastWritten(), 42) << "live: the block just captured";
}

// A DSP or output stage that sends a message to the player's window waits
// for its thread, which meanwhile asks the stream for the time or pauses:
// the stream must answer it while the stage runs.
TEST_F(StreamFixture, PlayersWindowIsAnsweredWhileAStageWaitsForIt) {
  struct Case {
    const char* stage;
    const char* entry;
    std::function<void(PlayerStream&)> call;
  } cases[] = {
      {"DSP", "OutputTimeMs", [](PlayerStream& s) { s.OutputTimeMs(); }},
      {"Write", "OutputTimeMs", [](PlayerStream& s) { s.OutputTimeMs(); }},
      {"Write", "LengthMs", [](PlayerStream& s) { s.LengthMs(); }},
      {"DSP", "Pause", [](PlayerStream& s) { s.Pause(false); }},
      {"Write", "SeekMs", [](PlayerStream& s) { s.SeekMs(0); }},
  };
  for (const auto& c : cases) {
    std::atomic<int> answered{0};
    std::atomic<bool> asked{false};
    // Joined after the capture's call returns, so that a stream that keeps
    // its lock through the stage fails here rather than hanging.
    std::future<void> window;
    entries.inside = [&](const std::string& stage) {
      if (stage != c.stage || asked.exchange(true)) return;
      window = std::async(std::launch::async, [&] { c.call(stream); });
      if (window.wait_for(std::chrono::seconds(10)) == std::future_status::ready) ++answered;
    };
    Capture(1);
    entries.inside = nullptr;
    EXPECT_TRUE(asked) << c.stage << " " << c.entry;
    EXPECT_EQ(answered.load(), 1) << c.entry << " waited for the " << c.stage << " stage";
  }
}

TEST(PlayerStreamRing, WithoutRoomToKeepAnythingBlocksPlayAsTheyCome) {
  EventLog log;
  RecordingEntries entries{log};
  PlayerStream stream{entries};
  stream.Begin(0, 44100, 2, 16);
  std::vector<char> b(kBlock, 7);
  stream.OnBlock(b.data(), kBlock);
  EXPECT_EQ(entries.writes, 1);
  EXPECT_EQ(stream.LengthMs(), -1000);
  stream.End();
}

}  // namespace
