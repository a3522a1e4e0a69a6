#include "tuner/RdsChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"
#include "rds/RdsDecoder.h"
#include "tuner/Bt848.h"
#include "tuner/TunerCard.h"

namespace {

constexpr int64_t kBlockUs = 21895;
constexpr uint32_t kChipWrite = saa6588::kAddress << 1;
constexpr uint32_t kBt878 = 0x036E;
constexpr uint32_t kBt848 = 0x0350;  // no chaining: several bytes go bit by bit on the lines

class RdsChipTest : public SimCardTest {
 protected:
  void SetUp() override {
    SimCardTest::SetUp();
    SIM(*sim, SimSetRdsClock)(clockUs);
  }
  void Open(uint32_t bridge = kBt878, int32_t delay = CardProfile{}.Delay) {
    SIM(*sim, SimSetDeviceId)(bridge);
    CardProfile c;
    c.Delay = delay;
    TunerProfile t;
    card.Open(&c, &t);
    ASSERT_TRUE(card.IsOpen());
    card.SetFrequency(10290);  // Europa+
  }
  void Step(int blocks) {
    clockUs += blocks * kBlockUs;
    SIM(*sim, SimSetRdsClock)(clockUs);
  }
  // The transactions on the bus since the trace was cleared, by their
  // address byte: the master's by their first transfer (a chained byte
  // belongs to the transaction before it), those on the lines by the eight
  // bits clocked after their START.
  std::vector<uint32_t> Transactions() const {
    std::vector<uint32_t> addresses;
    bool scl = true, sda = true;
    int bits = -1;
    uint32_t address = 0;
    for (uint32_t value : sim->I2CValues()) {
      if (value & ~(bt848::I2C_SCL | bt848::I2C_SDA)) {
        if (!(value & bt848::I2C_NOSTART)) addresses.push_back(value >> 24);
        continue;
      }
      bool newScl = value & bt848::I2C_SCL, newSda = value & bt848::I2C_SDA;
      if (scl && newScl && sda && !newSda) bits = 0, address = 0;
      if (!scl && newScl && bits >= 0 && bits < 8) {
        address = (address << 1) | (newSda ? 1 : 0);
        if (++bits == 8) addresses.push_back(address);
      }
      scl = newScl, sda = newSda;
    }
    return addresses;
  }
  // Polls once every `every` blocks; the block numbers handed on.
  std::string Listen(int polls, int every = 1) {
    std::string numbers;
    RdsReading blocks[2];
    for (int i = 0; i < polls; ++i) {
      Step(every);
      int n = chip.Poll(blocks);
      for (int k = 0; k < n; ++k) numbers += blocks[k].sync ? "ABCDC"[blocks[k].number] : '-';
    }
    return numbers;
  }

  TunerCard card;
  RdsChip chip{card};
  int64_t clockUs = 7200LL * 1000000;
};

TEST_F(RdsChipTest, ProbesOncePerOpenThenSetsTheChipUpAndReadsOneTransactionAPoll) {
  Open();
  SIM(*sim, SimClearTrace)();
  Listen(5);
  EXPECT_EQ(Transactions(), (std::vector<uint32_t>{kChipWrite | 1, kChipWrite, kChipWrite | 1, kChipWrite | 1,
                                                   kChipWrite | 1}));
  EXPECT_TRUE(chip.Present());
  // The control bytes, the sync restarted: address and two bytes, then the third.
  std::vector<uint32_t> values = sim->I2CValues();
  EXPECT_EQ(values[7], (kChipWrite << 24) | uint32_t{RdsChip::kControl[0] | saa6588::W0_NWSY} << 16 |
                           uint32_t{RdsChip::kControl[1]} << 8 | bt848::I2C_WRITE3 | bt848::I2C_NOSTOP);
  EXPECT_EQ(values[8], uint32_t{RdsChip::kControl[2]} << 24 | bt848::I2C_READ | bt848::I2C_NOSTART);

  Open();  // another open: another probe
  SIM(*sim, SimClearTrace)();
  Listen(1);
  EXPECT_EQ(Transactions(), std::vector<uint32_t>{kChipWrite | 1});
}

TEST_F(RdsChipTest, OnEitherBridgeNoChipMeansNoTrafficAfterTheProbe) {
  SIM(*sim, SimSetRdsAddress)(0);
  for (uint32_t bridge : {kBt878, kBt848}) {
    Open(bridge);
    SIM(*sim, SimClearTrace)();
    EXPECT_EQ(Listen(20), "") << bridge;
    EXPECT_EQ(Transactions(), std::vector<uint32_t>{kChipWrite | 1}) << bridge;
    EXPECT_FALSE(chip.Present());
  }
}

// The decoder fed with the chip's blocks, polled every block, until the
// station's PS and RadioText are complete (bounded).
TEST_F(RdsChipTest, ABt848ReadsThePsAndRadioTextABt878Does) {
  SimRds sent{};
  ASSERT_TRUE(SIM(*sim, SimGetRds)(10290, &sent));
  std::string text(sent.radioText);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (uint32_t bridge : {kBt878, kBt848}) {
    Open(bridge);
    rds::Decoder decoder;
    RdsReading blocks[2];
    for (int i = 0; i < 2000 && (decoder.Current().ps.empty() || decoder.Current().radioText != text); ++i) {
      Step(1);
      decoder.Take(blocks, chip.Poll(blocks));
    }
    EXPECT_EQ(decoder.Current().ps, std::string(sent.ps, 8)) << bridge;
    EXPECT_EQ(decoder.Current().radioText, text) << bridge;
    EXPECT_EQ(decoder.Current().pi, sent.pi) << bridge;
  }
}

TEST_F(RdsChipTest, OnEitherBridgeATransactionOfSevenBytesWaitsOnePause) {
  for (uint32_t bridge : {kBt878, kBt848}) {
    Open(bridge, 7);
    host.waits.clear();
    RdsReading blocks[2];
    for (int i = 0; i < 5; ++i) chip.Poll(blocks);  // the probe, the control bytes, three reads
    EXPECT_TRUE(chip.Present()) << bridge;
    EXPECT_EQ(host.waits, std::vector<int64_t>(5, 7000)) << bridge;
  }
}

TEST_F(RdsChipTest, TheProfileNamesTheAddressOrNoChipAtAll) {
  SIM(*sim, SimSetRdsAddress)(saa6588::kAddressMadHigh);
  CardProfile c;
  TunerProfile t;
  for (int32_t choice : {int32_t{saa6588::kAddressMadHigh}, kRdsNone}) {
    c.RDS = choice;
    card.Open(&c, &t);
    SIM(*sim, SimClearTrace)();
    Listen(3);
    if (choice == kRdsNone) {
      EXPECT_TRUE(sim->I2CValues().empty());
      EXPECT_FALSE(chip.Present());
    } else {
      uint32_t write = saa6588::kAddressMadHigh << 1;
      EXPECT_EQ(Transactions(), (std::vector<uint32_t>{write | 1, write, write | 1}));
      EXPECT_TRUE(chip.Present());
    }
  }
}

TEST_F(RdsChipTest, DetectFindsWhicheverAddressAnswersOnTheOpenCard) {
  CardProfile c;
  TunerProfile t;
  c.RDS = kRdsNone;  // what the profile says does not matter to a detect
  card.Open(&c, &t);
  for (uint32_t address : {0x10u, 0x11u, 0u}) {
    SIM(*sim, SimSetRdsAddress)(address);
    EXPECT_EQ(DetectRdsChip(card), address == 0 ? kRdsNone : static_cast<int32_t>(address)) << address;
  }
  SIM(*sim, SimSetRdsAddress)(0x11);
  SIM(*sim, SimSetDeviceId)(0x0350);  // a Bt848 answers a single byte as well
  card.Open(&c, &t);
  EXPECT_EQ(DetectRdsChip(card), 0x11);
}

TEST_F(RdsChipTest, PollsEveryBlockOrEveryOtherLoseNothing) {
  Open();
  Listen(2);  // the probe and the control bytes
  for (int every : {1, 2}) {
    std::string heard = Listen(60, every);
    size_t synced = heard.find('A');
    ASSERT_NE(synced, std::string::npos) << heard;
    std::string cycle = heard.substr(synced, 96);
    for (size_t i = 0; i < cycle.size(); ++i) ASSERT_EQ(cycle[i], "ABCD"[i % 4]) << every << ": " << heard;
  }
  // Polled too seldom, the chip says a block was lost: both held are given.
  EXPECT_EQ(Listen(4, 5).size(), 8u);
}

TEST_F(RdsChipTest, ATuneRestartsTheSyncAndForgetsWhatWasRead) {
  Open();
  Listen(10);
  card.SetFrequency(10470);
  chip.Retuned();
  SIM(*sim, SimClearTrace)();
  std::string heard = Listen(6);
  EXPECT_EQ(Transactions().front(), kChipWrite);  // the control bytes again
  EXPECT_EQ(heard.substr(0, 1), "-");             // the first block after it is not in sync
}

TEST_F(RdsChipTest, NoTwoTransactionsCloserThanThePauseOnTheRealClock) {
  Host* recording = SetHost(nullptr);
  SIM(*sim, SimSetRdsClock)(-1);
  for (uint32_t bridge : {kBt878, kBt848}) {
    Open(bridge, 3);
    SIM(*sim, SimClearTrace)();
    RdsReading blocks[2];
    for (int i = 0; i < 8; ++i) {
      chip.Poll(blocks);
      card.ReadStatus();
    }
    SimBusTiming timing = sim->BusTiming();
    EXPECT_EQ(timing.transfers, 16u) << bridge;
    EXPECT_GE(timing.shortestGapUs, 3000u) << bridge;
    EXPECT_EQ(timing.resultReads, 8u) << bridge;  // the status reads': the chip's bytes need no pause
    EXPECT_GE(timing.shortestResultWaitUs, 3000u) << bridge;
  }
  SetHost(recording);
}

}  // namespace
