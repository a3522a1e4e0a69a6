// The radio session over fakes of the card and the store: which commands
// are the radio's, the alarm's rule, and the boxes one after another.
#include "session/RadioSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PanelFakes.h"
#include "RdsBroadcast.h"
#include "ScratchFakes.h"
#include "TempDir.h"
#include "TestClock.h"
#include "alarm/Alarm.h"
#include "common/Settings.h"
#include "radio/CommandIds.h"
#include "record/TimerSchedule.h"

namespace {

class RadioSessionTest : public testing::Test {
 protected:
  RadioSessionTest() {
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    channels.Store(1, 10290, "Europa+");
    session.Listen(&view);
  }
  ~RadioSessionTest() override { SettingsFile().SetPath(""); }

  void SetAlarm(int hour, int minute, int channel) {
    AlarmSettings alarm;
    alarm.on = true;
    alarm.minuteOfDay = hour * 60 + minute;
    alarm.days = AlarmDays::EveryDay;
    alarm.channel = channel;
    ASSERT_TRUE(SaveAlarm(SettingsFile(), alarm));
  }
  void SetTimer(const std::string& text) {
    TimerEntry entry;
    ASSERT_TRUE(ParseTimerEntry(text, entry)) << text;
    ASSERT_EQ(TimerSchedule(SettingsFile()).Save("", entry), "") << text;
  }
  // The status timer's runs, one a second, until the local time.
  void TickTo(int hour, int minute, int second = 0) {
    while (clock.Utc() < WallSeconds({2026, 12, 25, hour, minute, second})) {
      clock.AdvanceSeconds(1);
      session.Tick();
    }
  }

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

// What the session tells of the clock radio and the timers.
struct ClockRadioNews : RadioEvents {
  void AlarmSounds() override { ++alarms; }
  void CloseWanted() override { ++closes; }
  void MessageDue(const std::string& text) override { boxes.push_back(text); }
  int alarms = 0;
  int closes = 0;
  std::vector<std::string> boxes;
};

}  // namespace

TEST_F(RadioSessionTest, TheRadiosCommandsRunAndThePanelsAreLeftToIt) {
  for (int id : {kCmdPresetFirst + 1, kCmdNextChannel, kCmdPreviousChannel, kCmdGridUp, kCmdGridDown, kCmdMute,
                 kCmdRecord, kCmdSleep, kCmdSnooze, kCmdLivePause, kCmdLiveBack, kCmdLive})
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

// A card that is not there plays nothing to be muted: no mark beside
// "BT848 not found", though the clock radio's tick runs.
TEST_F(RadioSessionTest, WithoutACardNothingIsMarkedMuted) {
  radio.ready = false;
  radio.muted = 1;
  session.Tick();
  session.Tick();
  EXPECT_TRUE(std::find(view.mutes.begin(), view.mutes.end(), true) == view.mutes.end());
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

// A timer's or the alarm's minute passes inside a sweep's pump: the sweep
// stops before the tune, goes on from nowhere and tunes nothing back.
TEST_F(RadioSessionTest, ATimerDueInAScanStopsItBeforeItTunes) {
  FakePump pump;
  FakeRecorder recorder;
  session.SetPump(&pump);
  session.SetRecorder(&recorder);
  SetTimer("2026-12-25 12:01 ; 30 ; 9500");
  session.Tick();
  radio.stations = {10800};  // where the scan would stop by itself
  pump.onPass = [&](int pass) {
    if (pass == 1) TickTo(12, 1);
  };
  session.Execute(kCmdScanUp);
  EXPECT_EQ(session.Sweeps().scanning, 0);
  EXPECT_EQ(radio.frequency, 9500);
  EXPECT_EQ(radio.tuned.back(), 9500) << "nothing tuned after the timer";
  EXPECT_EQ(recorder.stations, std::vector<Frequency>{9500}) << "the file is the timer's station's alone";
}

TEST_F(RadioSessionTest, TheAlarmDueInASurveyStopsItAndNothingTunesAfterIt) {
  FakePump pump;
  ClockRadioNews news;
  session.SetPump(&pump);
  session.Listen(&news);
  channels.Store(2, 9000, "Start");
  radio.channel = 2;
  radio.frequency = 9000;
  SetAlarm(12, 1, 1);
  session.Tick();
  size_t tunesAtTheAlarm = 0;
  pump.onPass = [&](int) {
    if (radio.frequency < 8500 || news.alarms) return;
    TickTo(12, 1);
    tunesAtTheAlarm = radio.tuned.size();
  };
  session.Execute(kCmdFindStations);
  EXPECT_TRUE(session.AlarmSounding());
  EXPECT_EQ(session.Sweeps().scanning, 0);
  EXPECT_EQ(radio.channel, 1);
  EXPECT_EQ(radio.tuned.size(), tunesAtTheAlarm) << "neither a step nor the survey's tune back to " << radio.tuned.back();
}

// The user's F9 on a timer's recording makes it the user's; the timer's end
// stops no hand recording, and a timer due while the user records waits.
TEST_F(RadioSessionTest, F9EndsATimersRecordingAndATimerNeverStopsTheUsers) {
  FakeRecorder recorder;
  session.SetRecorder(&recorder);
  SetTimer("2026-12-25 12:01 ; 30 ; 9500");
  SetTimer("2026-12-25 12:40 ; 10 ; 10470");
  session.Tick();
  TickTo(12, 1);
  ASSERT_TRUE(recorder.recording);
  session.Execute(kCmdRecord);
  EXPECT_FALSE(recorder.recording);
  session.Execute(kCmdRecord);  // the user's own, through the timer's end
  TickTo(12, 35);
  EXPECT_TRUE(recorder.recording);
  EXPECT_EQ(recorder.stops, 1);
  EXPECT_EQ(radio.frequency, 9500) << "no tune back under the user";
  TickTo(12, 41);
  EXPECT_TRUE(session.TimerWaiting());
  EXPECT_EQ(radio.frequency, 9500);
  session.Execute(kCmdRecord);
  TickTo(12, 41, 1);
  EXPECT_EQ(radio.frequency, 10470) << "the waiting timer records what is left of it";
  EXPECT_TRUE(recorder.recording);
  TickTo(12, 50);
  EXPECT_FALSE(recorder.recording);
  EXPECT_EQ(radio.frequency, 9500);
}

// A full disk ends a timer's recording while nobody watches: its tune back
// clears the hint line, so the reason waits in a box.
TEST_F(RadioSessionTest, ATimerRecordingsFailureIsKeptForTheNextLook) {
  FakeRecorder recorder;
  ClockRadioNews news;
  session.Listen(&news);
  session.SetRecorder(&recorder);
  SetTimer("2026-12-25 12:01 ; 30 ; 9500");
  session.Tick();
  TickTo(12, 5);
  ASSERT_TRUE(recorder.recording);
  recorder.recording = false;
  recorder.ended = "The disk is full: the recording stopped.";
  TickTo(12, 5, 1);
  EXPECT_EQ(news.boxes, std::vector<std::string>{"Timer T1: The disk is full: the recording stopped."});
  EXPECT_EQ(radio.frequency, 10290) << "tuned back at once";
  TickTo(12, 40);
  EXPECT_EQ(news.boxes.size(), 1u);
}

// Paused or behind live, a tune plays the new station live, and the alarm
// is heard: neither stays held by the pause.
TEST_F(RadioSessionTest, ATuneOrTheAlarmBringsTheLivePauseBackToLive) {
  LivePause& pause = session.LiveSound();
  pause.Begin(1, 1000, 1, std::make_unique<ScratchInMemory>());
  const std::vector<int16_t> second(1000, 7);
  auto onAir = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) pause.Write(second.data(), 1000);
  };
  onAir(5);
  session.Execute(kCmdLivePause);
  onAir(5);
  ASSERT_TRUE(pause.Paused());
  session.Tune(10170);
  EXPECT_FALSE(pause.Paused());
  EXPECT_EQ(pause.BehindMs(), 0);
  EXPECT_EQ(view.hint, "-1.20") << "the tune's own hint, not the pause's";

  FakeSound sound;
  session.SetSound(&sound);
  SetAlarm(12, 10, 1);
  session.Tick();
  session.Execute(kCmdLivePause);
  onAir(5);
  ASSERT_TRUE(pause.Paused());
  TickTo(12, 10);
  ASSERT_TRUE(session.AlarmSounding());
  EXPECT_FALSE(pause.Paused());
  EXPECT_EQ(pause.BehindMs(), 0);
  pause.End();
}

TEST_F(RadioSessionTest, TheAlarmCancelsTheSleepTimer) {
  FakeSound sound;
  ClockRadioNews news;
  session.SetSound(&sound);
  session.Listen(&news);
  SetAlarm(12, 10, 1);
  session.Tick();
  session.Execute(kCmdSleep);  // 15 minutes
  TickTo(12, 10);
  ASSERT_TRUE(session.AlarmSounding());
  EXPECT_FALSE(session.SleepMinutesLeft());
  TickTo(12, 30);
  EXPECT_EQ(news.closes, 0);
  EXPECT_FALSE(radio.Muted());
}

// A 15-minute sleep and a 30-minute timer from 12:05: at 12:15 only the
// speakers go quiet; the card and the recording go on to the timer's end,
// and then the sleep timer ends as it would have.
TEST_F(RadioSessionTest, TheSleepTimersEndWaitsForARecording) {
  FakeSound sound;
  FakeRecorder recorder;
  ClockRadioNews news;
  session.SetSound(&sound);
  session.SetRecorder(&recorder);
  session.Listen(&news);
  SetTimer("2026-12-25 12:05 ; 30 ; 9500");
  session.Tick();
  session.Execute(kCmdSleep);
  recorder.onStop = [&] { EXPECT_FALSE(radio.Muted()) << "the recording ends before the mute"; };
  TickTo(12, 20);
  EXPECT_TRUE(recorder.recording);
  EXPECT_EQ(sound.volume, 0);
  EXPECT_FALSE(radio.Muted());
  EXPECT_EQ(news.closes, 0);
  TickTo(12, 35, 1);
  EXPECT_FALSE(recorder.recording);
  EXPECT_TRUE(radio.Muted());
  EXPECT_EQ(sound.volume, 48000);
  EXPECT_EQ(news.closes, 1);
}

// Snoozed, the alarm ends by any dismissing command or by being switched
// off: nine minutes later nothing retunes or unmutes.
TEST_F(RadioSessionTest, ASnoozeEndsByACommandOrTheAlarmSwitchedOff) {
  struct Case {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"a tune", [&] { session.Execute(kCmdGridUp); }},
      {"switched off",
       [&] {
         AlarmSettings off = LoadAlarm(SettingsFile());
         off.on = false;
         SaveAlarm(SettingsFile(), off);
         session.AlarmSaved();
       }},
  };
  int minute = 1;
  session.Tick();
  for (const Case& c : cases) {
    SetAlarm(12, minute, 1);
    radio.frequency = 9000;
    TickTo(12, minute);
    ASSERT_TRUE(session.AlarmSounding()) << c.what;
    session.Execute(kCmdSnooze);
    ASSERT_TRUE(session.AlarmSnoozed()) << c.what;
    c.end();
    Frequency left = radio.frequency;
    EXPECT_FALSE(session.AlarmSnoozed()) << c.what;
    TickTo(12, minute + 10);
    EXPECT_FALSE(session.AlarmSounding()) << c.what;
    EXPECT_EQ(radio.frequency, left) << c.what;
    EXPECT_TRUE(radio.Muted()) << c.what;
    minute += 20;
  }
}

// The live pause's commands and the hint line, with the station's sound as
// the clock: a second of sound written per status tick.
TEST_F(RadioSessionTest, TheLivePauseHoldsStepsBackAndSaysHowFarBehindLive) {
  EXPECT_TRUE(session.Execute(kCmdLivePause));
  EXPECT_EQ(view.hint, "Pause: only with the sound through Etheron");

  LivePause& pause = session.LiveSound();
  pause.Begin(1, 1000, 1, std::make_unique<ScratchInMemory>());
  const std::vector<int16_t> second(1000, 7);
  auto onAir = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) {
      pause.Write(second.data(), 1000);
      session.Tick();
    }
  };
  std::vector<int16_t> out(20000);
  onAir(20);
  EXPECT_EQ(pause.Read(out.data(), 20000), 20000u) << "live: all of it heard";

  session.Execute(kCmdLivePause);
  EXPECT_TRUE(pause.Paused());
  EXPECT_EQ(view.hint, "Paused -0:00");
  onAir(5);
  EXPECT_EQ(view.hint, "Paused -0:05");
  session.Execute(kCmdLivePause);
  EXPECT_FALSE(pause.Paused());
  EXPECT_EQ(view.hint, "-0:05");
  session.Execute(kCmdLiveBack);
  EXPECT_EQ(view.hint, "-0:15");
  session.Execute(kCmdLive);
  EXPECT_EQ(view.hint, "Live");
  EXPECT_EQ(pause.BehindMs(), 0);
}

namespace {

struct StationNews : RadioEvents {
  void StationNamed(const std::string& n, const std::string& t, bool stored) override {
    told.push_back(n + "|" + t + (stored ? "|stored" : ""));
  }
  std::vector<std::string> told;
};

struct ShortHints : RadioEvents {
  void ShortHint(const std::string& text, unsigned) override { told.push_back(text); }
  std::vector<std::string> told;
};

TEST_F(RadioSessionTest, TheTypeIsKeptByFrequencyTheClockShownOnlyOnRequest) {
  ShortHints hints;
  session.Listen(&hints);
  radio.tellsTunes = true;
  session.Tune(10470);
  // Type 10 twice, then 4A groups of 2023-02-25 10:00 and 10:01 UTC, UTC+1.
  uint16_t type = 10 << 5;
  radio.rds = RdsReadings({{type, 0xE0CD, RdsPair("RO", 0)},
                        {type, 0xE0CD, RdsPair("RO", 0)},
                        {static_cast<uint16_t>(0x4000 | type | 1), (60000 & 0x7FFF) << 1, (10 << 12) | 2},
                        {static_cast<uint16_t>(0x4000 | type | 1), (60000 & 0x7FFF) << 1, (10 << 12) | (1 << 6) | 2}});
  session.Execute(kCmdStationClock);
  for (int i = 0; i < 5; ++i) session.PollRds();  // the type, not yet the second minute
  EXPECT_EQ(session.LearntPty(10470), 10);
  session.Execute(kCmdStationClock);
  for (int i = 0; i < 40; ++i) session.PollRds();
  EXPECT_TRUE(view.hint.find("Station") == std::string::npos) << view.hint;  // never unasked
  clock.AdvanceMs(61000);
  session.Execute(kCmdStationClock);
  EXPECT_EQ(hints.told, (std::vector<std::string>{"No time from the station yet", "No time from the station yet",
                                                  "Station's time: 2023-02-25 11:02 (UTC+01:00)"}));

  // Tuned away: the time goes, the type stays the frequency's.
  session.Tune(10500);
  session.Execute(kCmdStationClock);
  EXPECT_EQ(hints.told.back(), "No time from the station yet");
  EXPECT_EQ(session.LearntPty(10470), 10);
  EXPECT_EQ(session.LearntPty(10500), -1);
  session.StopListening(&hints);
}

TEST_F(RadioSessionTest, TheStationsNameAndTextAreToldAndTheTextTakesTheOffsetsPlace) {
  StationNews news;
  session.Listen(&news);
  radio.tellsTunes = true;
  session.SelectChannel(1, true);
  session.Tune(10470);
  EXPECT_EQ(view.hint, "+1.80");
  radio.rds = RdsBroadcast("ROCK    ", "Rock Line");
  for (int i = 0; i < 40; ++i) session.PollRds();
  EXPECT_EQ(news.told, (std::vector<std::string>{"ROCK|", "ROCK|Rock Line"}));
  EXPECT_EQ(session.StationName(), "ROCK");
  EXPECT_EQ(view.hint, "Rock Line");

  // A tune takes both away, told once, and the offset comes back.
  session.Tune(10500);
  EXPECT_EQ(news.told.back(), "|");
  EXPECT_EQ(view.hint, "+2.10");
  session.Tune(10510);
  EXPECT_EQ(news.told.size(), 3u);

  // On a stored channel's frequency the name is told as that.
  radio.rdsAt = 0;
  session.Tune(10290);
  for (int i = 0; i < 40; ++i) session.PollRds();
  EXPECT_EQ(news.told.back(), "ROCK|Rock Line|stored");
  session.StopListening(&news);
}

// The name reaches the recording as the station's, for its cue, and adds
// no cue of its own.
TEST_F(RadioSessionTest, TheStationsNameGoesToTheRecordingOfThatFrequency) {
  FakeRecorder recorder;
  session.SetRecorder(&recorder);
  radio.tellsTunes = true;
  session.Tune(10470);
  session.Execute(kCmdRecord);
  ASSERT_TRUE(recorder.recording);
  radio.rds = RdsBroadcast("ROCK    ", "Rock Line");
  for (int i = 0; i < 40; ++i) session.PollRds();
  session.Tick();
  ASSERT_EQ(recorder.names.size(), 1u);  // the text alone tells the recorder nothing new
  EXPECT_EQ(recorder.names[0].frequency, 10470);
  EXPECT_EQ(recorder.names[0].name, "ROCK");
  EXPECT_EQ(recorder.stations, std::vector<Frequency>{10470});
}

TEST_F(RadioSessionTest, NoRdsPollFromASweepsFirstStepToItsEnd) {
  FakePump pump;
  session.SetPump(&pump);
  radio.stations = {10800};
  int pollsInSweep = -1;
  pump.onPass = [&](int) {
    int before = radio.rdsReads;
    session.PollRds();
    if (pollsInSweep < 0) pollsInSweep = 0;
    pollsInSweep += radio.rdsReads - before;
  };
  session.Execute(kCmdScanUp);
  EXPECT_EQ(pollsInSweep, 0);
  session.PollRds();
  EXPECT_EQ(radio.rdsReads, 1);
}

}  // namespace
