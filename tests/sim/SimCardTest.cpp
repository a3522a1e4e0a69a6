#include "sim/SimCard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "tuner/Bt848.h"

namespace {

using namespace bt848;

class SimModel : public ::testing::Test {
 protected:
  SimModel() : state(std::make_unique<SimCardState>()), card(*state) { card.Reset(); }

  // A three-byte write as the tuner core sends it.
  void Send(uint32_t address, uint32_t first, uint32_t second) {
    card.Write(INT_STAT, INT_STAT_I2CDONE);
    card.Write(I2C, (address << 24) | (first << 16) | (second << 8) | I2C_WRITE3);
  }
  // A one-byte read; -1 without acknowledge.
  int Receive(uint32_t address) {
    card.Write(INT_STAT, INT_STAT_I2CDONE);
    card.Write(I2C, (address << 24) | 0x01000000u | I2C_READ);
    if (!(card.Read(INT_STAT) & INT_STAT_RACK)) return -1;
    return static_cast<int>((card.Read(I2C) >> 8) & 0xFF);
  }
  void TuneFm(uint32_t divider, uint32_t band = 0xA5) {
    Send(0xC2, 0x8C, band);
    Send(0xC2, divider >> 8, divider & 0xFF);
  }

  std::unique_ptr<SimCardState> state;
  SimCard card;
};

TEST_F(SimModel, AnswersOnlyItsDeviceOfTheVendor) {
  EXPECT_TRUE(card.Answers(0x109E, 0x036E));
  EXPECT_FALSE(card.Answers(0x109E, 0x0350));
  EXPECT_FALSE(card.Answers(0x8086, 0x036E));
  state->deviceId = 0;
  EXPECT_FALSE(card.Answers(0x109E, 0));
}

TEST_F(SimModel, I2CMasterAcknowledgesOnlyTheTuner) {
  Send(0xC2, 0x8C, 0xA5);
  EXPECT_EQ(card.Read(INT_STAT) & (INT_STAT_I2CDONE | INT_STAT_RACK), INT_STAT_I2CDONE | INT_STAT_RACK);
  Send(0xC0, 0x8C, 0xA5);
  EXPECT_EQ(card.Read(INT_STAT) & (INT_STAT_I2CDONE | INT_STAT_RACK), INT_STAT_I2CDONE);
  EXPECT_EQ(Receive(0xC1), -1);
  EXPECT_EQ(state->bandByte, 0xA5u);  // the write to 0xC0 reached nobody
  card.Write(INT_STAT, INT_STAT_I2CDONE);
  EXPECT_EQ(card.Read(INT_STAT) & INT_STAT_I2CDONE, 0u);  // write 1 to clear
}

TEST_F(SimModel, TunerTakesDividerAndBandInEitherOrder) {
  Send(0xC2, 0x08, 0xE0);
  Send(0xC2, 0x8C, 0xA5);
  EXPECT_EQ(card.TunedHz(), 102900000);
  Send(0xC2, 0x8A, 0xA0);  // VHF low, 31.25 kHz steps, TV IF
  Send(0xC2, 0x0E, 0xF9);
  EXPECT_EQ(card.TunedHz(), 3833 * 31250 - 32250000);
  Send(0xC2, 0x8E, 0x90);
  EXPECT_EQ(card.TunedHz(), 3833 * 62500 - 32250000);
}

TEST_F(SimModel, PowerOnResetUntilFirstRead) {
  EXPECT_EQ(Receive(0xC3), 0x80 | 0x20 | 2);  // no band byte yet: not in radio mode
  EXPECT_EQ(Receive(0xC3), 0x20 | 2);
}

struct AfcCase {
  int32_t stationOffset;  // 10 kHz units from the tuned 102.90 MHz
  int status;             // after the first read
};

class SimAfc : public SimModel, public ::testing::WithParamInterface<AfcCase> {};

TEST_P(SimAfc, ReadsOffsetLockAndStereo) {
  card.ClearStations();
  card.SetStation(10290 + GetParam().stationOffset, 1, "S");
  TuneFm(2272);
  Receive(0xC3);
  EXPECT_EQ(Receive(0xC3), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SimAfc,
                         ::testing::Values(AfcCase{-16, 0x02}, AfcCase{-15, 0x40}, AfcCase{-8, 0x40},
                                           AfcCase{-7, 0x41}, AfcCase{-3, 0x41}, AfcCase{-2, 0x52},
                                           AfcCase{0, 0x52}, AfcCase{2, 0x52}, AfcCase{3, 0x43},
                                           AfcCase{7, 0x43}, AfcCase{8, 0x44}, AfcCase{15, 0x44},
                                           AfcCase{16, 0x02}));

// Two stations in the lock range: the offset reading follows the nearer,
// and of two as near the first in the table, whichever side it is on.
TEST_F(SimModel, OffsetReadingFollowsTheNearestStation) {
  struct Case {
    int32_t first, second;
    int status;
  } cases[] = {
      {10287, 10297, 0x41}, {10297, 10287, 0x41},  // 30 kHz below beats 70 kHz above
      {10283, 10292, 0x42}, {10292, 10283, 0x42},  // 20 kHz above beats 70 kHz below
      {10285, 10295, 0x41}, {10295, 10285, 0x43},  // 50 kHz either side: the first
      {10275, 10295, 0x43}, {10295, 10275, 0x43},  // 150 kHz below, 50 kHz above
  };
  for (const Case& c : cases) {
    card.ClearStations();
    card.SetStation(c.first, 0, "A");
    card.SetStation(c.second, 0, "B");
    TuneFm(2272);
    Receive(0xC3);
    EXPECT_EQ(Receive(0xC3), c.status) << c.first << " then " << c.second;
  }
}

TEST_F(SimModel, StereoNeedsAStereoStationAndTheStereoByte) {
  card.ClearStations();
  card.SetStation(10290, 1, "stereo");
  TuneFm(2272, 0xA7);
  Receive(0xC3);
  EXPECT_EQ(Receive(0xC3), 0x42);
  card.SetStation(10290, 0, "now mono");
  TuneFm(2272, 0xA5);
  EXPECT_EQ(Receive(0xC3), 0x42);
  EXPECT_EQ(state->stationCount, 1);  // replaced, not added
}

TEST_F(SimModel, TvBandsSetBitFive) {
  Send(0xC2, 0x8E, 0x90);
  Send(0xC2, 0x0E, 0x84);
  Receive(0xC3);
  EXPECT_EQ(Receive(0xC3), 0x22);
}

TEST_F(SimModel, GpioReadsOutputsWhereEnabledAndInputsElsewhere) {
  card.Write(GPIO_DATA, 0x00FFFFF4);
  EXPECT_EQ(card.Read(GPIO_DATA), 0u);
  EXPECT_TRUE(card.Muted());
  card.Write(GPIO_OUT_EN, 0xF);
  EXPECT_EQ(card.Read(GPIO_DATA), 0x4u);
  EXPECT_FALSE(card.Muted());
  card.Write(GPIO_DATA, 0x2);
  EXPECT_TRUE(card.Muted());
  state->audioMask = 0x3;
  state->audioValue = 0x2;
  EXPECT_FALSE(card.Muted());
}

TEST_F(SimModel, RemoteKeyOnThePinsOfEitherWay) {
  card.HoldKey(1, 22);
  EXPECT_EQ(card.Read(GPIO_DATA), (1u << 16) | (22u << 19));
  card.HoldKey(2, 156);
  EXPECT_EQ(card.Read(GPIO_DATA), 0u);  // pins 12 to 14 not driven
  card.Write(GPIO_OUT_EN, 0x7000);
  card.Write(GPIO_DATA, 0x7FC2);
  EXPECT_EQ(card.Read(GPIO_DATA), 0x7000u | (1u << 23) | (156u << 15));
  card.HoldKey(2, -1);
  EXPECT_EQ(card.Read(GPIO_DATA), 0x7000u);
}

TEST_F(SimModel, TraceKeepsTheLastWritesInOrder) {
  for (uint32_t i = 0; i < SIM_TRACE_LENGTH + 100; ++i) card.Write(GPIO_DMA_CTL, i);
  EXPECT_EQ(state->traceCount, static_cast<uint32_t>(SIM_TRACE_LENGTH));
  EXPECT_EQ(state->trace[state->traceNext].value, 100u);  // the oldest kept
  Send(0xC2, 0x8C, 0xA5);
  const SimTraceEntry& last = state->trace[(state->traceNext + SIM_TRACE_LENGTH - 1) % SIM_TRACE_LENGTH];
  EXPECT_EQ(last.offset, I2C);
  EXPECT_EQ(last.value, 0xC28CA587u);
  EXPECT_EQ(last.acked, 1u);
}

TEST_F(SimModel, StationsFileReplacesTheBuiltInTable) {
  EXPECT_EQ(state->stationCount, 12);
  TempDir dir;
  dir.Write("none.ini", "[Other]\r\n10290=1 ; X\r\n");
  EXPECT_FALSE(card.LoadStations(dir.File("none.ini")));
  EXPECT_EQ(state->stationCount, 12);
  dir.Write("hwiodrv.ini", "[Stations]\r\n9000=0 ; Low One\r\n10000=1 ; High ; Two\r\njunk=1\r\n");
  EXPECT_TRUE(card.LoadStations(dir.File("hwiodrv.ini")));
  ASSERT_EQ(state->stationCount, 2);
  EXPECT_STREQ(state->stations[1].name, "High ; Two");
  EXPECT_EQ(state->stations[1].stereo, 1);
  EXPECT_EQ(state->stations[0].stereo, 0);
}

TEST_F(SimModel, StationTableIsBounded) {
  card.ClearStations();
  for (int i = 0; i < kSimMaxStations; ++i) EXPECT_TRUE(card.SetStation(9000 + 5 * i, 0, "n"));
  EXPECT_FALSE(card.SetStation(20000, 0, "one too many"));
  EXPECT_TRUE(card.SetStation(9000, 1, std::string(200, 'x').c_str()));  // a long name is cut
  EXPECT_EQ(std::string(state->stations[0].name).size(), static_cast<size_t>(kSimNameChars - 1));
}

// Every built-in station is found by a seek in 100 kHz steps, then 50 kHz
// centring, as the program does it.
TEST_F(SimModel, BuiltInStationsLieOnTheFiftyKilohertzGrid) {
  for (int i = 0; i < state->stationCount; ++i) {
    EXPECT_EQ(state->stations[i].frequency % 5, 0) << state->stations[i].name;
    bool lowFm = state->stations[i].frequency <= 7700;
    bool highFm = state->stations[i].frequency > 9000 && state->stations[i].frequency <= 11000;
    EXPECT_TRUE(lowFm || highFm) << state->stations[i].name;
  }
}

}  // namespace
