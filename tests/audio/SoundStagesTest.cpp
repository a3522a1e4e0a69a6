// The stream's stages on synthetic tones: the shelves' gains, the volume's
// ramps and mute, the reverb's tails, the meter's levels and texts, and the
// order the playback calls them in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/PeakMeter.h"
#include "audio/Reverb.h"
#include "audio/ReverbStage.h"
#include "audio/StreamSound.h"
#include "audio/ToneStage.h"
#include "audio/VolumeStage.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Interleaved stereo: a sine of `amplitude` (full scale 1) on each side.
std::vector<int16_t> Tone(double hz, size_t frames, double left, double right = -1) {
  if (right < 0) right = left;
  std::vector<int16_t> samples(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    double s = std::sin(2 * kPi * hz * f / kRate);
    samples[2 * f] = static_cast<int16_t>(std::lrint(s * left * 32767));
    samples[2 * f + 1] = static_cast<int16_t>(std::lrint(s * right * 32767));
  }
  return samples;
}

// Runs the stage in blocks of 441 frames, as a playback hands them over.
void Pass(SoundStage& stage, std::vector<int16_t>& samples) {
  for (size_t at = 0; at < samples.size(); at += 882)
    stage.Process(samples.data() + at, std::min<size_t>(441, (samples.size() - at) / 2), kRate);
}

// The left side's level over the second half, in dB against a full-scale sine.
double LevelDb(const std::vector<int16_t>& samples) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = samples.size() / 2; i < samples.size(); i += 2, ++n) sum += double(samples[i]) * samples[i];
  return 10 * std::log10(sum / n / (32767.0 * 32767.0 / 2) + 1e-20);
}

double ToneGainDb(float bassDb, float trebleDb, double hz) {
  ToneStage tone;
  tone.SetBassDb(bassDb);
  tone.SetTrebleDb(trebleDb);
  std::vector<int16_t> samples = Tone(hz, kRate / 2, 0.1);
  double before = LevelDb(samples);
  Pass(tone, samples);
  return LevelDb(samples) - before;
}

TEST(ToneStageTest, ShelvesLiftTheirEndAgainstTheOther) {
  const struct {
    const char* name;
    float bass, treble;
    double minLowOverHigh, maxLowOverHigh;  // 100 Hz against 5 kHz, dB
  } cases[] = {
      {"bass at its top", 12, 0, 8, 13},
      {"treble at its top", 0, 12, -13, -8},
      {"bass at its bottom", -12, 0, -13, -8},
      {"treble at its bottom", 0, -12, 8, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double difference = ToneGainDb(c.bass, c.treble, 100) - ToneGainDb(c.bass, c.treble, 5000);
    EXPECT_GE(difference, c.minLowOverHigh);
    EXPECT_LE(difference, c.maxLowOverHigh);
  }
}

TEST(ToneStageTest, TheMiddleIsFlatAndThePositionsMapToTwelveDecibels) {
  for (double hz : {50.0, 100.0, 1000.0, 5000.0, 15000.0}) EXPECT_NEAR(ToneGainDb(0, 0, hz), 0, 0.5) << hz;
  // Flat passes the samples as they came.
  ToneStage tone;
  std::vector<int16_t> samples = Tone(440, 4410, 0.5), original = samples;
  Pass(tone, samples);
  EXPECT_EQ(samples, original);
  EXPECT_FLOAT_EQ(ToneDb(50, 0, 100), 0);
  EXPECT_FLOAT_EQ(ToneDb(100, 0, 100), 12);
  EXPECT_FLOAT_EQ(ToneDb(0, 0, 100), -12);
  EXPECT_FLOAT_EQ(ToneDb(500, 0, 100), 12) << "kept in range";
  EXPECT_FLOAT_EQ(ToneDb(3, 3, 3), 0) << "no extent";
}

TEST(ToneStageTest, ABoostOfAFullScaleToneSaturatesAndNeverWraps) {
  ToneStage tone;
  tone.SetBassDb(12);
  std::vector<int16_t> samples = Tone(60, kRate / 4, 1.0), original = samples;
  Pass(tone, samples);
  int clipped = 0;
  for (size_t i = samples.size() / 2; i < samples.size(); ++i) {
    // A wrapped sample would flip sign where the tone is at its height.
    if (std::abs(original[i]) > 30000) {
      EXPECT_EQ(samples[i] > 0, original[i] > 0) << i;
    }
    clipped += samples[i] == 32767 || samples[i] == -32768;
  }
  EXPECT_GT(clipped, 0);
}

TEST(VolumeStageTest, ChangesRampWithoutAStepAndMuteSilences) {
  VolumeStage volume;
  std::vector<int16_t> dc(2 * kRate / 10, 20000);
  std::vector<int16_t> samples = dc;
  Pass(volume, samples);
  EXPECT_EQ(samples, dc) << "a gain of 1 passes the sound as it came";

  volume.SetGain(0.0f);
  samples = dc;
  Pass(volume, samples);
  int largestStep = 0;
  for (size_t i = 2; i < samples.size(); i += 2) largestStep = std::max(largestStep, samples[i - 2] - samples[i]);
  // The whole swing over 20 ms at 44.1 kHz: about 23 a sample, never a jump.
  EXPECT_LE(largestStep, 30);
  EXPECT_GT(samples[2 * (kRate / 100)], 0) << "still on its way after 10 ms";
  EXPECT_EQ(samples.back(), 0);

  volume.SetGain(0.5f);
  volume.SetMuted(true);
  samples = dc;
  Pass(volume, samples);
  EXPECT_EQ(samples.back(), 0) << "mute wins over the gain";
  volume.SetMuted(false);
  samples = dc;
  Pass(volume, samples);
  EXPECT_EQ(samples.back(), 10000);

  volume.SetGain(4.0f);
  samples = dc;
  Pass(volume, samples);
  EXPECT_EQ(samples.back(), 32767) << "saturates";
}

TEST(VolumeStageTest, TheSliderTapersFromSilenceToTheSoundAsItCame) {
  EXPECT_EQ(VolumeGain(0, 0, 100), 0.0f);
  EXPECT_FLOAT_EQ(VolumeGain(100, 0, 100), 1.0f);
  EXPECT_NEAR(20 * std::log10(VolumeGain(50, 0, 100)), -25, 0.01);
  EXPECT_EQ(VolumeGain(-5, 0, 100), 0.0f);
  EXPECT_FLOAT_EQ(VolumeGain(7, 7, 7), 1.0f) << "no extent";
}

// How long the reverb keeps sounding after a burst of tone stops: the time
// until the left side stays below -60 dBFS, in ms.
double TailMs(int environment, int level) {
  ReverbStage reverb;
  reverb.Set(kReverbPresets[environment], level);
  std::vector<int16_t> samples = Tone(440, kRate / 5, 0.5);
  samples.resize(samples.size() + 2 * 8 * kRate, 0);
  Pass(reverb, samples);
  size_t last = 0;
  for (size_t i = 2 * kRate / 5; i < samples.size(); i += 2)
    if (std::abs(samples[i]) > 33) last = i;
  return last == 0 ? 0 : (last / 2 - kRate / 5) * 1000.0 / kRate;
}

TEST(ReverbStageTest, AnEnvironmentLeavesATailAndOffPassesTheSoundUnchanged) {
  EXPECT_GT(TailMs(7, 100), 300) << "Concert Hall";
  EXPECT_EQ(TailMs(7, 0), 0) << "off";
  ReverbStage off;
  off.Set(kReverbPresets[7], 0);
  std::vector<int16_t> samples = Tone(440, 4410, 0.5), original = samples;
  Pass(off, samples);
  EXPECT_EQ(samples, original);
}

TEST(ReverbStageTest, EachEnvironmentSoundsLikeItsName) {
  // Environments named for their size: a padded cell dies first, a hangar last.
  const int smallToLarge[] = {1, 2, 7, 10};  // Padded Cell, Room, Concert Hall, Hangar
  double previous = 0;
  for (int environment : smallToLarge) {
    double tail = TailMs(environment, 100);
    EXPECT_GT(tail, previous) << kEnvironmentTable[environment];
    previous = tail;
  }
  // Every environment rings and dies away.
  for (int e = 0; e < kEnvironmentCount; ++e) {
    double tail = TailMs(e, 100);
    EXPECT_GT(tail, 0) << kEnvironmentTable[e];
    EXPECT_LT(tail, 7500) << kEnvironmentTable[e];
  }
}

TEST(ReverbStageTest, TurningItOnAgainBringsBackNoEarlierTail) {
  ReverbStage reverb;
  reverb.Set(kReverbPresets[10], 100);
  std::vector<int16_t> samples = Tone(440, kRate / 5, 0.5);
  Pass(reverb, samples);
  reverb.Set(kReverbPresets[10], 0);
  std::vector<int16_t> silence(2 * 441, 0);
  Pass(reverb, silence);
  reverb.Set(kReverbPresets[10], 100);
  silence.assign(2 * kRate / 2, 0);
  Pass(reverb, silence);
  for (int16_t s : silence) ASSERT_EQ(s, 0);
}

TEST(PeakMeterTest, TheMeterFollowsAKnownLevelAndFallsBack) {
  PeakMeter meter;
  EXPECT_EQ(MeterText(meter.Levels()), "left silent, right silent");
  // -12 dBFS and -14 dBFS peaks.
  std::vector<int16_t> samples = Tone(1000, kRate / 10, std::pow(10, -12 / 20.0), std::pow(10, -14 / 20.0));
  Pass(meter, samples);
  MeterLevels levels = meter.Levels();
  EXPECT_NEAR(levels.leftDb, -12, 0.1);
  EXPECT_NEAR(levels.rightDb, -14, 0.1);
  EXPECT_EQ(MeterText(levels), "left -12 dB, right -14 dB");

  // Half a second of silence: 10 dB down at 20 dB a second.
  std::vector<int16_t> silence(kRate, 0);
  Pass(meter, silence);
  EXPECT_NEAR(meter.Levels().leftDb, -22, 0.2);
  EXPECT_EQ(MeterText(meter.Levels()), "left -22 dB, right -24 dB");
  silence.assign(2 * 3 * kRate, 0);
  Pass(meter, silence);
  EXPECT_EQ(MeterText(meter.Levels()), "left silent, right silent");

  // A louder block lifts it at once; a full-scale peak reads 0 dB.
  samples = Tone(1000, 441, 1.0, 0.5);
  Pass(meter, samples);
  EXPECT_EQ(MeterText(meter.Levels()), "left 0 dB, right -6 dB");
  EXPECT_DOUBLE_EQ(MeterFraction(0), 1.0);
  EXPECT_DOUBLE_EQ(MeterFraction(-30), 0.5);
  EXPECT_DOUBLE_EQ(MeterFraction(kMeterFloorDb - 10), 0.0);
  EXPECT_DOUBLE_EQ(MeterFraction(NAN), 0.0);
}

TEST(StreamSoundTest, TheMeterComesLastAndShowsWhatIsHeard) {
  StreamSound stream;
  std::vector<SoundStage*> stages = stream.Stages();
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages.front(), &stream.Tone());
  EXPECT_EQ(stages[1], &stream.Reverb());
  EXPECT_EQ(stages[2], &stream.Volume());
  EXPECT_EQ(stages.back(), &stream.Meter());

  stream.Volume().SetGain(VolumeGain(60, 0, 100));  // -20 dB
  std::vector<int16_t> samples = Tone(1000, kRate / 10, 0.5);
  for (SoundStage* stage : stages) Pass(*stage, samples);
  EXPECT_EQ(MeterText(stream.Meter().Levels()), "left -26 dB, right -26 dB");
}

}  // namespace
