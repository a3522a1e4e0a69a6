// The tuner code as the plug-in uses it (kPluginCardUse), against the
// simulated card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "SimFixture.h"
#include "common/Settings.h"
#include "tuner/Bt848.h"
#include "tuner/TunerCard.h"

namespace {

using ::testing::ElementsAre;

class TunerPluginTest : public SimCardTest {};

TEST_F(TunerPluginTest, PausesAFixedFiveMilliseconds) {
  dir.Write("Etheron.ini", "[Card]\r\nDelay=40\r\n");
  CardProfile card = LoadCardProfile("Card", kPluginCardUse);
  EXPECT_EQ(card.Delay, CardProfile{}.Delay) << "the plug-in reads no Delay";
  card.Delay = 40;  // nor would it use one
  TunerProfile tuner;
  TunerCard radio(kPluginCardUse);
  radio.Open(&card, &tuner);
  ASSERT_TRUE(radio.IsOpen());
  host.waits.clear();
  radio.SetFrequency(8750);
  radio.SetFrequency(10290);
  EXPECT_THAT(host.waits, ElementsAre(5000, 5000, 5000, 5000));
}

TEST_F(TunerPluginTest, NoTwoTransfersCloserThanFiveMillisecondsOnTheRealClock) {
  Host* recording = SetHost(nullptr);
  CardProfile card;
  TunerProfile tuner;
  {
    TunerCard radio(kPluginCardUse);
    radio.Open(&card, &tuner);
    radio.SetFrequency(8750);
    radio.SetStereo(0);
  }
  TunerCard next(kPluginCardUse);  // a card opened right after the last one went away
  next.Open(&card, &tuner);
  next.SetFrequency(10290);
  SetHost(recording);
  SimBusTiming timing = sim->BusTiming();
  EXPECT_GE(timing.transfers, 12u);
  EXPECT_GE(timing.shortestGapUs, 5000u);
}

TEST_F(TunerPluginTest, WritesNoSettings) {
  dir.Write("Etheron.ini", "[Etheron]\r\nStereo=0\r\nFreq=10470\r\n");
  const std::string before = dir.Read("Etheron.ini");
  CardProfile card;
  TunerProfile tuner;
  TunerCard radio(kPluginCardUse);
  radio.Open(&card, &tuner);
  radio.SetFrequency(10290);
  radio.SetStereo(1);
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
  EXPECT_EQ(SIM(*sim, SimTunedFrequencyKHz)(), 102900);
  EXPECT_EQ(SIM(*sim, SimBandByte)(), 0xA5u);
}

// Only the plug-in's set-up clears pin 12's output; the program's leaves it.
TEST_F(TunerPluginTest, SetUpClearsGpioOutputBit12) {
  const std::pair<CardUse, uint32_t> cases[] = {{kPluginCardUse, 0x002Fu}, {CardUse{}, 0x102Fu}};
  for (const auto& [use, outEn] : cases) {
    // Another program left pin 12 enabled.
    auto map = SIM(*sim, memoryMap);
    uint32_t r1 = 0, r2 = 0, r3 = 0;
    ASSERT_EQ(SIM(*sim, pciGetHardwareResources)(0x109E, 0x036E, &r1, &r2, &r3), 0);
    ASSERT_NE(map(r1, r2), 0u);
    SIM(*sim, memoryWrite)(bt848::GPIO_OUT_EN, 0x1020);
    CardProfile card;
    TunerProfile tuner;
    {
      TunerCard radio(use);
      radio.Open(&card, &tuner);
      EXPECT_EQ(SIM(*sim, SimPeekRegister)(bt848::GPIO_OUT_EN), outEn);
      EXPECT_EQ(SIM(*sim, SimIsMuted)(), 0);
    }
    SIM(*sim, memoryUnmap)(r1, r2);
  }
}

}  // namespace
