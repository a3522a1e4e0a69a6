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
    EXPECT_EQ(card.CurrentFrequency(), c.station) << c.from;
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
  // The survey's naming pass after the sweep would talk to the RDS chip of
  // only the first run, whose stations are new; without a chip it probes
  // once per open, here before the runs.
  SIM(*sim, SimSetRdsAddress)(0);
  Open();
  ASSERT_TRUE(card.IsOpen());
  RdsReading probe[2];
  radio.ReadRds(probe);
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
  // The view has no next channel control, so the command is posted rather than pressed. The two
  // ticks together post it once, although the key is held twice with a release between.
  SIM(*sim, SimHoldRemoteKey)(1, 27);  // next channel: no such control
  SIM(*sim, SimHoldRemoteKey)(1, -1);
  panel.OnTimer();
  SIM(*sim, SimHoldRemoteKey)(1, 27);
  panel.OnTimer();
  EXPECT_EQ(view.posted, (std::vector<int>{kCmdNextChannel}));
}

// The GPIO registers must see no writes when the panel is opened with remote type 0, while the
// tick still draws its one status glyph.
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
  EXPECT_TRUE(card.Muted());
  EXPECT_TRUE(sim->Trace().empty());  // nothing reached the registers
}

// What the program keeps of a tune: "Freq" and the frequency's displays,
// the clamped frequency, written after the band's transfer and before the
// divider's, whoever tunes the card (a bare card's tune as well: the panel's
// radio hands the card its tune work).
TEST_F(CardRadioTest, ATuneKeepsFreqAndPaintsBetweenTheBandAndTheDivider) {
  Open();
  ASSERT_TRUE(card.IsOpen());
  struct {
    Frequency asked;
    Frequency kept;
  } cases[] = {{8750, 8750}, {10290, 10290}, {90000, 80000}, {6000, 6400}};  // each in another band
  size_t transfersAtShow = 0;
  unsigned freqAtShow = 0;
  display.onShow = [&] {
    transfersAtShow = sim->Writes(bt848::I2C).size();
    freqAtShow = SettingsFile().GetInt(kMainSection, "Freq", 0);
  };
  for (const auto& c : cases) {
    SIM(*sim, SimClearTrace)();
    display.shownKHz.clear();
    radio.SetFrequency(c.asked);
    EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Freq", 0), static_cast<unsigned>(c.kept)) << c.asked;
    EXPECT_EQ(display.shownKHz.back(), c.kept * 10) << c.asked;
    EXPECT_EQ(display.slider.back(), c.kept) << c.asked;
    EXPECT_EQ(display.shownKHz.size(), 1u) << "once a tune";
    EXPECT_EQ(transfersAtShow, 1u) << "after the band's transfer " << c.asked;
    EXPECT_EQ(sim->Writes(bt848::I2C).size(), 2u) << "and before the divider's " << c.asked;
    EXPECT_NE(freqAtShow, static_cast<unsigned>(c.kept)) << "written after the display " << c.asked;
  }
  display.onShow = nullptr;
  TunerProfile wide;  // limits from a damaged settings file: held to 0 .. 100 GHz
  wide.FM1 = INT32_MIN;
  wide.FU2 = INT32_MAX;
  card.Open(nullptr, &wide);
  radio.SetFrequency(INT32_MAX);
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Freq", 0), static_cast<unsigned>(kMaxFrequency));
}

TEST_F(CardRadioTest, OpenCardSetsUpOn9975AndKeepsTheStoredStereo) {
  SettingsFile().WriteInt(kMainSection, "Freq", 10470);
  radio.OpenCard();
  ASSERT_TRUE(card.IsOpen());
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Freq", 0), 9975u);
  EXPECT_EQ(SettingsFile().GetString(kMainSection, "Stereo", "none"), "1") << "the set-up's stereo kept";
  EXPECT_EQ(display.shownKHz.back(), 99750);

  SettingsFile().WriteString(kMainSection, "Stereo", nullptr);
  SIM(*sim, SimSetDeviceId)(0);
  radio.OpenCard();
  ASSERT_FALSE(card.IsOpen());
  EXPECT_EQ(SettingsFile().GetString(kMainSection, "Stereo", "none"), "none") << "no set-up, nothing kept";
}

TEST_F(CardRadioTest, StereoAndChannelAreKept) {
  Open();
  radio.SetStereo(0);
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Stereo", 9), 0u);
  EXPECT_EQ(card.Stereo(), 0);

  WriteChannel(3, 9850, "Dance Wave");
  SIM(*sim, SimClearTrace)();
  radio.SelectChannel(3);
  EXPECT_EQ(TunedOnCard(), 9850);
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Channel", 0), 3u);
  std::vector<SimTraceEntry> gpio = sim->Writes(bt848::GPIO_DATA);
  ASSERT_EQ(gpio.size(), 2u);
  EXPECT_EQ(gpio[0].value & 0xF, 0x2u);  // muted during the tune
  EXPECT_EQ(gpio[1].value & 0xF, 0x4u);
  radio.SelectChannel(12);  // no K12
  EXPECT_EQ(card.CurrentFrequency(), 10290);
  EXPECT_EQ(card.Channel(), 12);
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Channel", 0), 12u);
}

// The store's channel on a frequency is the one a selection would tune
// there; taking it as current writes "Channel" and sends nothing.
TEST_F(CardRadioTest, TheChannelOnAFrequencyIsTakenWithoutATune) {
  Open();
  SettingsFile().WriteString(kChannelsSection, "K05", "9850 ; no key K5");
  WriteChannel(4, 9850, "Dance Wave");
  WriteChannel(3, 9850, "Dance Again");
  WriteChannel(2, 10470, "Rock Line");
  EXPECT_EQ(channels.ChannelOn(9850), 4) << "the first listed that K<n> names";
  EXPECT_EQ(channels.ChannelOn(10470), 2);
  EXPECT_EQ(channels.ChannelOn(10290), 0);
  SIM(*sim, SimClearTrace)();
  radio.AdoptChannel(4);
  EXPECT_EQ(card.Channel(), 4);
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Channel", 0), 4u);
  EXPECT_TRUE(sim->Writes(bt848::I2C).empty());
  EXPECT_TRUE(sim->Writes(bt848::GPIO_DATA).empty());
}

// A failed status read says why on the hint line, for two seconds.
TEST_F(CardRadioTest, FailedStatusReadGivesTheHint) {
  CardProfile c;
  TunerProfile deaf;
  deaf.I2C = 0xC0;  // nothing answers there
  card.Open(&c, &deaf);
  card.SetFrequency(8750);
  EXPECT_EQ(radio.ReadStatus(), 4);
  card.SetFrequency(10290);
  EXPECT_EQ(radio.ReadStatus(), 3);
  ASSERT_EQ(display.hints.size(), 2u);
  EXPECT_EQ(display.hints[0], std::make_pair(std::string("ReadI2C"), 2000u));

  SIM(*sim, SimSetDeviceId)(0);
  Open();
  radio.ReadStatus();
  ASSERT_EQ(display.hints.size(), 3u);
  EXPECT_EQ(display.hints[2].first, "ReadBT");
  SIM(*sim, SimSetDeviceId)(0x0350);
  Open();
  radio.ReadStatus();  // answered: nothing said
  EXPECT_EQ(display.hints.size(), 3u);
}

namespace {
// The recording's cues as the session hands them to its recorder.
struct CueLog : PanelRecorder {
  std::vector<std::string> cues;
  bool on = false;
  std::string Start(const std::string&, const Station& s) override {
    on = true;
    cues.push_back(StationLabel(s));
    return "";
  }
  void Retune(const Station& s) override { cues.push_back(StationLabel(s)); }
  std::string Tick() override { return ""; }
  std::string Stop() override { return on = false, ""; }
  bool Recording() const override { return on; }
  std::string HintText() const override { return "REC"; }
};
}  // namespace

// A skin change makes a new panel over the one session: the recording gets
// one cue per change of station, none per panel.
TEST_F(CardRadioTest, ASkinChangeDuringARecordingAddsNoCue) {
  SettingsFile().WriteString("Channels", "K1", "10290 ; Europa+");
  SettingsFile().WriteString("Channels", "K2", "8850 ; Radio 7");
  SettingsFile().WriteString("Etheron", "Channel", "1");
  CueLog recorder;
  session.SetRecorder(&recorder);
  panel.Start();
  session.Execute(kCmdRecord);
  session.SelectChannel(2, true);
  for (int skin = 0; skin < 3; ++skin) {
    FrontPanelCore next{session, view};
    next.Start();
    session.Tick();
  }
  EXPECT_EQ(recorder.cues, (std::vector<std::string>{"Europa+ 102.90", "Radio 7 88.50"}));
}
