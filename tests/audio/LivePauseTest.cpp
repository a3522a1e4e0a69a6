#include "audio/LivePause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "PollFor.h"
#include "ScratchFakes.h"
#include "audio/ScratchWriter.h"
#include "common/CodePage.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kTick = kRate / 10;  // the fake clock's step: 100 ms of sound

// The station's programme as a clock: every frame's samples hold the
// programme's time in tenths of a second, so what is read says which
// moment of the programme is heard.
class Station {
 public:
  explicit Station(LivePause& pause) : pause_(pause) {}
  // ms of the programme go out; the listener's playback takes the same.
  void Run(int ms, std::vector<int>* heard = nullptr) {
    for (int t = 0; t < ms / 100; ++t) {
      std::vector<int16_t> block(kTick * 2, static_cast<int16_t>(tenths_++));
      pause_.Write(block.data(), kTick);
      std::vector<int16_t> out(kTick * 2, -1);
      size_t n = pause_.Read(out.data(), kTick);
      if (heard && n == kTick) heard->push_back(out[0]);
    }
  }
  // Tenths of the programme now on the air.
  int Now() const { return tenths_; }

 private:
  LivePause& pause_;
  int tenths_ = 0;
};

struct PauseFixture : ::testing::Test {
  PauseFixture() { pause.Begin(1, kRate, 2, std::make_unique<ScratchInMemory>()); }
  LivePause pause;
  Station station{pause};
};

TEST_F(PauseFixture, PausedFiveSecondsTheProgrammeComesFiveSecondsLateAndLiveCatchesUp) {
  std::vector<int> heard;
  station.Run(2000, &heard);
  EXPECT_EQ(heard.back(), station.Now() - 1);
  EXPECT_EQ(pause.BehindMs(), 0);

  ASSERT_TRUE(pause.Pause());
  heard.clear();
  station.Run(5000, &heard);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(pause.BehindMs(), 5000);

  pause.Play();
  heard.clear();
  station.Run(3000, &heard);
  ASSERT_EQ(heard.size(), 30u);
  EXPECT_EQ(heard.front(), 20);  // on from where it paused
  EXPECT_EQ(heard.back(), station.Now() - 1 - 50);
  EXPECT_EQ(pause.BehindMs(), 5000);

  pause.Live();
  EXPECT_EQ(pause.BehindMs(), 0);
  heard.clear();
  station.Run(1000, &heard);
  EXPECT_EQ(heard.back(), station.Now() - 1);
}

TEST_F(PauseFixture, BackStepsWithinTheBufferAndStopsAtItsStart) {
  station.Run(15000);
  ASSERT_TRUE(pause.Back());
  EXPECT_EQ(pause.BehindMs(), 10000);
  ASSERT_TRUE(pause.Back());  // 20 s back from live, with 15 s kept: the start
  EXPECT_EQ(pause.BehindMs(), 15000);
  std::vector<int> heard;
  station.Run(100, &heard);
  EXPECT_EQ(heard.front(), 0);
  EXPECT_FALSE(pause.Paused());

  // Back while paused stays paused.
  ASSERT_TRUE(pause.Pause());
  station.Run(1000);
  ASSERT_TRUE(pause.Back(500));
  EXPECT_TRUE(pause.Paused());
}

// Paused for longer than the buffer holds (a minute): the oldest is lost,
// and play goes on from the oldest kept.
TEST_F(PauseFixture, PausedPastTheBufferResumesAtTheOldestKept) {
  ASSERT_TRUE(pause.Pause());
  station.Run(90000);
  const int64_t kept = pause.BehindMs();
  EXPECT_GE(kept, 60000);
  EXPECT_LT(kept, 70000);  // the ring is whole MiB: a little over the minute
  pause.Play();
  std::vector<int> heard;
  station.Run(100, &heard);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard.front(), station.Now() - 1 - static_cast<int>(kept / 100));
}

// A disk that fills up while paused: said once, and the sound goes on live;
// pause is refused from then on.
TEST(LivePause, AFullDiskIsSaidAndTheSoundGoesOnLive) {
  auto file = std::make_unique<ScratchInMemory>();
  file->roomBytes = 8 * Timeshift::kWindowBytes;
  LivePause pause;
  pause.Begin(1, kRate, 2, std::move(file));
  Station station(pause);
  ASSERT_TRUE(pause.Pause());
  station.Run(5000);
  EXPECT_TRUE(pause.TakeDiskFailure());
  EXPECT_FALSE(pause.TakeDiskFailure());
  EXPECT_FALSE(pause.Paused());
  EXPECT_FALSE(pause.Pause());
  EXPECT_FALSE(pause.Back());
  std::vector<int> heard;
  station.Run(1000, &heard);
  ASSERT_EQ(heard.size(), 10u);
  EXPECT_EQ(heard.back(), station.Now() - 1);
}

// A disk that stops taking writes: the station's writer (the playback's
// thread) never waits for it; paused within the queue's few seconds the
// sound comes back from memory as it went, and held up longer the pause
// goes off, said once, and the sound goes on live.
TEST(LivePause, ASlowDiskNeverHoldsUpTheSoundAndPastItsQueueThePauseGoesOff) {
  auto file = std::make_unique<ScratchInMemory>();
  ScratchInMemory& disk = *file;
  LivePause pause;
  pause.Begin(1, kRate, 2, std::make_unique<ScratchWriter>(std::move(file), LivePause::kMostQueuedBytes));
  Station station(pause);
  disk.hold = true;
  ASSERT_TRUE(pause.Pause());
  // Runs the station on another thread: false when it waited for the disk.
  auto runs = [&](std::function<void()> run) {
    auto done = std::async(std::launch::async, run);
    bool returned = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) disk.hold = false;
    return returned;
  };
  ASSERT_TRUE(runs([&] { station.Run(1000); })) << "the sound waited for the disk";
  ASSERT_TRUE(PollFor([&] { return disk.held > 0; }));
  std::vector<int> heard;
  ASSERT_TRUE(runs([&] {
    station.Run(2000);
    pause.Play();
    station.Run(1000, &heard);
  })) << "the sound waited for the disk";
  ASSERT_EQ(heard.size(), 10u);
  EXPECT_EQ(heard.front(), 0) << "from where it paused, out of the queue";
  EXPECT_FALSE(pause.TakeDiskFailure());

  bool returned = runs([&] { station.Run(10000); });
  disk.hold = false;
  ASSERT_TRUE(returned) << "the sound waited for the disk";
  EXPECT_TRUE(pause.TakeDiskFailure());
  EXPECT_FALSE(pause.TakeDiskFailure());
  EXPECT_FALSE(pause.Pause());
  heard.clear();
  station.Run(500, &heard);
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard.back(), station.Now() - 1) << "live";
  pause.End();
}

TEST(LivePause, BeforeBeginNothingIsHeldNorRead) {
  LivePause pause;
  EXPECT_FALSE(pause.Pause());
  int16_t out[4] = {};
  EXPECT_EQ(pause.Read(out, 2), 0u);
  EXPECT_FALSE(pause.TakeDiskFailure());
}

// Which minus sign the hint line gets is the code page's: 1252 has no U+2212.
// In the playback's path: at live the block plays as it came, paused it
// is silence, and on play the programme goes on from where it paused.
TEST(LivePauseStage, AtLiveTheBlockPassesPausedItIsSilenceThenItGoesOnFromThere) {
  LivePause pause;
  LivePauseStage stage(pause);
  auto block = [](int16_t moment) { return std::vector<int16_t>(kTick * 2, moment); };
  std::vector<int16_t> played = block(1);
  stage.Process(played.data(), kTick, kRate);
  ASSERT_TRUE(pause.Running()) << "the ring is made at the first block";
  EXPECT_EQ(played, block(1));
  ASSERT_TRUE(pause.Pause());
  played = block(2);
  stage.Process(played.data(), kTick, kRate);
  EXPECT_EQ(played, block(0));
  pause.Play();
  played = block(3);
  stage.Process(played.data(), kTick, kRate);
  EXPECT_EQ(played, block(2)) << "on from where it paused, 100 ms behind live";
  EXPECT_EQ(pause.BehindMs(), 100);
  pause.End();
}

TEST(LivePause, BehindLiveText) {
  struct Case {
    int64_t ms;
    const char* text;
  } cases[] = {{0, "-0:00"}, {42999, "-0:42"}, {600000, "-10:00"}, {3729000, "-1:02:09"}};
  for (const Case& c : cases) EXPECT_EQ(BehindLiveText(c.ms), c.text) << c.ms;

  std::unique_ptr<CodePage> utf8 = NumberedCodePage(65001);
  ASSERT_TRUE(utf8);
  CodePage* before = SetCodePage(utf8.get());
  EXPECT_EQ(BehindLiveText(42000), "\xE2\x88\x92" "0:42");
  SetCodePage(before);
}

}  // namespace
