// The simulated card's RDS: what its stations send, and its SAA6588 as the
// bus reads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "rds/RdsBlock.h"
#include "rds/RdsDecoder.h"
#include "sim/SimCard.h"
#include "sim/SimRds.h"
#include "tuner/Bt848.h"
#include "tuner/Saa6588.h"

namespace {

using namespace bt848;

constexpr int32_t kEuropa = 10290;
constexpr uint32_t kChipRead = (saa6588::kAddress << 1) | 1;
constexpr int64_t kBlockUs = 21895;  // a little over 26 bits at 1187.5 bit/s

uint16_t Syndrome(uint32_t block) {
  return rds::CheckBits(static_cast<uint16_t>(block >> 10)) ^ (block & 0x3FF);
}

class SimChip : public ::testing::Test {
 protected:
  SimChip() : state(std::make_unique<SimCardState>()), card(*state) {
    card.Reset();
    card.SetRdsClock(clockUs);
  }

  void Transfer(uint32_t value) {
    card.Write(INT_STAT, INT_STAT_I2CDONE);
    card.Write(I2C, value);
  }
  void Tune(int32_t frequency, int32_t offsetKHz = 0) {
    uint32_t divider = static_cast<uint32_t>(((frequency * 10 + offsetKHz) * 1000 + 10700000) / 50000);
    Transfer((0xC2u << 24) | (0x8Cu << 16) | (0xA5u << 8) | I2C_WRITE3);
    Transfer((0xC2u << 24) | ((divider >> 8) << 16) | ((divider & 0xFF) << 8) | I2C_WRITE3);
  }
  void Control(uint8_t w0, uint8_t w1 = 20) {
    Transfer((uint32_t{saa6588::kAddress << 1} << 24) | (uint32_t{w0} << 16) | (uint32_t{w1} << 8) | I2C_WRITE3 |
             I2C_NOSTOP);
    Transfer((0x30u << 24) | I2C_READ | I2C_NOSTART);
  }
  // The seven bytes in one chained transaction; empty without acknowledge.
  std::vector<uint8_t> Read() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < saa6588::kOutputBytes; ++i) {
      uint32_t value = i == 0 ? (kChipRead << 24) | I2C_READ : I2C_READ | I2C_NOSTART;
      if (i + 1 < saa6588::kOutputBytes) value |= I2C_NOSTOP;
      Transfer(value);
      if (!(card.Read(INT_STAT) & INT_STAT_RACK)) return {};
      bytes.push_back(static_cast<uint8_t>(card.Read(I2C) >> 8));
    }
    return bytes;
  }
  void Advance(int blocks) {
    clockUs += blocks * kBlockUs;
    card.SetRdsClock(clockUs);
  }
  // Reads after every block for a while; the blocks as the chip gave them.
  std::vector<rds::Block> Listen(int blocks) {
    std::vector<rds::Block> heard;
    for (int i = 0; i < blocks; ++i) {
      Advance(1);
      std::vector<uint8_t> b = Read();
      if (b.empty()) return heard;
      heard.push_back({static_cast<uint8_t>(b[0] >> 5), static_cast<uint16_t>((b[1] << 8) | b[2]),
                       static_cast<uint8_t>(b[0] & 3), (b[0] & saa6588::R0_SYNC) != 0});
    }
    return heard;
  }
  SimRds Programme(int32_t frequency) { return card.Station(frequency)->rds; }

  std::unique_ptr<SimCardState> state;
  SimCard card;
  int64_t clockUs = 3600LL * 1000000;
};

TEST_F(SimChip, StationsSendTheGroupCycleWithValidCheckWords) {
  SimRds rds = Programme(kEuropa);
  EXPECT_EQ(std::string(rds.ps, 8), "EUROPA+ ");
  EXPECT_EQ(std::string(rds.radioText), "Europa+ on 102.90 MHz");
  EXPECT_NE(rds.pi, Programme(10470).pi);
  std::string groups;
  for (int64_t n = 0; n < 4 * 3000; ++n) {
    uint32_t block = SimRdsBlock(rds, n);
    ASSERT_EQ(Syndrome(block), rds::kOffsetWord[n % 4]) << n;
    if (n % 4 == 0) {
      EXPECT_EQ(block >> 10, rds.pi);
    } else if (n % 4 == 1) {
      groups += "0?2?4"[(block >> 10) >> 12];
    }
  }
  // 0A 0A 2A, and a 4A at each minute: 3000 groups are 263 s.
  EXPECT_EQ(groups.substr(3, 6), "002002");
  size_t clocks = 0;
  for (char c : groups) clocks += c == '4';
  EXPECT_EQ(clocks, 4u);
}

TEST_F(SimChip, ChipGivesTheBlocksInSyncAndTheDecoderTheName) {
  Tune(kEuropa);
  Control(1 << saa6588::W0_ERROR_CORRECTION_SHIFT);
  rds::Decoder decoder;
  std::vector<rds::Block> heard = Listen(4 * 40);
  ASSERT_EQ(heard.size(), 160u);
  EXPECT_FALSE(heard[0].sync);  // two good blocks in turn make the sync
  EXPECT_TRUE(heard[1].sync);
  for (const rds::Block& block : heard) decoder.Take(block);
  EXPECT_EQ(decoder.Current().ps, "EUROPA+ ");
  EXPECT_EQ(decoder.Current().pi, Programme(kEuropa).pi);
  EXPECT_EQ(decoder.Current().radioText, "Europa+ on 102.90 MHz");
}

TEST_F(SimChip, ErrorsAreCorrectedOrReportedAndSyncIsLostOffTheAir) {
  SimRds rds = Programme(kEuropa);
  rds.errorsPerMillion = 20000;
  card.SetRds(kEuropa, rds);
  Tune(kEuropa);
  Control(1 << saa6588::W0_ERROR_CORRECTION_SHIFT);
  int states[4] = {};
  for (const rds::Block& block : Listen(2000)) {
    if (block.sync) ++states[block.error];
  }
  EXPECT_GT(states[0], 0);
  EXPECT_GT(states[1], 0);  // bursts of up to two bits
  EXPECT_GT(states[2], 0);
  // Between stations the chip finds no blocks and loses its sync.
  Tune(10380);
  std::vector<rds::Block> heard = Listen(30);
  ASSERT_FALSE(heard.empty());
  EXPECT_FALSE(heard.back().sync);
  EXPECT_EQ(heard.back().number, rds::kBlockInvalid);
}

TEST_F(SimChip, ErrorsGrowOffTheStation) {
  auto uncorrectable = [&](int32_t offsetKHz) {
    Tune(kEuropa, offsetKHz);
    Control((1 << saa6588::W0_ERROR_CORRECTION_SHIFT) | saa6588::W0_NWSY, 63);
    int bad = 0;
    for (const rds::Block& block : Listen(1000)) bad += block.error >= 2 || !block.sync;
    return bad;
  };
  int clean = uncorrectable(0), near = uncorrectable(50), far = uncorrectable(140);
  EXPECT_EQ(clean, 1);  // the one before the second in turn made the sync
  EXPECT_LT(near, far);
  EXPECT_GT(far, 100);
}

TEST_F(SimChip, OverflowTellsOfALostBlock) {
  Tune(kEuropa);
  Listen(8);
  Advance(2);
  EXPECT_EQ(Read()[0] & saa6588::R0_OVERFLOW, 0);
  Advance(3);
  std::vector<uint8_t> bytes = Read();
  EXPECT_NE(bytes[0] & saa6588::R0_OVERFLOW, 0);
  // The block before the last is given with its number.
  EXPECT_EQ((bytes[0] >> 5), (((bytes[5] >> 5) + 1) % 4));
}

TEST_F(SimChip, AbsentMovedOrOnABt848TheChipIsNotRead) {
  EXPECT_FALSE(Read().empty());
  card.SetRdsAddress(0);
  EXPECT_TRUE(Read().empty());
  card.SetRdsAddress(saa6588::kAddressMadHigh);
  EXPECT_TRUE(Read().empty());
  Transfer((((saa6588::kAddressMadHigh << 1) | 1u) << 24) | I2C_READ);
  EXPECT_NE(card.Read(INT_STAT) & INT_STAT_RACK, 0u);
  // A Bt848 has no NOSTART: a chained byte is a transfer of its own, with
  // the control byte's address, to nobody.
  card.SetRdsAddress(saa6588::kAddress);
  state->deviceId = 0x0350;
  EXPECT_TRUE(Read().empty());
}

TEST_F(SimChip, StationsFileSetsTheProgrammeAndTheChip) {
  TempDir dir;
  dir.Write("hwiodrv.ini",
            "[Card]\nRDS=0x11\n[Stations]\n10290=1 ; Europa+\n10290.PI=0xC201\n10290.PS=M\xE4nner\n"
            "10290.RT=Hello\n10290.RTFlag=B\n10290.PTY=10\n10290.TP=1\n10290.CT=0\n10290.AF=10290 10470\n"
            "10290.RdsErrors=0.001\n10470=1 ; Rock Line\n10470.RDS=0\n10470.PTY=99\n");
  ASSERT_TRUE(card.LoadStations(dir.File("hwiodrv.ini")));
  SimRds rds = Programme(kEuropa);
  EXPECT_EQ(rds.pi, 0xC201u);
  EXPECT_EQ(std::string(rds.ps, 8), "M\x91nner  ");
  EXPECT_EQ(std::string(rds.radioText), "Hello");
  EXPECT_EQ(rds.textFlag, 1);
  EXPECT_EQ(rds.pty, 10);
  EXPECT_EQ(rds.tp, 1);
  EXPECT_EQ(rds.ct, 0);
  EXPECT_EQ(rds.afCount, 2);
  EXPECT_EQ(rds.errorsPerMillion, 1000);
  EXPECT_EQ(Programme(10470).on, 0);
  EXPECT_EQ(Programme(10470).pty, 0);  // out of range: kept
  EXPECT_EQ(state->rdsChip.address, 0x11u);
}

}  // namespace
