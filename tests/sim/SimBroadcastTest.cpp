// The card's audio output as the broadcaster renders it, analysed by its
// signal; and what the tuner model says the output carries.
#include "sim/SimBroadcast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Signal.h"
#include "TempDir.h"
#include "TimeSignal.h"
#include "sim/SimCard.h"
#include "tuner/Bt848.h"

namespace {

using namespace bt848;

// A stereo station with different tones on the left and the right.
constexpr SimProgramme kProgramme = {{{440, 660}, {550, 825}}};

SimAir OnAir(int32_t offsetHz, int32_t stereo, int32_t muted = 0) {
  return {muted, 10290, offsetHz, stereo, kProgramme};
}

// Half a second, after a first block that lets the levels settle.
sound::Channels Render(SimBroadcast& broadcast, const SimAir& air, int frames = 22050) {
  std::vector<int16_t> pcm(2 * 441);
  broadcast.Render(air, pcm.data(), 441);
  pcm.assign(2 * frames, 0);
  broadcast.Render(air, pcm.data(), frames);
  return sound::Split(pcm.data(), frames);
}

double Hiss(const std::vector<double>& x, std::initializer_list<double> tones) {
  return sound::Power(x) * (1 - sound::ToneShare(x, tones));
}

TEST(SimBroadcast, OnTheStationEachChannelCarriesItsOwnTonesClean) {
  SimBroadcast broadcast;
  auto c = Render(broadcast, OnAir(0, 1));
  EXPECT_GT(sound::ToneShare(c.left, {440, 660}), 0.99);
  EXPECT_GT(sound::ToneShare(c.right, {550, 825}), 0.99);
  EXPECT_LT(sound::ToneShare(c.left, {550, 825}), 0.001);
  EXPECT_LT(sound::ToneShare(c.right, {440, 660}), 0.001);
  EXPECT_NEAR(sound::TonePower(c.left, 440), 0.25 * 0.25 / 2, 0.002);  // half the peak each
  EXPECT_LT(sound::Correlation(c), 0.5);
}

TEST(SimBroadcast, HissGrowsWithTheOffsetAndAloneWithoutAStation) {
  SimBroadcast broadcast;
  double last = -1;
  for (int32_t offset : {-20000, 50000, -100000, 140000}) {
    auto c = Render(broadcast, OnAir(offset, 0));
    double hiss = Hiss(c.left, {440, 660, 550, 825});
    EXPECT_GT(hiss, last) << offset;
    EXPECT_GT(sound::ToneShare(c.left, {440, 660, 550, 825}), 0.3) << "the programme is still heard";
    last = hiss;
  }
  SimBroadcast centre, nearCentre;  // within 25 kHz: the same sound, no hiss at all
  EXPECT_EQ(Render(centre, OnAir(0, 0)).left, Render(nearCentre, OnAir(-20000, 0)).left);

  auto none = Render(broadcast, SimAir{0, 0, 0, 0, kProgramme});
  EXPECT_GT(sound::Power(none.left), last);
  EXPECT_LT(sound::ToneShare(none.left, {440, 660, 550, 825}), 0.03);
  EXPECT_NEAR(sound::Correlation(none), 1.0, 1e-9) << "no stereo without a station";
}

TEST(SimBroadcast, MutedIsSilence) {
  SimBroadcast broadcast;
  for (const SimAir& air : {OnAir(0, 1, 1), SimAir{1, 0, 0, 0, {}}}) {
    auto c = Render(broadcast, air);
    EXPECT_EQ(sound::Power(c.left) + sound::Power(c.right), 0.0);
  }
}

TEST(SimBroadcast, WithoutStereoBothChannelsCarryTheMixOfLeftAndRight) {
  SimBroadcast broadcast;
  for (int32_t offset : {0, 80000}) {
    auto c = Render(broadcast, OnAir(offset, 0));
    EXPECT_EQ(c.left, c.right) << offset;
    EXPECT_GT(sound::ToneShare(c.left, {440, 660, 550, 825}), 0.5) << offset;
    EXPECT_GT(sound::TonePower(c.left, 550), 0.1 * sound::TonePower(c.left, 440)) << offset;
  }
}

// A change is heard in the first block after it, without a jump that clicks.
TEST(SimBroadcast, ChangeRampsWithinOneBlock) {
  SimBroadcast broadcast;
  Render(broadcast, OnAir(0, 1));
  std::vector<int16_t> block(2 * 441), next(2 * 441);
  broadcast.Render(OnAir(0, 1, 1), block.data(), 441);
  broadcast.Render(OnAir(0, 1, 1), next.data(), 441);
  int largestStep = 0;
  for (size_t i = 2; i < block.size(); ++i)
    largestStep = std::max(largestStep, std::abs(block[i] - block[i - 2]));
  EXPECT_LT(largestStep, 32768 / 8);
  EXPECT_EQ(block[block.size() - 2], 0);
  EXPECT_EQ(next, std::vector<int16_t>(next.size(), 0));
}

// The time signal beside the programme: each second of the shared clock its
// own tone, read back by the tests' decoder, clean and through hiss.
TEST(SimBroadcast, TheTimeSignalTellsTheSecondOfTheSharedClock) {
  struct Case {
    int64_t second;
    int32_t offsetHz;
    int heard, hz;
  } cases[] = {
      {0, 0, 0, 1000}, {7, 0, 7, 2400}, {19, 0, 19, 4800}, {20, 0, 0, 1000}, {33, 100000, 13, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    EXPECT_EQ(SimTimeSignalHz(c.second), c.hz);
    SimAir air = OnAir(c.offsetHz, 1);
    air.programme.timeSignal = 1;
    SimBroadcast broadcast;
    std::vector<int16_t> pcm(2 * 44100);
    air.clockUs = c.second * 1000000 - 10000;
    broadcast.Render(air, pcm.data(), 441);  // the levels settle
    air.clockUs = c.second * 1000000;
    broadcast.Render(air, pcm.data(), 44100);
    auto heard = sound::Split(pcm.data(), 44100);
    EXPECT_EQ(sound::HeardSecond(heard.left), c.heard);
    EXPECT_EQ(sound::HeardSecond(heard.right), c.heard);
    if (c.offsetHz == 0) {  // one tone more, the programme's still there
      EXPECT_GT(sound::ToneShare(heard.left, {440, 660, static_cast<double>(c.hz)}), 0.99);
      EXPECT_NEAR(sound::TonePower(heard.left, 440), 0.5 / 3 * 0.5 / 3 / 2, 0.002);
    }
  }
  SimBroadcast plain;
  auto without = Render(plain, OnAir(0, 1));
  EXPECT_EQ(sound::HeardSecond(without.left), -1);
}

// Blocks rendered as the clock goes: the change to the next second is found
// where the clock passed it, also across the signal's wrap to its first tone.
TEST(SimBroadcast, TheTimeSignalChangesWhereTheClockPassesASecond) {
  for (int64_t startUs : {6300000, 19500000}) {
    SCOPED_TRACE(startUs);
    SimBroadcast broadcast;
    SimAir air = OnAir(100000, 1);  // with hiss
    air.programme.timeSignal = 1;
    std::vector<int16_t> pcm(2 * 441 * 200);
    for (int block = 0; block < 200; ++block) {
      air.clockUs = startUs + block * 10000;
      broadcast.Render(air, pcm.data() + 2 * 441 * block, 441);
    }
    auto heard = sound::Split(pcm.data(), 441 * 200);
    sound::SecondChange change = sound::FindSecondChange(heard.left);
    int64_t next = startUs / 1000000 + 1;
    EXPECT_EQ(change.second, next % SIM_TIME_SIGNAL_SECONDS);
    EXPECT_NEAR(change.frame, (next * 1000000 - startUs) * 44100.0 / 1000000, 441 * 2);
  }
}

class SimAirModel : public ::testing::Test {
 protected:
  SimAirModel() : state(std::make_unique<SimCardState>()), card(*state) {
    card.Reset();
    card.Write(GPIO_OUT_EN, 0xF);
    card.Write(GPIO_DATA, 0x4);  // the default card profile's tuner input
  }
  void Send(uint32_t first, uint32_t second) {
    card.Write(I2C, (0xC2u << 24) | (first << 16) | (second << 8) | I2C_WRITE3);
  }
  void TuneFm(uint32_t divider, uint32_t band = 0xA5) {  // 50 kHz steps
    Send(0x8C, band);
    Send(divider >> 8, divider & 0xFF);
  }

  std::unique_ptr<SimCardState> state;
  SimCard card;
};

TEST_F(SimAirModel, OutputFollowsTunerBandAndAudioRoute) {
  struct Case {
    const char* what;
    uint32_t divider, band, gpio;
    SimAir air;  // programme aside
  } cases[] = {
      {"on Europa+", 2272, 0xA5, 0x4, {0, 10290, 0, 1}},
      {"mono band byte", 2272, 0xA7, 0x4, {0, 10290, 0, 0}},
      {"a step above", 2274, 0xA5, 0x4, {0, 10290, -100000, 0}},
      {"between stations", 2214, 0xA5, 0x4, {0, 0, 0, 0}},
      {"a mono station", 2248, 0xA5, 0x4, {0, 10170, 0, 0}},
      {"muted", 2272, 0xA5, 0x2, {1, 10290, 0, 1}},
      {"another input", 2272, 0xA5, 0x0, {1, 10290, 0, 1}},
      {"a TV band", 2272, 0xA0, 0x4, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TuneFm(c.divider, c.band);
    card.Write(GPIO_DATA, c.gpio);
    SimAir air = card.Air();
    EXPECT_EQ(air.muted, c.air.muted) << c.what;
    EXPECT_EQ(air.station, c.air.station) << c.what;
    EXPECT_EQ(air.offsetHz, c.air.offsetHz) << c.what;
    EXPECT_EQ(air.stereo, c.air.stereo) << c.what;
  }
  TuneFm(2272);
  EXPECT_EQ(card.Air().programme.toneHz[0][0], 1060) << "Europa+'s own programme";
  state->audioMask = 0x3;  // another card profile's tuner bits
  state->audioValue = 0x0;
  EXPECT_EQ(card.Air().muted, 0);
}

// No two tones of the built-in stations lie closer than 24 Hz, and every
// stereo station differs between left and right.
TEST_F(SimAirModel, BuiltInProgrammesAreDistinct) {
  std::vector<int32_t> tones;
  for (int i = 0; i < state->stationCount; ++i) {
    const SimStation& s = state->stations[i];
    std::vector<int32_t> own;
    for (int side = 0; side < 2; ++side)
      for (int32_t hz : s.programme.toneHz[side])
        if (hz > 0 && (side == 0 || s.programme.toneHz[1][0] != s.programme.toneHz[0][0])) own.push_back(hz);
    EXPECT_EQ(s.programme.toneHz[0][0] != s.programme.toneHz[1][0], s.stereo != 0) << s.name;
    for (int32_t hz : own)
      for (int32_t other : tones) EXPECT_GE(std::abs(hz - other), 24) << s.name << " " << hz;
    tones.insert(tones.end(), own.begin(), own.end());
  }
  EXPECT_EQ(tones.size(), 2u * 12 + 2u * 7);
}

TEST(SimProgrammeText, ReadsTonesOfEachChannel) {
  struct Case {
    const char* text;
    bool reads;
    SimProgramme programme;
  } cases[] = {
      {"440 660 | 550 825", true, {{{440, 660}, {550, 825}}}},
      {" 1000 ", true, {{{1000}, {1000}}}},
      {"20 30 40 20000|100", true, {{{20, 30, 40, 20000}, {100}}}},
      {"", false, {}},
      {"440 |", false, {}},
      {"| 440", false, {}},
      {"19", false, {}},
      {"20001", false, {}},
      {"440 66O", false, {}},
      {"1 2 3 4 5", false, {}},
      {"100 200 300 400 500 | 100", false, {}},
  };
  for (const Case& c : cases) {
    SimProgramme read{{{7}, {7}}};
    EXPECT_EQ(ParseProgramme(c.text, &read), c.reads) << c.text;
    SimProgramme expected = c.reads ? c.programme : SimProgramme{{{7}, {7}}};
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < SIM_PROGRAMME_TONES; ++i)
        EXPECT_EQ(read.toneHz[side][i], expected.toneHz[side][i]) << c.text;
  }
}

TEST_F(SimAirModel, StationsFileSetsProgrammesBesideTheFrequencies) {
  TempDir dir;
  dir.Write("hwiodrv.ini",
            "[Stations]\r\n9000.Programme=300 | 400 500\r\n9000=1 ; Own\r\n10290=1 ; Europa+\r\n"
            "7000=0 ; Placed\r\n7000.Programme=bad\r\n8000.Programme=600\r\n10290.Other=700\r\n"
            "9000.TimeSignal=1\r\n7000.TimeSignal=0\r\n");
  ASSERT_TRUE(card.LoadStations(dir.File("hwiodrv.ini")));
  ASSERT_EQ(state->stationCount, 3) << "a programme entry is not a station";
  const SimProgramme& own = state->stations[0].programme;
  EXPECT_EQ(own.toneHz[0][0], 300);
  EXPECT_EQ(own.toneHz[0][1], 0);
  EXPECT_EQ(own.toneHz[1][1], 500);
  EXPECT_EQ(state->stations[1].programme.toneHz[0][0], 1060) << "the built-in Europa+'s";
  EXPECT_EQ(state->stations[2].programme.toneHz[0][0], 428) << "the third built-in station's";
  EXPECT_EQ(own.timeSignal, 1);
  EXPECT_EQ(state->stations[1].programme.timeSignal, 0);
  EXPECT_EQ(state->stations[2].programme.timeSignal, 0);
  ASSERT_TRUE(card.SetProgramme(9000, SimProgramme{{{800}, {800}}}));
  EXPECT_EQ(own.timeSignal, 1) << "new tones keep the time signal";
  EXPECT_FALSE(card.SetTimeSignal(9010, true)) << "no station there";
}

}  // namespace
