// The panel's logic on the real TunerCard and the simulated card.
#include "session/CardRadio.h"

#include <gtest/gtest.h>

#include "PanelOnCard.h"
#include "common/Settings.h"
#include "radio/CommandIds.h"
#include "tuner/Bt848.h"

using CardRadioTest = PanelOnCardTest;

TEST_F(CardRadioTest, ScanFindsTheNeighbouringStations) {
  Open();
  ASSERT_TRUE(card.IsOpen());
  struct {
    int command;
    Frequency from;
    Frequency station;
  } cases[] = {{kCmdScanUp, 10290, 10470},
               {kCmdScanDown, 10290, 10170},
               {kCmdScanUp, 10470, 10650},
               {kCmdScanDown, 9850, 9520}};
  for (const auto& c : cases) {
    card.SetFrequency(c.from);
    panel.OnCommand(c.command);
    EXPECT_EQ(card.frequency, c.station) << c.from;
    EXPECT_EQ(TunedOnCard(), c.station) << c.from;
    EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Freq", 0), static_cast<unsigned>(c.station));
    EXPECT_EQ(counters.scanning, 0);
  }
  EXPECT_EQ(view.channelLine, "unset");  // the scan leaves the channel line
}

// A scan and a survey hand the pump's painting to the card for as long as
// they run, and only then; the bus sees the same transfers with it as
// without it.
TEST_F(CardRadioTest, ScanAndSurveyPaintInsideThePausesWithTheSameTransfers) {
  struct Painting : PauseWork {
    void RunUntil(int64_t busFreeAt) override {
      ++calls;
      if (busFreeAt <= *now) early = true;
    }
    const int64_t* now;
    int calls = 0;
    bool early = false;
  } painting;
  painting.now = &host.now;
  Open();
  ASSERT_TRUE(card.IsOpen());
  auto transfers = [&](int command, PauseWork* work) {
    card.SetFrequency(10290);
    card.WaitForBus();
    SIM(*sim, SimClearTrace)();
    pump.work = work;
    painting.calls = 0;
    panel.OnCommand(command);
    std::vector<uint32_t> values;
    for (const SimTraceEntry& e : sim->Writes(bt848::I2C)) values.push_back(e.value);
    return values;
  };
  for (int command : {kCmdScanUp, kCmdFindStations}) {
    std::vector<uint32_t> without = transfers(command, nullptr);
    std::vector<uint32_t> with = transfers(command, &painting);
    EXPECT_EQ(with, without) << command;
    EXPECT_GE(painting.calls, static_cast<int>(with.size()) / 2) << command;
    EXPECT_FALSE(painting.early) << command;
    int during = painting.calls;
    card.SetFrequency(10300);
    card.ReadStatus();
    EXPECT_EQ(painting.calls, during) << "nothing left on the card after " << command;
  }
}

TEST_F(CardRadioTest, StatusGlyphAndRemoteFromTheCard) {
  Open(1);
  view.controls = {{kCmdChannelList, true}};
  SIM(*sim, SimSetStatusOverride)(0x51);
  SIM(*sim, SimHoldRemoteKey)(1, 14);  // "TVPhone" channel list key
  panel.OnTimer();
  EXPECT_EQ(view.glyphs, "a");
  EXPECT_EQ(view.presses, (std::vector<int>{kCmdChannelList}));
  SIM(*sim, SimHoldRemoteKey)(1, 27);  // next channel: no such control
  SIM(*sim, SimHoldRemoteKey)(1, -1);
  panel.OnTimer();
  SIM(*sim, SimHoldRemoteKey)(1, 27);
  panel.OnTimer();
  EXPECT_EQ(view.posted, (std::vector<int>{kCmdNextChannel}));
}

TEST_F(CardRadioTest, WithoutARemoteNoRemoteRegisterIsTouched) {
  Open(0);
  SIM(*sim, SimClearTrace)();
  panel.OnTimer();
  EXPECT_TRUE(sim->Writes(bt848::GPIO_REG_INP).empty());
  EXPECT_TRUE(sim->Writes(bt848::GPIO_DMA_CTL).empty());
  EXPECT_EQ(view.glyphs.size(), 1u);
}

TEST_F(CardRadioTest, WithoutACardCommandsRunAndThePanelCloses) {
  SIM(*sim, SimSetDeviceId)(0);
  Open();
  ASSERT_FALSE(card.IsOpen());
  SIM(*sim, SimClearTrace)();
  session.SelectChannel(1, true);
  for (int command : {kCmdArrowUp, kCmdGridUp, kCmdNextChannel, kCmdStereo, kCmdMute, kCmdDigitFirst + 3,
                      kCmdScanUp, kCmdScanDown})
    EXPECT_TRUE(panel.OnCommand(command)) << command;
  panel.OnTimer();
  EXPECT_TRUE(view.glyphs.empty());
  EXPECT_EQ(view.clockValues.size(), 1u);
  panel.OnPanelCancel();
  EXPECT_EQ(view.endCodes, (std::vector<int>{2}));
  EXPECT_EQ(card.muted, 1);
  EXPECT_TRUE(sim->Trace().empty());  // nothing reached the registers
}
