#include "audio/Playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char> Bytes(char first, uint32_t n) {
  std::vector<char> b(n);
  for (uint32_t i = 0; i < n; ++i) b[i] = static_cast<char>(first + i);
  return b;
}

TEST(PlaybackQueue, FillsToItsStartLevelThenPlaysInOrder) {
  PlaybackQueue queue(8, 32);
  char out[32] = {};
  queue.Push(Bytes(0, 4).data(), 4);
  EXPECT_EQ(queue.Pull(out, 32, true), 0u) << "still filling";
  EXPECT_EQ(queue.Underruns(), 0) << "filling is no gap";
  queue.Push(Bytes(4, 4).data(), 4);
  ASSERT_EQ(queue.Pull(out, 6, false), 6u);
  EXPECT_EQ(std::vector<char>(out, out + 6), Bytes(0, 6));
  ASSERT_EQ(queue.Pull(out, 32, false), 2u);
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(queue.Pull(out, 32, false), 0u);
  EXPECT_EQ(queue.Underruns(), 0) << "the output still had sound to play";
}

TEST(PlaybackQueue, AnOutputThatRunsDryCountsOneUnderrunAndWaitsForTheStartLevel) {
  PlaybackQueue queue(8, 32);
  char out[32] = {};
  queue.Push(Bytes(0, 8).data(), 8);
  ASSERT_EQ(queue.Pull(out, 32, false), 8u);
  EXPECT_EQ(queue.Pull(out, 32, true), 0u);
  EXPECT_EQ(queue.Pull(out, 32, true), 0u);
  EXPECT_EQ(queue.Underruns(), 1) << "one gap, however often the output asks during it";
  queue.Push(Bytes(8, 4).data(), 4);
  EXPECT_EQ(queue.Pull(out, 32, true), 0u) << "filling again";
  queue.Push(Bytes(12, 4).data(), 4);
  ASSERT_EQ(queue.Pull(out, 32, true), 8u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(queue.Underruns(), 1);
}

// A stalled output must not leave the speakers behind the line for good.
TEST(PlaybackQueue, PastItsLagTheOldestSoundGoesBackToTheStartLevel) {
  PlaybackQueue queue(8, 32);
  for (char first = 0; first < 40; first += 4) queue.Push(Bytes(first, 4).data(), 4);
  EXPECT_LE(queue.QueuedBytes(), 32u);
  char out[32] = {};
  uint32_t got = queue.Pull(out, 32, false);
  ASSERT_GT(got, 0u);
  EXPECT_EQ(out[got - 1], 39) << "the newest sound stays";
  EXPECT_EQ(queue.DroppedBytes() + got, 40u);
  // A push that overflows drops to the start level, not to just under the limit.
  PlaybackQueue full(8, 32);
  full.Push(Bytes(0, 32).data(), 32);
  full.Push(Bytes(32, 4).data(), 4);
  EXPECT_EQ(full.QueuedBytes(), 8u);
  ASSERT_EQ(full.Pull(out, 32, false), 8u);
  EXPECT_EQ(std::vector<char>(out, out + 8), Bytes(28, 8));
  // A block larger than the whole queue keeps its newest part.
  PlaybackQueue small(4, 8);
  small.Push(Bytes(0, 20).data(), 20);
  ASSERT_EQ(small.Pull(out, 32, false), 8u);
  EXPECT_EQ(std::vector<char>(out, out + 8), Bytes(12, 8));
}

class Marking : public SoundStage {
 public:
  Marking(std::string& log, char mark) : log_(log), mark_(mark) {}
  void Process(int16_t* samples, size_t frames, uint32_t) override {
    log_ += mark_;
    if (frames) samples[0] = static_cast<int16_t>(samples[0] * 10 + (mark_ - 'a'));
  }

 private:
  std::string& log_;
  char mark_;
};

TEST(StageChain, RunsTheStagesInOrderAndNoLeftOutStageAfterSet) {
  std::string log;
  Marking a(log, 'a'), b(log, 'b'), c(log, 'c');
  StageChain chain;
  int16_t samples[2] = {1, 1};
  chain.Run(samples, 1, 44100);
  EXPECT_EQ(log, "") << "no stages: the sound passes unchanged";
  chain.Set({&a, nullptr, &b});
  chain.Run(samples, 1, 44100);
  EXPECT_EQ(log, "ab");
  EXPECT_EQ(samples[0], 101) << "each stage works on what the one before left";
  chain.Set({&c});
  chain.Run(samples, 1, 44100);
  EXPECT_EQ(log, "abc");
  std::vector<SoundStage*> many(StageChain::kMostStages + 2, &a);
  log.clear();
  chain.Set(many);
  chain.Run(samples, 1, 44100);
  EXPECT_EQ(log.size(), StageChain::kMostStages);
}

TEST(Monitor, TheSettingsValues) {
  struct Case {
    const char* value;
    MonitorSetting setting;
    const char* text;
  } cases[] = {
      {"auto", MonitorSetting::Auto, "auto"}, {"1", MonitorSetting::On, "1"},   {"0", MonitorSetting::Off, "0"},
      {"", MonitorSetting::Auto, "auto"},     {"yes", MonitorSetting::Auto, "auto"}, {"2", MonitorSetting::Auto, "auto"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseMonitor(c.value), c.setting) << c.value;
    EXPECT_STREQ(MonitorText(ParseMonitor(c.value)), c.text) << c.value;
  }
}

TEST(Monitor, NeverPlaysWhatWindowsPlaysNorIntoItsOwnCapture) {
  using S = MonitorSetting;
  using L = LineListened;
  struct Case {
    S setting;
    L listened;
    bool hearsOutput, play;
    const char* hint;
  } cases[] = {
      {S::Auto, L::Unknown, false, true, "Etheron plays the sound of the line input."},
      {S::Auto, L::No, false, true, "Etheron plays the sound of the line input."},
      {S::On, L::Unknown, false, true, "Etheron plays the sound of the line input."},
      {S::Off, L::No, false, false, "Etheron does not play the sound (Monitor=0)."},
      {S::Auto, L::Yes, false, false,
       "Windows plays the line input (\"Listen to this device\"): Etheron does not play it again."},
      {S::On, L::Yes, false, false,
       "Windows plays the line input (\"Listen to this device\"): Etheron does not play it again."},
      {S::On, L::No, true, false,
       "Not playing the sound: the line input records the speakers, it would play itself again."},
      {S::Auto, L::Unknown, true, false,
       "Not playing the sound: the line input records the speakers, it would play itself again."},
  };
  for (const auto& c : cases) {
    MonitorChoice choice = ChooseMonitor(c.setting, c.listened, c.hearsOutput);
    EXPECT_EQ(choice.play, c.play) << MonitorText(c.setting) << " " << static_cast<int>(c.listened);
    EXPECT_EQ(choice.hint, c.hint);
  }
}

// The stream serves the sliders only while it plays to a device: every
// way of not playing hands them back to the mixer.
TEST(Monitor, TheStreamServesTheSlidersOnlyWhilePlayingToADevice) {
  using S = MonitorSetting;
  using L = LineListened;
  for (S setting : {S::Auto, S::On, S::Off})
    for (L listened : {L::Unknown, L::No, L::Yes})
      for (bool device : {true, false}) {
        bool expected = device && setting != S::Off && listened != L::Yes;
        EXPECT_EQ(StreamServesSliders(setting, listened, false, device), expected)
            << MonitorText(setting) << " listened " << static_cast<int>(listened) << " device " << device;
      }
  EXPECT_FALSE(StreamServesSliders(S::On, L::No, true, true)) << "the capture hears the output";
}

TEST(Monitor, EachChangeOfWhoServesIsTakenOnceAndNoneBeforeIt) {
  SliderServing serving;
  EXPECT_EQ(serving.TakeChange(), std::nullopt) << "the mixer starts served by the stream";
  serving.Set(true);
  EXPECT_EQ(serving.TakeChange(), std::nullopt);
  serving.Set(false);
  EXPECT_EQ(serving.TakeChange(), std::optional<bool>(false));
  EXPECT_EQ(serving.TakeChange(), std::nullopt);
  serving.Set(true);
  serving.Set(false);
  EXPECT_EQ(serving.TakeChange(), std::nullopt) << "back where it was before anyone looked";
  serving.Set(true);
  EXPECT_EQ(serving.TakeChange(), std::optional<bool>(true));
}

}  // namespace
