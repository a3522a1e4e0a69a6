#include "plugin/LineInCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "PluginFakes.h"

namespace {

using namespace std::chrono_literals;

template <typename F>
bool WaitFor(F condition, std::chrono::milliseconds limit = 5000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

struct CaptureFixture : ::testing::Test {
  EventLog log;
  RecordingEntries entries{log};
  FakeWaveIn wave{log};
  RecordingHost host;
  LineInCapture capture{wave, entries};

  std::vector<std::string> StreamCalls() {
    std::vector<std::string> out;
    for (auto& e : log.Events())
      if (e.rfind("wave", 0) != 0) out.push_back(e);
    return out;
  }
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

TEST_F(CaptureFixture, EachBlockGoesToVisualisationDspAndOutputInPlace) {
  entries.dspDelayMs = 0;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(WaitFor([&] { return entries.writes >= 20; }));
  capture.Shutdown();
  EXPECT_FALSE(capture.IsOpen());
  EXPECT_EQ(capture.BufferCount(), 0);
  EXPECT_EQ(wave.liveBlocks, 0);
  EXPECT_EQ(capture.StopFlag(), 0);

  auto calls = StreamCalls();
  ASSERT_EQ(calls.size() % 4, 0u);
  for (size_t i = 0; i < calls.size(); i += 4) {
    ASSERT_EQ(calls[i], "SA 2 16") << i;
    ASSERT_EQ(calls[i + 1], "VSA 2 16");
    ASSERT_EQ(calls[i + 2], "DSP 2048 16 2 44100");
    ASSERT_EQ(calls[i + 3], "Write 8192");
  }
  // The same memory is analysed, processed and written.
  EXPECT_EQ(entries.lastSA.load(), entries.lastWrite.load());
  EXPECT_EQ(entries.lastVSA.load(), entries.lastWrite.load());
  EXPECT_EQ(static_cast<void*>(entries.lastDsp.load()), entries.lastWrite.load());
  EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CaptureFixture, OutputGetsWhatTheDspReturnsInWritesOfAtMost8192Bytes) {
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
  wave.autoDeliver = false;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  for (const auto& c : cases) {
    log.Clear();
    entries.dspResult = c.dspFrames;
    ASSERT_TRUE(wave.DeliverOne());
    std::vector<std::string> writes;
    for (auto& e : log.Events())
      if (e.rfind("Write", 0) == 0) writes.push_back(e);
    EXPECT_EQ(writes, c.writes) << c.dspFrames;
    EXPECT_EQ(wave.Queued(), 5) << "queued again";
  }
  capture.Shutdown();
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
    RecordingEntries caseEntries{caseLog};
    FakeWaveIn caseWave{caseLog};
    caseWave.allocFailsAt = c.alloc;
    caseWave.prepareFailsAt = c.prepare;
    caseWave.addFailsAt = c.add;
    LineInCapture halfStarted(caseWave, caseEntries);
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
  ASSERT_TRUE(WaitFor([&] { return wave.closed.load(); }));
  ASSERT_TRUE(WaitFor([&] { return !host.Boxes().empty(); }));
  auto boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "StreamData");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].style, kBoxOk | kBoxIconStop);
  EXPECT_EQ(entries.writes, 4);  // three queued again, the fourth not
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
  RecordingEntries entries{log};
  FakeWaveIn wave{log};
  WaitingBoxHost host;
  LineInCapture capture(wave, entries);
  wave.requeueFailsAfter = 2;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(WaitFor([&] { return !host.Boxes().empty(); }));
  EXPECT_TRUE(wave.closed);

  wave.requeueFailsAfter = -1;
  auto restarted = std::async(std::launch::async, [&] { return capture.Start(44100, 2, 16); });
  bool returned = restarted.wait_for(5s) == std::future_status::ready;
  host.release = true;  // lets a Start that waits for the box finish either way
  EXPECT_TRUE(returned) << "Start waited for the box";
  EXPECT_TRUE(restarted.get());
  EXPECT_TRUE(WaitFor([&] { return entries.writes >= 10; }));
  capture.Shutdown();
  EXPECT_EQ(wave.liveBlocks, 0);
  EXPECT_TRUE(WaitFor([&] { return host.closed == 1; }));
}

TEST(LineInCaptureFailure, WithoutAThreadBlocksAreDroppedUntilShutdownCloses) {
  EventLog log;
  RecordingEntries entries{log};
  FakeWaveIn wave{log};
  WaitingBoxHost host;
  host.refuseThreads = true;
  LineInCapture capture(wave, entries);
  wave.requeueFailsAfter = 2;
  ASSERT_TRUE(capture.Start(44100, 2, 16));
  ASSERT_TRUE(WaitFor([&] { return capture.StopFlag() == 1; }));
  int writes = entries.writes;
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(entries.writes, writes);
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
// the device is only stopped once the handler is out, so nothing reaches the
// output after the close, nothing is queued again after the stop, and the
// shut-down is never mistaken for a failure.
TEST(LineInCaptureHandOver, ShutdownMeetingABlockInTheHandler) {
  for (int round = 0; round < 40; ++round) {
    EventLog log;
    RecordingEntries entries{log};
    entries.logStream = false;
    FakeWaveIn wave{log};
    RecordingHost host;
    LineInCapture capture(wave, entries);
    entries.dspDelayMs = round % 3;
    entries.forbidden = &wave.closed;
    ASSERT_TRUE(capture.Start(44100, 2, 16));
    std::this_thread::sleep_for(std::chrono::microseconds(250 * round));
    capture.Shutdown();
    int writesAtClose = entries.writes;
    std::this_thread::sleep_for(2ms);
    EXPECT_EQ(entries.writes, writesAtClose);
    EXPECT_EQ(entries.writesWhileForbidden, 0);
    EXPECT_EQ(wave.addsAfterStop, 0);
    EXPECT_EQ(entries.oversizedWrites, 0);
    EXPECT_TRUE(host.Boxes().empty()) << round;
    EXPECT_EQ(wave.liveBlocks, 0);
  }
}

}  // namespace

// A player that unloads the plug-in without a last Stop: the device must
// not go on recording into the freed capture.
TEST(LineInCaptureLifetime, DestroyingAnOpenCaptureClosesTheDevice) {
  EventLog log;
  RecordingEntries entries{log};
  FakeWaveIn wave{log};
  RecordingHost host;
  {
    LineInCapture capture(wave, entries);
    ASSERT_TRUE(capture.Start(44100, 2, 16));
    ASSERT_TRUE(WaitFor([&] { return entries.writes >= 3; }));
  }
  EXPECT_TRUE(wave.closed);
  EXPECT_EQ(wave.liveBlocks, 0);
  int writes = entries.writes;
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(entries.writes, writes);
}
