#include "panel/FrontPanelCore.h"

#include <gtest/gtest.h>

#include "PanelFakes.h"
#include "TempDir.h"
#include "TestClock.h"
#include "alarm/Alarm.h"
#include "common/Settings.h"
#include "prop/PropProfile.h"
#include "radio/CommandIds.h"
#include "session/Tuning.h"
#include "survey/StationScan.h"

namespace {

class FrontPanelCoreTest : public testing::Test {
 protected:
  FrontPanelCoreTest() {
    channels.Store(1, 10290, "Europa+");
    channels.Store(2, 10170);
    channels.Store(3, 8750, "Jazz");
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    SkinIniFile::iniFile = dir.File("skin.ini");
    session.Listen(&view);
    session.SetPump(&pump);
  }
  ~FrontPanelCoreTest() override {
    SettingsFile().SetPath("");
    SkinIniFile::iniFile.clear();
  }

  TempDir dir;
  HostRecorder host;
  FakeRadio radio;
  FakeChannels channels;
  FakeView view;
  FakePump pump;
  TestClock clock{LocalTime{2026, 12, 25, 12, 0, 0}};
  RadioSession session{radio, channels, SettingsFile(), clock};
  SweepState& counters = session.Sweeps();
  FrontPanelCore panel{session, view};
};

}  // namespace

TEST_F(FrontPanelCoreTest, SelectChannelShowsItsLine) {
  struct {
    int n;
    const char* line;
  } cases[] = {{1, "1. Europa+"}, {2, "2.  - -"}, {7, "* * *"}};
  for (const auto& c : cases) {
    view.hint = "+0.15";
    session.SelectChannel(c.n, true);
    EXPECT_EQ(radio.channel, c.n);
    EXPECT_EQ(view.channelLine, c.line);
    EXPECT_EQ(view.hint, "");
  }
  EXPECT_TRUE(view.listRows.empty());  // no list open
}

TEST_F(FrontPanelCoreTest, SelectChannelSyncsTheOpenListOnlyWhenAsked) {
  view.listOpen = true;
  session.SelectChannel(3, true);
  session.SelectChannel(2, false);
  EXPECT_EQ(view.listRows, (std::vector<int>{3}));
}

TEST_F(FrontPanelCoreTest, ArrowsShowTheOffsetFromTheChannel) {
  session.SelectChannel(1, true);  // 102.90
  radio.frequency = 10290;
  struct {
    int command;
    Frequency frequency;
    const char* hint;
  } steps[] = {{kCmdArrowUp, 10305, "+0.15"}, {kCmdArrowDown, 10290, ""},   {kCmdArrowDown, 10275, "-0.15"},
               {kCmdGridUp, 10280, "-0.10"},  {kCmdGridUp, 10285, "-0.05"}, {kCmdGridUp, 10290, ""},
               {kCmdGridDown, 10285, "-0.05"}};
  for (const auto& s : steps) {
    EXPECT_TRUE(panel.OnCommand(s.command));
    EXPECT_EQ(radio.frequency, s.frequency) << s.command;
    EXPECT_EQ(view.hint, s.hint) << s.command;
  }
  EXPECT_EQ(view.channelLine, "1. Europa+");  // tuning leaves the channel line
}

TEST_F(FrontPanelCoreTest, OffsetOfAChannelWithoutEntryAndAtTheRangeEnd) {
  radio.channel = 9;  // no entry: measured from 102.90
  panel.OnFrequencySlider(10300);
  EXPECT_EQ(view.hint, "+0.10");
  radio.channel = 1;
  radio.frequency = 10990;
  panel.OnCommand(kCmdArrowUp);  // asks 111.05, tunes the end of the range
  EXPECT_EQ(radio.frequency, 11000);
  EXPECT_EQ(view.hint, "+7.10");
}

// A radio may report any frequency (a damaged "Freq" and no card): every
// step from it stays within the type.
TEST_F(FrontPanelCoreTest, StepsAtTheEndsOfTheNumbersSaturate) {
  radio.minimum = INT32_MIN;
  radio.maximum = INT32_MAX;
  const struct {
    Frequency from;
    int command;
    Frequency tuned;
  } cases[] = {
      {INT32_MAX - 5, kCmdArrowUp, INT32_MAX}, {INT32_MIN + 5, kCmdArrowDown, INT32_MIN},
      {INT32_MAX - 1, kCmdGridUp, INT32_MAX},  {INT32_MIN + 1, kCmdGridDown, INT32_MIN},
      {INT32_MIN, kCmdGridUp, INT32_MIN + 3},
  };
  for (const auto& c : cases) {
    radio.frequency = c.from;
    panel.OnCommand(c.command);
    EXPECT_EQ(radio.frequency, c.tuned) << c.from << " " << c.command;
  }
}

TEST_F(FrontPanelCoreTest, ArrowsWithTheListOpenStepChannels) {
  view.listOpen = true;
  panel.OnCommand(kCmdArrowUp);
  panel.OnCommand(kCmdArrowDown);
  EXPECT_EQ(view.posted, (std::vector<int>{kCmdPreviousChannel, kCmdNextChannel}));
  EXPECT_TRUE(radio.tuned.empty());
}

TEST_F(FrontPanelCoreTest, ChannelStepsWrapThroughZero) {
  radio.channel = 2;
  std::vector<int> visited;
  for (int command :
       {kCmdNextChannel, kCmdNextChannel, kCmdNextChannel, kCmdPreviousChannel, kCmdPreviousChannel}) {
    panel.OnCommand(command);
    visited.push_back(radio.channel);
  }
  EXPECT_EQ(visited, (std::vector<int>{3, 0, 1, 0, 0}));
  EXPECT_EQ(view.channelLine, "* * *");
}

TEST_F(FrontPanelCoreTest, PresetsAndDigits) {
  panel.OnCommand(1303);
  EXPECT_EQ(radio.selected, (std::vector<int>{3}));
  view.controls = {{1307, true}, {1305, false}};
  panel.OnCommand(kCmdDigitFirst + 7);  // a shown preset button is pressed
  EXPECT_EQ(view.presses, (std::vector<int>{1307}));
  panel.OnCommand(kCmdDigitFirst + 5);  // one the skin hides is not
  panel.OnCommand(kCmdDigitFirst + 0);
  EXPECT_EQ(radio.selected, (std::vector<int>{3, 5, 0}));
  EXPECT_EQ(view.focusCalls, 2);
  panel.OnCommand(kCmdPresetLast);
  EXPECT_EQ(radio.selected.back(), 100);
}

TEST_F(FrontPanelCoreTest, StereoAndMute) {
  view.stereoLit = true;  // lit means mono
  panel.OnCommand(kCmdStereo);
  view.stereoLit = false;
  panel.OnCommand(kCmdStereo);
  EXPECT_EQ(radio.stereoCalls, (std::vector<int>{0, 1}));
  panel.OnCommand(kCmdPressStereo);
  EXPECT_EQ(view.presses, (std::vector<int>{kCmdStereo}));
  panel.OnCommand(kCmdMute);
  panel.OnCommand(kCmdMute);
  EXPECT_EQ(radio.muteCalls, (std::vector<int>{1, 0}));
}

TEST_F(FrontPanelCoreTest, EscapeInItsThreeMeanings) {
  counters.scanning = 1;
  panel.OnCommand(kCmdEscape);
  EXPECT_EQ(counters.scanning, 0);
  EXPECT_TRUE(view.endCodes.empty());
  view.listOpen = true;
  panel.OnCommand(kCmdEscape);
  EXPECT_EQ(view.listCommands, (std::vector<int>{kCmdEscape}));
  EXPECT_TRUE(view.endCodes.empty());
  view.listOpen = false;
  panel.OnCommand(kCmdEscape);
  EXPECT_EQ(view.endCodes, (std::vector<int>{2}));
  EXPECT_TRUE(radio.muteCalls.empty());  // the radio is left playing
}

TEST_F(FrontPanelCoreTest, CloseAndCancelMuteAndEnd) {
  view.listOpen = true;
  panel.OnCommand(kCmdClose);
  EXPECT_EQ(view.listCommands, (std::vector<int>{kCmdCancel}));
  EXPECT_EQ(view.posted, (std::vector<int>{kCmdCancel}));
  EXPECT_TRUE(view.endCodes.empty());
  counters.scanning = 1;  // a close inside a scan's pump stops the scan too
  panel.OnCommand(kCmdCancel);
  EXPECT_EQ(view.listCommands, (std::vector<int>{kCmdCancel, kCmdCancel}));
  EXPECT_EQ(radio.muteCalls, (std::vector<int>{1}));
  EXPECT_EQ(view.endCodes, (std::vector<int>{2}));
  EXPECT_EQ(counters.scanning, 0);
}

TEST_F(FrontPanelCoreTest, CancelInsideAScanEndsTheScan) {
  radio.stations = {};  // nothing to find: only the cancel ends it
  pump.onPass = [&](int) { panel.OnPanelCancel(); };
  panel.OnCommand(kCmdScanUp);
  EXPECT_EQ(radio.tuned.size(), static_cast<size_t>(kScanStepsPerPump));
  EXPECT_EQ(view.endCodes, (std::vector<int>{2}));
}

TEST_F(FrontPanelCoreTest, NextSkinCarriesNameAndPoint) {
  dir.Write("skin.ini", "[Etheron]\r\nnextSkin=Amber\r\nxy=40,60\r\n");
  view.listOpen = true;
  panel.OnCommand(kCmdNextSkin);
  EXPECT_EQ(SettingsFile().GetString(kMainSection, "Skin", ""), "Amber");
  EXPECT_EQ(GetPrivateProfilePoint(kMainSection, "xy", {}, SettingsFile()), (SkinPoint{40, 60}));
  EXPECT_EQ(view.listCommands, (std::vector<int>{kCmdCancel}));
  EXPECT_EQ(view.endCodes, (std::vector<int>{4}));
  EXPECT_TRUE(radio.muteCalls.empty());
  EXPECT_TRUE(panel.ListAcrossSkins()) << "the next panel opens the list again";
  view.listOpen = false;
  panel.OnCommand(kCmdNextSkin);
  EXPECT_FALSE(panel.ListAcrossSkins());
}

// The panel's monitor goes with its corner, and a skin file written before
// (the corner alone) drops a monitor left from an earlier run.
TEST_F(FrontPanelCoreTest, NextSkinCarriesThePanelsMonitor) {
  dir.Write("skin.ini", "[Etheron]\r\nnextSkin=Amber\r\nxy=3200,300\r\nmonitor=2880,0,1920,1080\r\nmonitorXy=320,300\r\n");
  dir.Write("Etheron.ini", "[Etheron]\r\nSkin=Graphite\r\n");
  panel.OnCommand(kCmdNextSkin);
  EXPECT_EQ(dir.Read("Etheron.ini"),
            "[Etheron]\r\nSkin=Amber\r\nxy=3200,300\r\nmonitor=2880,0,1920,1080\r\nmonitorXy=320,300\r\n");
  dir.Write("skin.ini", "[Etheron]\r\nnextSkin=Graphite\r\nxy=40,60\r\n");
  panel.OnCommand(kCmdNextSkin);
  EXPECT_EQ(dir.Read("Etheron.ini"), "[Etheron]\r\nSkin=Graphite\r\nxy=40,60\r\n");
}

TEST_F(FrontPanelCoreTest, NextSkinWithoutOneDoesNothing) {
  dir.Write("skin.ini", "[Etheron]\r\nxy=40,60\r\n");
  dir.Write("Etheron.ini", "[Etheron]\r\nSkin=Graphite\r\n");
  panel.OnCommand(kCmdNextSkin);
  EXPECT_EQ(dir.Read("Etheron.ini"), "[Etheron]\r\nSkin=Graphite\r\n");
  EXPECT_TRUE(view.endCodes.empty());
}

TEST_F(FrontPanelCoreTest, OtherCommandsAreLeftToTheWindow) {
  for (int id :
       {kCmdChannelList, kCmdReverbMenu, kCmdMinimise, kCmdAbout, kCmdVolumeUp, 1299, 1401, 40000, 40015})
    EXPECT_FALSE(panel.OnCommand(id)) << id;
  EXPECT_TRUE(radio.tuned.empty() && radio.selected.empty());
}

TEST_F(FrontPanelCoreTest, TimerRunsTheStatusTick) {
  panel.OnTimer();
  EXPECT_EQ(session.Ticks(), 1u);
  EXPECT_EQ(view.glyphs, "0");
}

// Without a card the panel says so once and restores nothing, but the
// clock radio's tick runs: the clock, the alarm's beeps; the card is not read.
TEST_F(FrontPanelCoreTest, StartWithoutACardSaysSoAndOnlyTheClockRadioRuns) {
  AlarmSettings alarm;
  alarm.on = true;
  alarm.minuteOfDay = 12 * 60 + 1;
  ASSERT_TRUE(SaveAlarm(SettingsFile(), alarm));
  FakeSound sound;
  session.SetSound(&sound);
  radio.opensCard = false;
  panel.Start();
  EXPECT_EQ(radio.opens, 1);
  EXPECT_EQ(view.messages, (std::vector<std::string>{"BT848 not found"}));
  EXPECT_TRUE(radio.selected.empty());
  EXPECT_EQ(view.channelLine, "unset");
  EXPECT_TRUE(view.posted.empty());
  EXPECT_EQ(view.timerStarts, 1);
  for (int run = 0; run < 20 * 65; ++run) {
    clock.AdvanceMs(50);
    panel.OnTimer();
  }
  EXPECT_FALSE(view.clockValues.empty());
  EXPECT_GT(sound.beeps, 0) << "the alarm beeps without a card";
  EXPECT_EQ(radio.statusReads, 0);
  EXPECT_EQ(view.glyphs, "");
  session.SetSound(nullptr);
}

// Escape, Exit, OK and the end of the user's session all leave the same
// way: the recording closed before the card is muted (else the file ends
// in silence), the sleep timer's fade given back to the mixer.
TEST_F(FrontPanelCoreTest, EveryWayOutClosesTheRecordingFirstAndGivesTheVolumeBack) {
  FakeSound sound;
  FakeRecorder recorder;
  session.SetSound(&sound);
  session.SetRecorder(&recorder);
  struct Way {
    const char* what;
    std::function<void()> leave;
  } ways[] = {
      {"Escape", [&] { panel.OnCommand(kCmdEscape); }},
      {"Exit", [&] { panel.OnPanelCancel(); }},
      {"OK", [&] { panel.OnCommand(kCmdOk); }},
      {"log-off", [&] { panel.OnEndSession(); }},
  };
  for (const Way& way : ways) {
    radio.muted = 0;
    sound.volume = 48000;
    session.Execute(kCmdRecord);
    session.Execute(kCmdSleep);
    clock.AdvanceSeconds(15 * 60 - 10);
    session.Tick();
    ASSERT_EQ(sound.volume, 16000) << way.what << ": fading";
    bool mutedAtStop = true;
    recorder.onStop = [&] { mutedAtStop = radio.Muted(); };
    way.leave();
    EXPECT_FALSE(recorder.recording) << way.what;
    EXPECT_FALSE(mutedAtStop) << way.what;
    EXPECT_EQ(sound.volume, 48000) << way.what;
    EXPECT_FALSE(session.SleepMinutesLeft()) << way.what;
  }
  session.SetSound(nullptr);
  session.SetRecorder(nullptr);
}

TEST_F(FrontPanelCoreTest, StartShowsTheCardsChannelAndStereoAndStartsTheTimer) {
  radio.channel = 3;
  radio.stereo = 0;
  panel.Start();
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(radio.selected, (std::vector<int>{3}));
  EXPECT_NE(view.channelLine.find("Jazz"), std::string::npos) << view.channelLine;
  EXPECT_TRUE(view.stereoLit) << "the button is lit for the mono choice";
  EXPECT_TRUE(view.posted.empty()) << "the list stays closed without Hide=0";
  EXPECT_EQ(view.timerStarts, 1);
  radio.stereo = 1;
  panel.Start();
  EXPECT_FALSE(view.stereoLit);
}

// The panel shows this before the card's set-up, which then tunes it.
TEST_F(FrontPanelCoreTest, StartFrequencyIsWhatTheStartTunesOrWhatTheOpenCardHolds) {
  channels.Store(1, 10470);
  radio.frequency = 0;  // a card not yet set up, open as far as it knows
  struct {
    const char* settings;
    Frequency shown;
  } cases[] = {{"[Etheron]\r\nChannel=3\r\n", 8750},
               {"", 10470},  // channel 1 when none is stored
               {"[Etheron]\r\nChannel=9\r\n", kDefaultChannelFrequency}};
  for (const auto& c : cases) {
    dir.Write("Etheron.ini", c.settings);
    EXPECT_EQ(panel.StartFrequency(), c.shown) << c.settings;
  }
  panel.Start();
  radio.frequency = 10305;  // tuned off the channels before a skin change
  EXPECT_EQ(panel.StartFrequency(), 10305);
}

TEST_F(FrontPanelCoreTest, ASkinChangesPanelKeepsAFrequencyFoundOffTheChannels) {
  radio.channel = 1;
  panel.Start();
  radio.frequency = 10305;  // found with the arrows, stored nowhere
  radio.selected.clear();
  FrontPanelCore nextSkin(session, view, false);
  nextSkin.Start();
  EXPECT_TRUE(radio.selected.empty());
  EXPECT_EQ(radio.frequency, 10305);
  EXPECT_EQ(view.channelLine, "1. Europa+");
  EXPECT_EQ(view.hint, "+0.15");
}

TEST_F(FrontPanelCoreTest, StartOpensTheListTheSkinKeepsOpenOrTheSkinChangeCarried) {
  dir.Write("skin.ini", "[Channels]\r\nHide=0\r\n");
  panel.Start();
  EXPECT_EQ(view.posted, (std::vector<int>{kCmdChannelList}));
  dir.Write("skin.ini", "[Channels]\r\nHide=1\r\n");
  view.posted.clear();
  FrontPanelCore carried(session, view, true);
  carried.Start();
  EXPECT_EQ(view.posted, (std::vector<int>{kCmdChannelList}));
  view.posted.clear();
  carried.Start();
  EXPECT_TRUE(view.posted.empty()) << "used once";
  EXPECT_TRUE(view.posted.empty());
}

TEST_F(FrontPanelCoreTest, ShowCardStateAfterAReopenSaysAMissingCardOrShowsTheCard) {
  radio.ready = false;
  panel.ShowCardState();
  EXPECT_EQ(view.messages, (std::vector<std::string>{"BT848 not found"}));
  EXPECT_EQ(view.timerStarts, 0);
  EXPECT_EQ(radio.opens, 0) << "the sheet reopened the card already";
  radio.ready = true;
  radio.channel = 1;
  radio.stereo = 0;
  panel.ShowCardState();
  EXPECT_EQ(view.messages.size(), 1u);
  EXPECT_NE(view.channelLine.find("Europa+"), std::string::npos) << view.channelLine;
  EXPECT_TRUE(radio.selected.empty()) << "shown, not tuned";
  EXPECT_TRUE(view.stereoLit);
  EXPECT_EQ(view.timerStarts, 1);
}
