/*
 * Checks the remote control from key to command: ReadRemoteCode polls the card for a code, and
 * RemoteCommand looks the code up in a table chosen by the remote type. The lookup tests need no
 * card. The polling tests open a TunerCard on the simulated card, hold a key there and poll it.
 */
#include "tuner/Remote.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "SimFixture.h"
#include "tuner/Bt848.h"
#include "tuner/TunerCard.h"

namespace {

using ::testing::ElementsAre;

struct CommandCase {
  int type;
  int code;
  int command;
};

// Type 1 has a table to itself and the other types here share the second: code 13 is 32776 for
// type 1 but 40013 for type 3. An unknown code gives 0.
TEST(RemoteCommand, LooksUpTheTableOfTheType) {
  const CommandCase cases[] = {
      {1, 16, 40002}, {1, 10, 40001},  {1, 26, 0},     {1, 9, 2},  {1, 13, 32776},   {1, 21, 32776},
      {1, 0, 32773},  {1, 1, 40013},   {2, 56, 40002}, {2, 79, 2}, {2, 74, 32776},   {2, 75, 32776},
      {2, 0, 0},      {2, 172, 32773}, {3, 13, 40013}, {3, 16, 0}, {-1, 156, 32772}, {0, 59, 40001},
  };
  for (const CommandCase& c : cases) {
    EXPECT_EQ(RemoteCommand(c.type, c.code), c.command) << "type " << c.type << " code " << c.code;
  }
}

TEST(RemoteCommand, EachTableHoldsEveryCodeOnce) {
  for (const RemoteKey* table : {kTvPhoneKeys, kTvPhone98Keys}) {
    std::set<int> codes;
    for (size_t i = 0; i < kRemoteKeyCount; ++i) codes.insert(table[i].code);
    EXPECT_EQ(codes.size(), kRemoteKeyCount);
  }
  std::set<int> fiveBit;
  for (const RemoteKey& key : kTvPhoneKeys) fiveBit.insert(key.code);
  // One comparison covers both sides: every five-bit code but 26 has to be in the table, and 26
  // must not.
  for (int code = 0; code < 32; ++code) EXPECT_EQ(fiveBit.count(code) == 0, code == 26) << code;
}

class RemoteRead : public SimCardTest {
 protected:
  // The key is in the low byte, where 0xFF means no key.
  std::vector<int> Poll(TunerCard& card, int polls) {
    std::vector<int> codes;
    for (int i = 0; i < polls; ++i) codes.push_back(card.ReadRemoteCode() & 0xFF);
    return codes;
  }
  void OpenWith(TunerCard& card, int32_t useRemote) {
    CardProfile c;
    c.UseRemote = useRemote;
    TunerProfile t;
    card.Open(&c, &t);
    ASSERT_TRUE(card.IsOpen());
    // The repeat counter is process-wide: a poll without a key resets it.
    if (useRemote != 2) {
      EXPECT_EQ(card.ReadRemoteCode() & 0xFF, 0xFF);
    }
  }
};

// Poll 1 reports the key, polls 2 to 5 stay silent, and from poll 6 on each one repeats it.
TEST_F(RemoteRead, TvPhoneHeldKeyReportsFirstThenRepeatsAfterFourPolls) {
  TunerCard card;
  OpenWith(card, 1);
  SIM(*sim, SimHoldRemoteKey)(1, 22);
  EXPECT_THAT(Poll(card, 8), ElementsAre(22, 0xFF, 0xFF, 0xFF, 0xFF, 22, 22, 22));
  SIM(*sim, SimHoldRemoteKey)(1, -1);
  EXPECT_THAT(Poll(card, 1), ElementsAre(0xFF));
  SIM(*sim, SimHoldRemoteKey)(1, 9);  // a new press is reported at once
  EXPECT_THAT(Poll(card, 2), ElementsAre(9, 0xFF));
  EXPECT_EQ(SIM(*sim, SimPeekRegister)(bt848::GPIO_REG_INP) & 0xFF000000u, 0u);
}

TEST_F(RemoteRead, TvPhone98ReportsEveryPollAndReleasesThePins) {
  TunerCard card;
  OpenWith(card, 2);
  EXPECT_THAT(Poll(card, 1), ElementsAre(0xFF));
  SIM(*sim, SimHoldRemoteKey)(2, 156);
  EXPECT_THAT(Poll(card, 3), ElementsAre(156, 156, 156));
  EXPECT_EQ(RemoteCommand(2, 156), 32772);
  EXPECT_EQ(SIM(*sim, SimPeekRegister)(bt848::GPIO_DATA) & 0x7FC2u, 0u);
  EXPECT_EQ(SIM(*sim, SimPeekRegister)(bt848::GPIO_OUT_EN) & 0x7000u, 0x7000u);
  EXPECT_EQ(SIM(*sim, SimPeekRegister)(bt848::GPIO_DMA_CTL) & 0x4u, 0x4u);
}

TEST_F(RemoteRead, OtherTypesReadTheTvPhoneWay) {
  for (int32_t type : {3, -1}) {
    TunerCard card;
    OpenWith(card, type);
    SIM(*sim, SimHoldRemoteKey)(1, 13);
    EXPECT_THAT(Poll(card, 1), ElementsAre(13)) << type;
    EXPECT_EQ(RemoteCommand(type, 13), 40013);  // looked up in the "TVPhone98" table
    // Without the release, the next round's opening poll would not reset the repeat count, and
    // code 13 would fall into the silent polls.
    SIM(*sim, SimHoldRemoteKey)(1, -1);
  }
}

// With no device found, Open leaves the card failed, and the register read behind ReadRemoteCode
// raises.
TEST_F(RemoteRead, CardNotOpenRaises) {
  SIM(*sim, SimSetDeviceId)(0);
  TunerCard card;
  CardProfile c;
  c.UseRemote = 1;
  card.Open(&c, nullptr);
  CExcept error{};
  EXPECT_FALSE(TryCardOperation([&] { card.ReadRemoteCode(); }, &error));
  EXPECT_STREQ(error.text, "ReadBT");
}

}  // namespace
