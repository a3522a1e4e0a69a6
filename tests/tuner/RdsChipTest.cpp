#include "tuner/RdsChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"
#include "tuner/Bt848.h"
#include "tuner/TunerCard.h"

namespace {

constexpr int64_t kBlockUs = 21895;
constexpr uint32_t kChipWrite = saa6588::kAddress << 1;

class RdsChipTest : public SimCardTest {
 protected:
  void SetUp() override {
    SimCardTest::SetUp();
    SIM(*sim, SimSetRdsClock)(clockUs);
  }
  void Open() {
    CardProfile c;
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
  // first byte (a chained byte belongs to the transaction before it).
  std::vector<uint32_t> Transactions() const {
    std::vector<uint32_t> addresses;
    for (uint32_t value : sim->I2CValues())
      if (!(value & bt848::I2C_NOSTART)) addresses.push_back(value >> 24);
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

TEST_F(RdsChipTest, NoChipOrABt848MeansNoTrafficAfterTheProbe) {
  SIM(*sim, SimSetRdsAddress)(0);
  Open();
  SIM(*sim, SimClearTrace)();
  EXPECT_EQ(Listen(20), "");
  EXPECT_EQ(Transactions(), std::vector<uint32_t>{kChipWrite | 1});
  EXPECT_FALSE(chip.Present());

  SIM(*sim, SimSetRdsAddress)(saa6588::kAddress);
  SIM(*sim, SimSetDeviceId)(0x0350);
  Open();
  SIM(*sim, SimClearTrace)();
  EXPECT_EQ(Listen(20), "");
  EXPECT_TRUE(Transactions().empty());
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
  CardProfile c;
  c.Delay = 3;
  TunerProfile t;
  card.Open(&c, &t);
  SIM(*sim, SimClearTrace)();
  RdsReading blocks[2];
  for (int i = 0; i < 8; ++i) {
    chip.Poll(blocks);
    card.ReadStatus();
  }
  SetHost(recording);
  SimBusTiming timing = sim->BusTiming();
  EXPECT_EQ(timing.transfers, 16u);
  EXPECT_GE(timing.shortestGapUs, 3000u);
  EXPECT_EQ(timing.resultReads, 8u);  // the status reads': the chip's bytes need no pause
  EXPECT_GE(timing.shortestResultWaitUs, 3000u);
}

}  // namespace
