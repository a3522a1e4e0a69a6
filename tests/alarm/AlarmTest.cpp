#include <gtest/gtest.h>

#include "PanelLog.h"
#include "TempDir.h"
#include "TestClock.h"
#include "alarm/Alarm.h"
#include "common/Settings.h"

namespace {

struct Week {
  TempDir dir;
  ProfileFile& settings = SettingsFile();
  Week() { settings.SetPath(dir.File("Etheron.ini")); }

  // From Monday 19 October 2026 00:00 local (CEST) for a week, across the
  // clock change back on Sunday the 25th; the alarm dismissed a minute after it sounds.
  std::vector<std::string> Run(const AlarmSettings& alarm) {
    EXPECT_TRUE(SaveAlarm(settings, alarm));
    TestClock clock({2026, 10, 18, 22, 0, 0}, CentralEurope2026());
    PanelLog panel(clock);
    Scheduler schedule(clock);
    AlarmClock clockRadio(settings, schedule, &panel);
    int64_t soundingFor = 0;
    for (int s = 0; s < 7 * 86400 + 3600; ++s) {
      clock.AdvanceSeconds(1);
      schedule.Tick();
      soundingFor = clockRadio.Sounding() ? soundingFor + 1 : 0;
      if (soundingFor == 60) clockRadio.Dismiss();
    }
    return panel.events;
  }
};

AlarmSettings At(int hour, int minute, AlarmDays days, uint8_t chosen = 0) {
  AlarmSettings a;
  a.on = true;
  a.minuteOfDay = hour * 60 + minute;
  a.days = days;
  a.chosenDays = chosen;
  a.channel = 5;
  a.volumePercent = 80;
  a.fadeInSeconds = 20;
  return a;
}

// One alarm saved, the clock at `utc`, the panel, the schedule and the alarm clock.
struct Morning {
  TempDir dir;
  ProfileFile& settings = SettingsFile();
  TestClock clock;
  PanelLog panel{clock};
  Scheduler schedule{clock};
  AlarmClock alarm{settings, schedule, &panel};
  Morning(const AlarmSettings& a, const LocalTime& utc, std::vector<TestClock::Offset> offsets)
      : clock(utc, std::move(offsets)) {
    settings.SetPath(dir.File("Etheron.ini"));
    SaveAlarm(settings, a);
  }
  void RunMs(int ms, int stepMs = 50) {
    for (int t = 0; t < ms; t += stepMs) {
      clock.AdvanceMs(stepMs);
      schedule.Tick();
    }
  }
};

std::vector<std::string> Wakes(const std::vector<std::string>& events) {
  std::vector<std::string> days;
  for (const std::string& e : events) {
    if (e.find("forward") != std::string::npos) days.push_back(e.substr(0, 14));
  }
  return days;
}

}  // namespace

TEST(AlarmSettings, ReadBackExactly) {
  Week w;
  AlarmSettings chosen = At(6, 45, AlarmDays::Chosen, 0x05);
  ASSERT_TRUE(SaveAlarm(w.settings, chosen));
  EXPECT_EQ(w.dir.Read("Etheron.ini"),
            "[Alarm]\r\nOn=1\r\nTime=06:45\r\nDays=Mon Wed\r\nChannel=5\r\nVolume=80\r\nFadeIn=20\r\n");
  EXPECT_TRUE(LoadAlarm(w.settings) == chosen);
  for (AlarmDays days : {AlarmDays::Once, AlarmDays::EveryDay, AlarmDays::Weekdays}) {
    AlarmSettings a = At(7, 0, days);
    SaveAlarm(w.settings, a);
    EXPECT_TRUE(LoadAlarm(w.settings) == a);
  }
  w.dir.Write("Etheron.ini", "[Alarm]\r\nOn=yes\r\nTime=25:00\r\nDays=Someday\r\nVolume=150\r\nChannel=3\r\n");
  std::vector<std::string> damaged;
  AlarmSettings read = LoadAlarm(w.settings, &damaged);
  EXPECT_EQ(damaged, std::vector<std::string>({"On=yes", "Time=25:00", "Days=Someday", "Volume=150"}));
  EXPECT_FALSE(read.on);
  EXPECT_EQ(read.minuteOfDay, 7 * 60);
  EXPECT_EQ(read.channel, 3);
  EXPECT_EQ(read.volumePercent, 50);
}

TEST(AlarmClock, AWeekOfEachKindOfDay) {
  struct Case {
    const char* what;
    AlarmSettings alarm;
    std::vector<std::string> wakes;
  } cases[] = {
      {"once", At(7, 0, AlarmDays::Once), {"10-19 07:00:00"}},
      {"weekdays", At(7, 0, AlarmDays::Weekdays),
       {"10-19 07:00:00", "10-20 07:00:00", "10-21 07:00:00", "10-22 07:00:00", "10-23 07:00:00"}},
      {"chosen", At(9, 30, AlarmDays::Chosen, 0x60), {"10-24 09:30:00", "10-25 09:30:00"}},
      // On the 25th 02:30 comes twice: the alarm sounds once.
      {"every day at 02:30", At(2, 30, AlarmDays::EveryDay),
       {"10-19 02:30:00", "10-20 02:30:00", "10-21 02:30:00", "10-22 02:30:00", "10-23 02:30:00",
        "10-24 02:30:00", "10-25 02:30:00"}},
  };
  for (const Case& c : cases) {
    Week w;
    EXPECT_EQ(Wakes(w.Run(c.alarm)), c.wakes) << c.what;
    EXPECT_EQ(LoadAlarm(w.settings).on, c.alarm.days != AlarmDays::Once) << c.what;
  }
}

TEST(AlarmClock, AnAlarmInTheHourSkippedForwardSoundsAtTheChange) {
  Morning m(At(2, 30, AlarmDays::EveryDay), {2026, 3, 29, 0, 0, 0}, CentralEurope2026());
  m.RunMs(3 * 3600 * 1000, 1000);
  EXPECT_EQ(Wakes(m.panel.events), std::vector<std::string>{"03-29 03:00:00"});
}

TEST(AlarmClock, TunesUnmutesAndFadesInThenSnoozes) {
  Morning m(At(7, 0, AlarmDays::EveryDay), {2026, 12, 25, 5, 59, 0}, {{0, 3600}});
  PanelLog& panel = m.panel;
  AlarmClock& alarm = m.alarm;
  auto run = [&](int ms) { m.RunMs(ms); };
  run(60000 + 10000);
  EXPECT_EQ(panel.events,
            std::vector<std::string>({"12-25 07:00:00 forward", "12-25 07:00:00 K5", "12-25 07:00:00 unmute",
                                      "12-25 07:00:00 Alarm 07:00"}));
  EXPECT_EQ(panel.volumes.front(), 0);  // silent before the tune
  EXPECT_NEAR(panel.volume, 65535 * 80 / 100 / 2, 300);
  run(11000);
  EXPECT_EQ(panel.volume, 65535 * 80 / 100);
  panel.events.clear();
  alarm.Snooze();
  EXPECT_TRUE(alarm.Snoozed());
  run(9 * 60000 - 100);
  EXPECT_EQ(panel.events, std::vector<std::string>({"12-25 07:00:21 mute", "12-25 07:00:21 Snooze: 9 min"}));
  run(200);
  EXPECT_TRUE(alarm.Sounding());
  EXPECT_EQ(panel.events.back(), "12-25 07:09:21 Alarm 07:00");
  EXPECT_FALSE(panel.muted);
  EXPECT_LT(panel.volume, 1000);  // fading in again from 0
}

TEST(AlarmClock, WithoutACardOrChannelItBeepsAndSaysWhy) {
  struct Case {
    bool card;
    std::set<int> channels;
    const char* hint;
  } cases[] = {
      {false, {5}, "Alarm: the card did not open"},
      {true, {1}, "Alarm: channel 5 no longer exists"},
  };
  for (const Case& c : cases) {
    Morning m(At(7, 0, AlarmDays::EveryDay), {2026, 12, 25, 5, 59, 59}, {{0, 3600}});
    PanelLog& panel = m.panel;
    panel.card = c.card;
    panel.channels = c.channels;
    m.RunMs(10000 + 1000);
    EXPECT_EQ(panel.events, std::vector<std::string>({"12-25 07:00:00 forward", std::string("12-25 07:00:00 ") + c.hint}));
    EXPECT_EQ(panel.beeps, 16);  // three every two seconds, the sixth round at 10 s
    EXPECT_TRUE(panel.muted);
    EXPECT_EQ(panel.volume, 48000) << "the volume the alarm found, for the beeps and the next start";
    m.alarm.Snooze();
    m.RunMs(60000);
    EXPECT_EQ(panel.beeps, 16);
  }
}

TEST(AlarmClock, FoundMoreThanAnHourLateItStaysQuiet) {
  for (int stallSeconds : {3601, 3602}) {
    Morning m(At(7, 0, AlarmDays::EveryDay), {2026, 12, 25, 5, 59, 59}, {{0, 3600}});
    m.RunMs(stallSeconds * 1000, stallSeconds * 1000);  // the computer asleep across 07:00
    EXPECT_EQ(m.alarm.Sounding(), stallSeconds == 3601) << stallSeconds;
  }
}

// FadeIn=0 is allowed: full volume at once, also at the end of a snooze,
// when a client served before the alarm (a timer's tune) took 20 ms of the
// tick, so that the sound starts after the tick the alarm was handed.
TEST(AlarmClock, WithoutAFadeTheVolumeIsThereAtOnceAndAfterTheSnooze) {
  struct SlowTune : ScheduleClient {
    explicit SlowTune(TestClock& c) : clock(c) {}
    void Advance(int64_t) override { clock.AdvanceMs(20); }
    std::vector<PlannedEvent> Plans() override { return {}; }
    void Due(const Occurrence&) override {}
    TestClock& clock;
  };
  TempDir dir;
  ProfileFile& settings = SettingsFile();
  settings.SetPath(dir.File("Etheron.ini"));
  AlarmSettings a = At(7, 0, AlarmDays::EveryDay);
  a.fadeInSeconds = 0;
  SaveAlarm(settings, a);
  TestClock clock({2026, 12, 25, 6, 59, 0});
  PanelLog panel(clock);
  Scheduler schedule(clock);
  SlowTune tune(clock);
  schedule.Add(tune);
  AlarmClock alarm(settings, schedule, &panel);
  auto run = [&](int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock.AdvanceMs(30);
      schedule.Tick();
    }
  };
  const int full = 65535 * 80 / 100;
  run(61000);
  ASSERT_TRUE(alarm.Sounding());
  EXPECT_EQ(panel.volume, full);
  alarm.Snooze();
  run(9 * 60000 + 1000);
  ASSERT_TRUE(alarm.Sounding());
  EXPECT_EQ(panel.volume, full);
}
