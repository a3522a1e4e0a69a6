#include "audio/LineInCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "PluginFakes.h"
#include "PollFor.h"

namespace {

using namespace std::chrono_literals;

struct CaptureFixture : ::testing::Test {
  EventLog log;
  RecordingSink sink;
  FakeWaveIn wave{log};
  RecordingHost host;
  LineInCapture capture{wave, sink};
};

TEST_F(CaptureFixture, FormatFollowsTheParameters) {
  struct Case {
    int rate, channels, bits;
    const char* open;
  } cases[] = {
      {44100, 2, 16, "waveInOpen 1 2 44100 176400 4 16"},
      {22050, 1, 8, "waveInOpen 1 1 22050 22050 1 8"},
  };
  for (const auto& c : cases) {
    log.Clear();
    wave.autoDeliver = false;
    ASSERT_TRUE(capture.Start(c.rate, c.channels, c.bits));
    EXPECT_EQ(log.Events().front(), c.open);
    EXPECT_EQ(capture.BufferCount(), 5);
    EXPECT_EQ(wave.Queued(), 5);
    capture.Shutdown();
  }
}

TEST_F(CaptureFixture, EachBlockReachesTheSinkWholeAndInOrder) {
  wave.deliverLimit = LineInCapture::kSpareBlocks - 4;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(PollFor([&] { return sink.blocks == wave.deliverLimit; }));
  capture.Shutdown();
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(capture.BufferCount(), 0);
  EXPECT_EQ(wave.liveBlocks, 0);
  EXPECT_EQ(capture.StopFlag(), 0);
  EXPECT_EQ(sink.broken, 0);
  auto firsts = sink.Firsts();
  for (size_t i = 0; i < firsts.size(); ++i) ASSERT_EQ(firsts[i], static_cast<int>(i % 256)) << i;
  EXPECT_EQ(capture.DroppedBlocks(), 0);
  EXPECT_TRUE(host.Boxes().empty());
}

// The device's thread only copies: a sink that stalls neither holds a
// device buffer nor runs on the thread that delivered the block.
TEST_F(CaptureFixture, AStalledSinkKeepsTheDeviceRecording) {
  wave.autoDeliver = false;
  sink.delayMs = 1000;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  const int delivered = LineInCapture::kSpareBlocks + 10;
  for (int i = 0; i < delivered; ++i) {
    ASSERT_TRUE(wave.DeliverOne()) << i;
    ASSERT_EQ(wave.Queued(), 5) << "queued again at once";
  }
  ASSERT_TRUE(PollFor([&] { return sink.blocks >= 1; }));
  EXPECT_NE(sink.thread.load(), std::this_thread::get_id());
  // The sink holds one block, the spares the rest, and what came beyond is
  // dropped and counted.
  EXPECT_GE(capture.DroppedBlocks(), delivered - LineInCapture::kSpareBlocks - 1);
  EXPECT_LE(capture.DroppedBlocks(), delivered - LineInCapture::kSpareBlocks);
  sink.delayMs = 0;
  capture.Shutdown();
  int blocks = sink.blocks;
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(sink.blocks, blocks) << "nothing reaches the sink after Shutdown";
  EXPECT_LE(blocks, LineInCapture::kSpareBlocks);
}

TEST_F(CaptureFixture, HalfStartedCaptureIsReleasedByShutdown) {
  struct Case {
    int alloc, prepare, add, buffers;
  } cases[] = {
      {3, 0, 0, 2},  // the third block cannot be allocated
      {0, 4, 0, 4},
      {0, 0, 5, 5},
  };
  for (const auto& c : cases) {
    EventLog caseLog;
    RecordingSink caseSink;
    FakeWaveIn caseWave{caseLog};
    caseWave.allocFailsAt = c.alloc;
    caseWave.prepareFailsAt = c.prepare;
    caseWave.addFailsAt = c.add;
    LineInCapture halfStarted(caseWave, caseSink);
    EXPECT_FALSE(halfStarted.Start(44100, 2, 16));
    EXPECT_TRUE(halfStarted.IsOpen());
    EXPECT_EQ(halfStarted.BufferCount(), c.buffers);
    halfStarted.Shutdown();
    EXPECT_FALSE(halfStarted.IsOpen());
    EXPECT_EQ(halfStarted.BufferCount(), 0);
    EXPECT_EQ(caseWave.liveBlocks, 0);
    EXPECT_TRUE(caseWave.closed);
    auto events = caseLog.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "waveInUnprepareHeader"), c.buffers);
    EXPECT_EQ(caseWave.unprepareWithoutDevice, 0);
  }
}

TEST_F(CaptureFixture, ShutdownAfterAFailedOpenReturnsAtOnce) {
  wave.openFails = true;
  EXPECT_FALSE(capture.Start(44100, 2, 16));
  EXPECT_FALSE(capture.IsOpen());
  capture.Shutdown();
  EXPECT_EQ(log.Events(), std::vector<std::string>{"waveInOpen 1 2 44100 176400 4 16"});
  EXPECT_EQ(capture.StopFlag(), 0);
}

TEST_F(CaptureFixture, ShutdownRetriesUntilTheDeviceCloses) {
  wave.closeFailures = 2;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  EXPECT_FALSE(capture.CloseDevice());
  EXPECT_TRUE(capture.IsOpen());
  EXPECT_EQ(capture.BufferCount(), 5);
  EXPECT_EQ(capture.StopFlag(), 1);
  capture.Shutdown();
  auto events = log.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "waveInClose"), 3);
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(wave.liveBlocks, 0);
  EXPECT_EQ(capture.StopFlag(), 0);
}

TEST_F(CaptureFixture, ABufferNotQueuedAgainEndsTheCaptureWithStreamData) {
  wave.requeueFailsAfter = 3;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(PollFor([&] { return wave.closed.load(); }));
  ASSERT_TRUE(PollFor([&] { return !host.Boxes().empty(); }));
  auto boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "StreamData");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kBoxOk | kBoxIconStop);
  EXPECT_TRUE(PollFor([&] { return sink.blocks == 4; }));  // three queued again, the fourth not
  EXPECT_EQ(wave.liveBlocks, 0);

  log.Clear();
  capture.Shutdown();
  EXPECT_TRUE(log.Events().empty());
  EXPECT_EQ(capture.StopFlag(), 0);
}

// The "StreamData" box waits for the user on the failure's thread; a box
// here stays up until the test lets it go.
class WaitingBoxHost : public RecordingHost {
 public:
  std::atomic<bool> release{false};
  std::atomic<bool> refuseThreads{false};
  std::atomic<int> closed{0};  // boxes that returned: the host may go
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    RecordingHost::ShowMessage(text, caption, style);
    while (!release) std::this_thread::sleep_for(1ms);
    ++closed;
    return kBoxAnswerOk;
  }
  bool RunDetached(std::function<void()> work) override {
    return !refuseThreads && Host::RunDetached(std::move(work));
  }
};

TEST(LineInCaptureFailure, TheNextStartDoesNotWaitForTheBox) {
  EventLog log;
  RecordingSink sink;
  FakeWaveIn wave{log};
  WaitingBoxHost host;
  LineInCapture capture(wave, sink);
  wave.requeueFailsAfter = 2;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(PollFor([&] { return !host.Boxes().empty(); }));
  EXPECT_TRUE(wave.closed);

  wave.requeueFailsAfter = -1;
  auto restarted = std::async(std::launch::async, [&] { return capture.Start(44100, 2, 16); });
  bool returned = restarted.wait_for(5s) == std::future_status::ready;
  host.release = true;  // lets a Start that waits for the box finish either way
  EXPECT_TRUE(returned) << "Start waited for the box";
  EXPECT_TRUE(restarted.get());
  EXPECT_TRUE(PollFor([&] { return sink.blocks >= 10; }));
  capture.Shutdown();
  EXPECT_EQ(wave.liveBlocks, 0);
  EXPECT_TRUE(PollFor([&] { return host.closed == 1; }));
}

TEST(LineInCaptureFailure, WithoutAThreadBlocksAreDroppedUntilShutdownCloses) {
  EventLog log;
  RecordingSink sink;
  FakeWaveIn wave{log};
  WaitingBoxHost host;
  host.refuseThreads = true;
  LineInCapture capture(wave, sink);
  wave.requeueFailsAfter = 2;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(PollFor([&] { return capture.StopFlag() == 1; }));
  ASSERT_TRUE(PollFor([&] { return sink.blocks == 3; }));
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(sink.blocks, 3);
  EXPECT_TRUE(capture.IsOpen());
  capture.Shutdown();
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(wave.liveBlocks, 0);
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CaptureFixture, StartOnARunningCaptureClosesItFirst) {
  wave.autoDeliver = false;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(capture.Start(22050, 1, 16));
  auto events = log.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "waveInClose"), 1);
  EXPECT_EQ(wave.liveBlocks, 5);
  capture.Shutdown();
  EXPECT_EQ(wave.liveBlocks, 0);
}

TEST_F(CaptureFixture, OnlyFilledBuffersAreHandedOn) {
  wave.autoDeliver = false;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  log.Clear();
  for (unsigned message : {kWaveInOpened, kWaveInClosed, 0x3C1u})
    LineInCapture::Notify(&wave, message, &capture, 0, 0);
  EXPECT_TRUE(log.Events().empty());
  capture.Shutdown();
}

// Shut-downs that meet a block being handled, at many points in its work:
// the device is only stopped once the handler is out, so nothing is queued
// again after the stop, the shut-down is never mistaken for a failure, and
// nothing reaches the sink once Shutdown has returned.
TEST(LineInCaptureHandOver, ShutdownMeetingABlockInTheHandler) {
  for (int round = 0; round < 40; ++round) {
    EventLog log;
    RecordingSink sink;
    FakeWaveIn wave{log};
    RecordingHost host;
    LineInCapture capture(wave, sink);
    sink.delayMs = round % 3;
    ASSERT_TRUE(capture.Start(44100, 2, 16));
    std::this_thread::sleep_for(std::chrono::microseconds(250 * round));
    capture.Shutdown();
    int blocksAtShutdown = sink.blocks;
    std::this_thread::sleep_for(2ms);
    EXPECT_EQ(sink.blocks, blocksAtShutdown);
    EXPECT_EQ(wave.addsAfterStop, 0);
    EXPECT_EQ(sink.broken, 0);
    EXPECT_TRUE(host.Boxes().empty()) << round;
    EXPECT_EQ(wave.liveBlocks, 0);
  }
}

// A player that unloads the plug-in without a last Stop: the device must
// not go on recording into the freed capture.
TEST(LineInCaptureLifetime, DestroyingAnOpenCaptureClosesTheDevice) {
  EventLog log;
  RecordingSink sink;
  FakeWaveIn wave{log};
  RecordingHost host;
  {
    LineInCapture capture(wave, sink);
    ASSERT_TRUE(capture.Start(44100, 2, 16));
    ASSERT_TRUE(PollFor([&] { return sink.blocks >= 3; }));
  }
  EXPECT_TRUE(wave.closed);
  EXPECT_EQ(wave.liveBlocks, 0);
  int blocks = sink.blocks;
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(sink.blocks, blocks);
}

}  // namespace

// A privacy switch that shuts a desktop program out of the line input leaves
// it exact zeros: said once when they last ten seconds of sound while the
// card plays. 'z' a block of zeros while it plays, 'm' zeros while muted,
// 's' a block with sound in it; blocks of one second here.
TEST(SilentLine, ZerosWhileTheCardPlaysForTenSecondsAreSaidOnce) {
  struct Case {
    const char* blocks;
    int saidAt;  // index of the block that completes the stretch; -1 none
  } cases[] = {
      {"zzzzzzzzzzzzzz", 9},
      {"zzzzzzzzzszzzzzzzz", -1},
      {"mmmmmmmmmmmmmmmzzzzzzzzzz", 24},
      {"zzzzzmzzzzzzzzzz", 15},
      {"ssszzzzzzzzzz", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    SilentLine line;
    line.Reset(16);
    int said = -1, times = 0;
    for (int i = 0; c.blocks[i]; ++i) {
      char block[16] = {};
      if (c.blocks[i] == 's') block[15] = 1;
      if (line.Feed(block, 16, c.blocks[i] != 'm')) said = i, ++times;
    }
    EXPECT_EQ(said, c.saidAt);
    EXPECT_LE(times, 1);
  }
}

namespace {
struct TroubleSink : RecordingSink {
  std::atomic<int> silent{0};
  bool OnTrouble(CaptureTrouble trouble) override {
    if (trouble == CaptureTrouble::Silent) ++silent;
    return true;
  }
};
}  // namespace

TEST_F(CaptureFixture, ASilentLineIsSaidNamingThePrivacySwitch) {
  wave.silent = true;
  capture.ExpectSound(true);
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(PollFor([&] { return !host.Boxes().empty(); }));
  capture.Shutdown();
  auto boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, SilentLineText());
  EXPECT_NE(boxes[0].text.find("Settings > Privacy > Microphone"), std::string::npos);
  EXPECT_GE(sink.blocks, 44100 * 4 * 10 / 8192);
}

TEST(LineInCaptureSilence, ZerosFromAMutedCardAreNoFault) {
  EventLog log;
  TroubleSink sink;
  FakeWaveIn wave{log};
  RecordingHost host;
  LineInCapture capture(wave, sink);
  wave.silent = true;
  wave.deliverLimit = 300;  // 14 s of sound
  capture.ExpectSound(false);
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(PollFor([&] { return sink.blocks + capture.DroppedBlocks() == 300; }));
  capture.Shutdown();  // the consumer has judged every block
  EXPECT_EQ(sink.silent, 0);
  EXPECT_TRUE(host.Boxes().empty());
}

// Counts what reaches it; a block after the test marked it left is one too many.
class CountingSink : public CaptureSink {
 public:
  std::atomic<int> blocks{0}, afterLeave{0}, troubles{0};
  std::atomic<uint32_t> lastBytes{0};
  std::atomic<bool> left{false};
  bool saysTrouble = false;
  void OnBlock(const char*, uint32_t bytes) override {
    if (left) ++afterLeave;
    lastBytes = bytes;
    ++blocks;
  }
  bool OnTrouble(CaptureTrouble) override {
    ++troubles;
    return saysTrouble;
  }
};

int Opens(EventLog& log) {
  auto events = log.Events();
  return static_cast<int>(std::count(events.begin(), events.end(), "waveInOpen 1 2 44100 176400 4 16"));
}

TEST(LineInCapturePlayed, SmallerBlocksInMoreBuffersHoldTheSameTime) {
  EventLog log;
  CountingSink sink;
  FakeWaveIn wave{log};
  wave.deliverLimit = 100;
  LineInCapture capture(wave, sink, LineInCapture::kPlayedBlockSize);
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  EXPECT_EQ(capture.BufferCount(), 23);
  ASSERT_TRUE(PollFor([&] { return sink.blocks == 100; })) << "more blocks than the spares of the default size";
  EXPECT_EQ(sink.lastBytes, LineInCapture::kPlayedBlockSize);
  EXPECT_EQ(capture.DroppedBlocks(), 0);
  capture.Shutdown();
  EXPECT_EQ(wave.liveBlocks, 0);
}

TEST(SharedLineIn, OneDeviceForEverySinkJoinedUntilTheLastLeaves) {
  EventLog log;
  FakeWaveIn wave{log};
  RecordingHost host;
  SharedLineIn line(wave, LineInCapture::kPlayedBlockSize);
  CountingSink recorder, playback;
  ASSERT_TRUE(line.Join(playback));
  ASSERT_TRUE(PollFor([&] { return playback.blocks > 3; }));
  ASSERT_TRUE(line.Join(recorder));
  ASSERT_TRUE(line.Join(recorder)) << "joined already";
  ASSERT_TRUE(PollFor([&] { return recorder.blocks > 3; }));
  EXPECT_EQ(Opens(log), 1);
  EXPECT_EQ(recorder.lastBytes, LineInCapture::kPlayedBlockSize);

  line.Leave(playback);
  playback.left = true;
  int before = recorder.blocks;
  ASSERT_TRUE(PollFor([&] { return recorder.blocks > before + 3; }));
  EXPECT_EQ(playback.afterLeave, 0);
  EXPECT_FALSE(wave.closed) << "the recorder still records";
  EXPECT_FALSE(line.Joined(playback));

  line.Leave(recorder);
  EXPECT_TRUE(wave.closed);
  EXPECT_EQ(wave.liveBlocks, 0);
  line.Leave(recorder);
  EXPECT_EQ(Opens(log), 1);
}

TEST(SharedLineIn, ASinkJoiningAfterAFailureOpensTheLineAgainForAll) {
  EventLog log;
  FakeWaveIn wave{log};
  RecordingHost host;
  SharedLineIn line(wave, LineInCapture::kPlayedBlockSize);
  CountingSink playback, recorder;
  playback.saysTrouble = true;
  wave.requeueFailsAfter = 2;
  ASSERT_TRUE(line.Join(playback));
  ASSERT_TRUE(PollFor([&] { return wave.closed && playback.troubles == 1; }));
  EXPECT_TRUE(host.Boxes().empty()) << "the sink said it";

  wave.requeueFailsAfter = -1;
  int before = playback.blocks;
  ASSERT_TRUE(line.Join(recorder));
  ASSERT_TRUE(PollFor([&] { return recorder.blocks > 3 && playback.blocks > before + 3; }));
  EXPECT_EQ(Opens(log), 2);
  line.Leave(recorder);
  line.Leave(playback);
  EXPECT_EQ(wave.liveBlocks, 0);

  wave.openFails = true;
  EXPECT_FALSE(line.Join(recorder));
  EXPECT_FALSE(line.Joined(recorder));
}

namespace {

// A device whose opening lasts until a second sink has begun to join (or a
// bound has passed): the two joins then meet at the opening.
class SlowOpeningWaveIn : public FakeWaveIn {
 public:
  using FakeWaveIn::FakeWaveIn;
  std::atomic<bool> opening{false};
  std::atomic<bool> secondJoining{false};
  bool Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback callback, void* instance) override {
    opening = true;
    PollFor([&] { return secondJoining.load(); }, 2000ms);
    std::this_thread::sleep_for(20ms);  // the second join reaches its check meanwhile
    return FakeWaveIn::Open(device, format, callback, instance);
  }
};

// The playback's thread and a recording's key join the one capture at once.
TEST(SharedLineInTest, TwoSinksJoiningAtOnceOpenTheDeviceOnce) {
  EventLog log;
  SlowOpeningWaveIn wave{log};
  SharedLineIn line(wave, 8192);
  RecordingSink playback, recording;
  auto first = std::async(std::launch::async, [&] { return line.Join(playback); });
  ASSERT_TRUE(PollFor([&] { return wave.opening.load(); }));
  wave.secondJoining = true;
  EXPECT_TRUE(line.Join(recording));
  EXPECT_TRUE(first.get());
  auto events = log.Events();
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::string& e) { return e.rfind("waveInOpen", 0) == 0; }),
            1);
  EXPECT_TRUE(line.Joined(playback));
  EXPECT_TRUE(line.Joined(recording));
  line.Leave(playback);
  line.Leave(recording);
}

}  // namespace
