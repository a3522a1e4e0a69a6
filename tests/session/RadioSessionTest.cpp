// The radio session over fakes of the card and the store: which commands
// are the radio's, the alarm's rule, and the boxes one after another.
#include "session/RadioSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PanelFakes.h"
#include "TempDir.h"
#include "TestClock.h"
#include "alarm/Alarm.h"
#include "common/Settings.h"
#include "radio/CommandIds.h"

namespace {

class RadioSessionTest : public testing::Test {
 protected:
  RadioSessionTest() {
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    channels.Store(1, 10290, "Europa+");
    session.Listen(&view);
  }
  ~RadioSessionTest() override { SettingsFile().SetPath(""); }

  TempDir dir;
  HostRecorder host;
  FakeRadio radio;
  FakeChannels channels;
  FakeView view;
  TestClock clock{LocalTime{2026, 12, 25, 12, 0, 0}};
  RadioSession session{radio, channels, SettingsFile(), clock};
};

// A box whose loop runs the status timer, as Windows' boxes do: the first
// box asks for a second one while it is open.
class BoxView : public RadioEvents {
 public:
  explicit BoxView(RadioSession& session) : session_(session) {}
  void MessageDue(const std::string& text) override {
    shown.push_back(text);
    ++open_;
    deepest = std::max(deepest, open_);
    if (shown.size() == 1) session_.Execute(kCmdRecord);
    --open_;
  }
  std::vector<std::string> shown;
  int deepest = 0;

 private:
  RadioSession& session_;
  int open_ = 0;
};

// What the session tells of the clock radio.
struct ClockRadioNews : RadioEvents {
  void AlarmSounds() override { ++alarms; }
  void CloseWanted() override { ++closes; }
  int alarms = 0;
  int closes = 0;
};

}  // namespace

TEST_F(RadioSessionTest, TheRadiosCommandsRunAndThePanelsAreLeftToIt) {
  for (int id : {kCmdPresetFirst + 1, kCmdNextChannel, kCmdPreviousChannel, kCmdGridUp, kCmdGridDown, kCmdMute,
                 kCmdRecord, kCmdSleep, kCmdSnooze})
    EXPECT_TRUE(session.Execute(id)) << id;
  for (int id : {kCmdDigitFirst + 1, kCmdArrowUp, kCmdStereo, kCmdPressStereo, kCmdClose, kCmdNextSkin, kCmdOk,
                 kCmdCancel, kCmdChannelList, kCmdVolumeUp, kCmdRestore, kCmdAlarm})
    EXPECT_FALSE(session.Execute(id)) << id;
  // Escape is the radio's only while it stops a sweep.
  EXPECT_FALSE(session.Execute(kCmdEscape));
  session.Sweeps().scanning = 1;
  EXPECT_TRUE(session.Execute(kCmdEscape));
  EXPECT_EQ(session.Sweeps().scanning, 0);
}

TEST_F(RadioSessionTest, AnyCommandButSnoozeRestoreAndAlarmEndsTheAlarm) {
  for (int command : {kCmdNextChannel, kCmdMute, kCmdVolumeUp, kCmdSleep, kCmdPresetFirst + 3, kCmdEscape})
    EXPECT_TRUE(DismissesAlarm(command)) << command;
  for (int command : {kCmdSnooze, kCmdRestore, kCmdAlarm}) EXPECT_FALSE(DismissesAlarm(command)) << command;
}

TEST_F(RadioSessionTest, ATuneIsToldWithItsOffsetAndAChannelWithItsEntry) {
  session.SelectChannel(1, true);
  EXPECT_EQ(view.channelLine, "1. Europa+");
  EXPECT_EQ(view.hint, "");
  session.Tune(10305);
  EXPECT_EQ(radio.frequency, 10305);
  EXPECT_EQ(view.hint, "+0.15");
  EXPECT_EQ(view.channelLine, "1. Europa+") << "a tune keeps the channel line";
}

// A tune that lands on a stored channel's frequency (the band view, the
// slider, the command line, a scan's stop) makes that channel current; the
// offset is for a frequency that is no channel's.
TEST_F(RadioSessionTest, ATuneOnAStoredChannelsFrequencyMakesThatChannelCurrent) {
  channels.Store(5, 7010, "Jazz Line");
  channels.Store(6, 9520, "Retro Gold");
  channels.Store(9, 9520, "Retro Again");
  session.SelectChannel(5, true);
  view.listOpen = true;
  radio.tuned.clear();
  struct {
    Frequency f;
    int channel;
    const char* line;
    const char* hint;
  } cases[] = {
      {9520, 6, "6. Retro Gold", ""},  // the first of two channels on 95.20
      {9535, 6, "6. Retro Gold", "+0.15"},
      {10290, 1, "1. Europa+", ""},
      {10305, 1, "1. Europa+", "+0.15"},
  };
  for (const auto& c : cases) {
    session.Tune(c.f);
    EXPECT_EQ(radio.channel, c.channel) << c.f;
    EXPECT_EQ(view.channelLine, c.line) << c.f;
    EXPECT_EQ(view.hint, c.hint) << c.f;
  }
  EXPECT_EQ(radio.tuned, (std::vector<Frequency>{9520, 9535, 10290, 10305})) << "one tune each";
  EXPECT_EQ(radio.adopted, (std::vector<int>{6, 1}));
  EXPECT_EQ(view.listRows, (std::vector<int>{6, 1})) << "the open list selects the row";
  // The current channel keeps its place beside another on its frequency.
  session.SelectChannel(9, true);
  session.Tune(9535);
  session.Tune(9520);
  EXPECT_EQ(radio.channel, 9);
  EXPECT_EQ(view.channelLine, "9. Retro Again");
  // A scan that stops on a channel's frequency is a tune that lands there.
  radio.stations = {10290};
  radio.frequency = 10150;
  session.Execute(kCmdScanUp);
  EXPECT_EQ(radio.frequency, 10290);
  EXPECT_EQ(view.channelLine, "1. Europa+");
  EXPECT_EQ(view.hint, "");
}

// The card's mute is told as it changes, however it changed: the mute
// command, the snooze and the sleep timer through the session, a tune or a
// sweep's step that gives the sound back.
TEST_F(RadioSessionTest, TheCardsMuteIsToldWhenItChanges) {
  session.Tick();
  view.mutes.clear();
  session.Execute(kCmdMute);
  session.Execute(kCmdMute);
  session.SetMute(true);
  EXPECT_EQ(view.mutes, (std::vector<bool>{true, false, true}));
  radio.muted = 0;  // as a sweep's step leaves the card
  session.Tick();
  session.Tick();
  EXPECT_EQ(view.mutes, (std::vector<bool>{true, false, true, false})) << "told once";
}

TEST_F(RadioSessionTest, ABoxAskedForInsideABoxWaitsForItToClose) {
  BoxView boxes(session);
  session.Listen(&boxes);
  // Without a recorder, the REC command's refusal is a box.
  session.Execute(kCmdRecord);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{kNoRecorderText, kNoRecorderText}));
  EXPECT_EQ(boxes.deepest, 1) << "the second box opened after the first closed";
}

TEST_F(RadioSessionTest, TheAlarmSoundsOnTheTickAndAnyCommandButTheSnoozeEndsIt) {
  AlarmSettings alarm;
  alarm.on = true;
  alarm.minuteOfDay = 12 * 60 + 1;
  alarm.channel = 1;
  ASSERT_TRUE(SaveAlarm(SettingsFile(), alarm));
  ClockRadioNews news;
  session.Listen(&news);
  radio.muted = 1;
  session.Tick();
  clock.AdvanceSeconds(60);
  session.Tick();
  ASSERT_TRUE(session.AlarmSounding());
  EXPECT_EQ(news.alarms, 1) << "the panel is asked to come forward";
  EXPECT_EQ(radio.channel, 1);
  EXPECT_FALSE(radio.Muted());

  session.Execute(kCmdSnooze);
  EXPECT_FALSE(session.AlarmSounding());
  EXPECT_TRUE(radio.Muted()) << "the snooze keeps it quiet";
  clock.AdvanceSeconds(9 * 60);
  session.Tick();
  ASSERT_TRUE(session.AlarmSounding()) << "and it sounds again after 9 minutes";

  session.Execute(kCmdGridUp);
  EXPECT_FALSE(session.AlarmSounding()) << "a tune ends it";
  EXPECT_EQ(radio.frequency, 10295) << "and the tune is done";
}

TEST_F(RadioSessionTest, TheSleepTimersEndStopsASweepAndAsksTheProgramToClose) {
  ClockRadioNews news;
  session.Listen(&news);
  EXPECT_TRUE(session.Execute(kCmdSleep));
  EXPECT_EQ(view.hint, "Sleep: 15 min");
  EXPECT_EQ(session.SleepMinutesLeft(), 15);
  for (int s = 0; s < 15 * 60 - 1; ++s) {
    clock.AdvanceSeconds(1);
    session.Tick();
  }
  EXPECT_EQ(news.closes, 0);
  session.Sweeps().scanning = 1;  // its last second falls inside a scan's pump
  clock.AdvanceSeconds(1);
  session.Tick();
  EXPECT_EQ(news.closes, 1);
  EXPECT_EQ(session.Sweeps().scanning, 0);
  EXPECT_TRUE(radio.Muted());
  EXPECT_FALSE(session.SleepMinutesLeft());
}
