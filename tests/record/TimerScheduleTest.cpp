#include <gtest/gtest.h>

#include <functional>

#include "TempDir.h"
#include "TestClock.h"
#include "common/Settings.h"
#include "record/TimerSchedule.h"

namespace {

TimerEntry Entry(const std::string& text) {
  TimerEntry e;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns an entry.
  EXPECT_TRUE(ParseTimerEntry(text, e)) << text;
  return e;
}

// The card and recorder as a log of what a timer did, in local time.
class RadioLog : public TimerRadio {
 public:
  explicit RadioLog(Clock& clock) : clock_(clock) {}
  std::vector<std::string> events;
  std::map<int, Frequency> channels = {{5, 10290}, {7, 8850}};
  int channel = 7;
  Frequency frequency = 8850;

  int CurrentChannel() override { return channel; }
  Frequency CurrentFrequency() override { return frequency; }
  bool SelectChannel(int n) override {
    if (!channels.count(n)) return false;
    Log("K" + std::to_string(n));
    channel = n;
    frequency = channels[n];
    return true;
  }
  void SetFrequency(Frequency f) override {
    Log(std::to_string(f));
    frequency = f;
  }
  std::string StartRecording() override {
    Log("record");
    recording = true;
    if (onStart) onStart();
    return "";
  }
  void StopRecording() override {
    Log("stop");
    recording = false;
  }
  bool RecordingRuns() override { return recording; }
  bool recording = false;
  std::function<void()> onStart;  // a cold wave-in device takes its time
  void ShowTimerMessage(const std::string& text) override { Log(text); }

 private:
  void Log(const std::string& what) { events.push_back(LocalStamp(clock_) + what); }
  Clock& clock_;
};

// Points the shared settings file into a folder of its own for each test. No file is made until
// something is written.
struct Settings {
  TempDir dir;
  ProfileFile& file = SettingsFile();
  Settings() { file.SetPath(dir.File("Etheron.ini")); }
};

// Entries saved, and the runner started on a clock at the UTC moment.
struct Runner {
  Settings s;
  TestClock clock;
  RadioLog radio{clock};
  Scheduler scheduler{clock};
  TimerRunner runner{s.file, scheduler, radio};
  Runner(std::initializer_list<const char*> entries, const LocalTime& utc) : clock(utc) {
    TimerSchedule schedule(s.file);
    for (const char* text : entries) EXPECT_EQ(schedule.Save("", Entry(text)), "") << text;
    runner.Start();
  }
};

}  // namespace

TEST(TimerEntries, TextReadsBackExactly) {
  for (const char* text : {"2026-12-25 13:50 ; 90 ; 10290", "Mon Wed Fri 07:00 ; 60 ; K5",
                           "Mon Tue Wed Thu Fri Sat Sun 00:00 ; 1440 ; 8750", "Sun 23:59 ; 1 ; K123"}) {
    EXPECT_EQ(TimerEntryText(Entry(text)), text);
  }
  TimerEntry e;
  // Each text breaks one rule of the format, such as a missing station, a day that does not exist,
  // a duration outside 1 to 1440, channel 0, or a frequency with a point.
  for (const char* bad : {"", "2026-12-25 13:50 ; 90", "2026-02-30 13:50 ; 90 ; 10290", "Funday 07:00 ; 60 ; K5",
                          "Mon 25:00 ; 60 ; K5", "Mon 07:00 ; 0 ; K5", "Mon 07:00 ; 1441 ; K5",
                          "Mon 07:00 ; 60 ; K0", "Mon 07:00 ; 60 ; Kx", "Mon 07:00 ; -5 ; 10290",
                          "Mon 07:00 ; 60 ; 102.90", "07:00 ; 60 ; K5"}) {
    EXPECT_FALSE(ParseTimerEntry(bad, e)) << bad;
  }
}

TEST(TimerEntries, Overlaps) {
  struct Case {
    const char* a;
    const char* b;
    bool overlap;
  } cases[] = {
      {"2026-12-25 13:00 ; 60 ; K5", "2026-12-25 13:59 ; 10 ; K7", true},
      {"2026-12-25 13:00 ; 60 ; K5", "2026-12-25 14:00 ; 10 ; K7", false},  // back to back
      {"2026-12-25 23:30 ; 60 ; K5", "2026-12-26 00:15 ; 10 ; K7", true},   // past midnight
      {"Fri 13:30 ; 60 ; K5", "2026-12-25 14:00 ; 10 ; K7", true},          // the 25th is a Friday
      {"Thu 13:30 ; 60 ; K5", "2026-12-25 14:00 ; 10 ; K7", false},
      {"Sun 23:00 ; 120 ; K5", "Mon 00:30 ; 10 ; K7", true},  // across the week's end
      {"Mon Wed 07:00 ; 60 ; K5", "Tue Thu 07:00 ; 60 ; K7", false},
      {"Mon Wed 07:00 ; 60 ; K5", "Wed 07:59 ; 5 ; 10290", true},
  };
  for (const Case& c : cases) {
    // The end of a recording is not part of it, so 13:00 for 60 minutes leaves 14:00 free. Asking
    // both ways round shows that the order of the two entries does not matter.
    EXPECT_EQ(TimersOverlap(Entry(c.a), Entry(c.b)), c.overlap) << c.a << " / " << c.b;
    EXPECT_EQ(TimersOverlap(Entry(c.b), Entry(c.a)), c.overlap) << c.b << " / " << c.a;
  }
}

TEST(TimerSchedule, OneKeyAnEntryOverlapsRefusedDamagedKept) {
  Settings s;
  s.dir.Write("Etheron.ini", "[Timers]\r\nT2=Mon 07:00 ; sixty ; K5\r\n");
  TimerSchedule schedule(s.file);
  std::string key;
  // An empty key asks for a new entry, which gets the lowest free number; a given key replaces
  // that entry in its place.
  EXPECT_EQ(schedule.Save("", Entry("Mon Wed Fri 07:00 ; 60 ; K5"), &key), "");
  EXPECT_EQ(key, "T1");
  EXPECT_EQ(schedule.Save("", Entry("2026-12-25 13:50 ; 90 ; 10290"), &key), "");
  EXPECT_EQ(key, "T3");  // T2 is taken, if damaged
  EXPECT_EQ(schedule.Save("", Entry("Wed 07:30 ; 10 ; K7")),
            "This timer overlaps T1 (Mon Wed Fri 07:00 ; 60 ; K5): one tuner records one station at a time.");
  // An entry moved within its own time is not refused by itself.
  EXPECT_EQ(schedule.Save("T1", Entry("Mon Wed Fri 07:10 ; 60 ; K5")), "");
  // T1 lands after T2 because new lines go behind those present. The damaged line is kept word for
  // word, and Load below reports it apart from the valid entries.
  EXPECT_EQ(s.dir.Read("Etheron.ini"),
            "[Timers]\r\nT2=Mon 07:00 ; sixty ; K5\r\nT1=Mon Wed Fri 07:10 ; 60 ; K5\r\n"
            "T3=2026-12-25 13:50 ; 90 ; 10290\r\n");
  TimerSchedule::Contents contents = schedule.Load();
  ASSERT_EQ(contents.entries.size(), 2u);
  EXPECT_EQ(TimerEntryText(contents.entries[0].entry), "Mon Wed Fri 07:10 ; 60 ; K5");
  EXPECT_EQ(contents.damaged, std::vector<std::string>{"T2=Mon 07:00 ; sixty ; K5: not a timer entry"});
  EXPECT_TRUE(schedule.Delete("T3"));
  EXPECT_EQ(schedule.Load().entries.size(), 1u);
}

TEST(TimerRunner, ADayOfTimers) {
  Settings s;
  TimerSchedule schedule(s.file);
  for (const char* text : {"Fri 06:00 ; 30 ; K5", "2026-12-25 12:00 ; 90 ; 10470", "Thu Fri 18:00 ; 1 ; K9",
                           "Fri 23:50 ; 20 ; 8750"}) {
    ASSERT_EQ(schedule.Save("", Entry(text)), "") << text;
  }
  // Local time in UTC+1: 00:00 on Friday 25 December.
  TestClock clock({2026, 12, 24, 23, 0, 0}, {{0, 3600}});
  RadioLog radio(clock);
  Scheduler scheduler(clock);
  TimerRunner runner(s.file, scheduler, radio);
  EXPECT_EQ(runner.Start(), "");
  for (int i = 0; i < 86400 + 1800; ++i) {
    clock.AdvanceSeconds(1);
    scheduler.Tick();
  }
  runner.Shutdown();
  std::vector<std::string> expected = {
      "12-25 06:00:00 K5",    "12-25 06:00:00 record", "12-25 06:30:00 stop", "12-25 06:30:00 K7",
      "12-25 12:00:00 10470", "12-25 12:00:00 record", "12-25 13:30:00 stop", "12-25 13:30:00 K7",
      "12-25 18:00:00 Timer T3: channel 9 is not stored; nothing was recorded.",
      "12-25 23:50:00 8750",  "12-25 23:50:00 record", "12-26 00:10:00 stop", "12-26 00:10:00 K7",
  };
  EXPECT_EQ(radio.events, expected);
  EXPECT_EQ(radio.frequency, 8850);
  EXPECT_EQ(s.file.GetString(kMainSection, kTimersSeenKey, ""), "2026-12-26 00:30:00");
}

TEST(TimerRunner, AnEntryMissedWhileClosedIsReportedNotRunLate) {
  Settings s;
  TimerSchedule schedule(s.file);
  ASSERT_EQ(schedule.Save("", Entry("2026-12-25 12:00 ; 90 ; 10470")), "");
  ASSERT_EQ(schedule.Save("", Entry("Sat 08:00 ; 30 ; K5")), "");
  TestClock clock({2026, 12, 25, 9, 0, 0});
  RadioLog radio(clock);
  {
    Scheduler scheduler(clock);
    TimerRunner first(s.file, scheduler, radio);
    EXPECT_EQ(first.Start(), "");
    clock.AdvanceSeconds(60);
    // Killed: no Shutdown.
  }
  clock.AdvanceSeconds(3 * 3600 + 600);  // closed across 12:00; the recording would still run
  Scheduler scheduler(clock);
  TimerRunner second(s.file, scheduler, radio);
  EXPECT_EQ(second.Start(),
            "Timer recordings missed while Etheron was closed:\n2026-12-25 12:00  T1 = 2026-12-25 12:00 ; 90 ; 10470");
  for (int i = 0; i < 3600; ++i) {
    clock.AdvanceSeconds(1);
    scheduler.Tick();
  }
  EXPECT_TRUE(radio.events.empty());
  // A program stalled past an entry's start says so instead of recording late.
  clock.AdvanceSeconds(19 * 3600);  // Saturday 08:11
  scheduler.Tick();
  EXPECT_EQ(radio.events, std::vector<std::string>{"12-26 08:11:00 Timer missed, not recorded late: T2 = Sat 08:00 ; 30 ; K5"});
}

TEST(TimerRunner, AcrossClockChanges) {
  Settings s;
  TimerSchedule schedule(s.file);
  ASSERT_EQ(schedule.Save("", Entry("Sun 02:30 ; 60 ; K5")), "");
  struct Case {
    LocalTime utcStart;
    std::vector<std::string> events;
  } cases[] = {
      // 02:30 does not happen on 29 March: the entry runs at the jump, for a real hour.
      {{2026, 3, 29, 0, 0, 0}, {"03-29 03:00:00 K5", "03-29 03:00:00 record", "03-29 04:00:00 stop", "03-29 04:00:00 K7"}},
      // 02:30 happens twice on 25 October: the entry runs once, for a real hour.
      {{2026, 10, 24, 23, 0, 0}, {"10-25 02:30:00 K5", "10-25 02:30:00 record", "10-25 02:30:00 stop", "10-25 02:30:00 K7"}},
  };
  for (const Case& c : cases) {
    TestClock clock(c.utcStart, CentralEurope2026());
    RadioLog radio(clock);
    Scheduler scheduler(clock);
    TimerRunner runner(s.file, scheduler, radio);
    runner.Start();
    for (int i = 0; i < 5 * 3600; ++i) {
      clock.AdvanceSeconds(1);
      scheduler.Tick();
    }
    EXPECT_EQ(radio.events, c.events);
  }
}

TEST(TimerRunner, WithNoTimersTheSettingsFileIsLeftAsItWas) {
  Settings s;
  TestClock clock({2026, 12, 24, 23, 0, 0});
  RadioLog radio(clock);
  Scheduler scheduler(clock);
  TimerRunner runner(s.file, scheduler, radio);
  EXPECT_EQ(runner.Start(), "");
  scheduler.Tick();
  runner.Shutdown();
  EXPECT_FALSE(s.dir.Exists("Etheron.ini")) << "no key written for no timer";
}

// The wall clock's seconds and the tick turn over at moments of their own:
// T1's start is found 40 ms after 13:00:00, T2's 10 ms after 14:00:00, when
// T1's end on the tick is still 30 ms away. T3 is found 39 s late and its
// recording takes 2 s to start; it still ends at its own end.
TEST(TimerRunner, BackToBackEntriesBothRecordAndALateOneEndsOnTime) {
  Runner r({"2026-12-25 13:00 ; 60 ; K5", "2026-12-25 14:00 ; 30 ; 10470", "2026-12-25 15:00 ; 10 ; K5"},
           {2026, 12, 25, 12, 59, 59});
  TestClock& clock = r.clock;
  RadioLog& radio = r.radio;
  auto step = [&](int64_t ms) {
    clock.AdvanceMs(ms);
    r.scheduler.Tick();
  };
  auto run = [&](int64_t ms) {
    for (int64_t t = 0; t < ms; t += 50) step(50);
  };
  step(1040);       // 13:00:00.040
  run(3599950);     // 13:59:59.990
  step(20);         // 14:00:00.010
  run(3599950);     // 14:59:59.960
  radio.onStart = [&] { clock.AdvanceMs(2000); };
  step(40000);      // 15:00:39.960
  run(15 * 60000);
  std::vector<std::string> expected = {
      "12-25 13:00:00 K5",    "12-25 13:00:00 record", "12-25 14:00:00 stop",   "12-25 14:00:00 K7",
      "12-25 14:00:00 10470", "12-25 14:00:00 record", "12-25 14:30:00 stop",   "12-25 14:30:00 K7",
      "12-25 15:00:39 K5",    "12-25 15:00:39 record", "12-25 15:10:00 stop",   "12-25 15:10:00 K7",
  };
  EXPECT_EQ(radio.events, expected);
}

// The user's own recordings: one running when an entry falls due makes it
// wait (and run for what is left of it), one that runs through an entry's
// time costs that entry, and a timer's recording the user stopped is the
// user's: it is not tuned back, and a later hand recording is not stopped.
TEST(TimerRunner, AHandRecordingIsNeverTakenOverNorStopped) {
  Runner r({"2026-12-25 13:00 ; 30 ; K5", "2026-12-25 14:00 ; 30 ; 10470", "2026-12-25 15:00 ; 30 ; K5"},
           {2026, 12, 25, 12, 59, 0});
  RadioLog& radio = r.radio;
  TimerRunner& runner = r.runner;
  auto runTo = [&](int hour, int minute) {
    while (r.clock.Utc() < WallSeconds({2026, 12, 25, hour, minute, 0})) {
      r.clock.AdvanceSeconds(1);
      r.scheduler.Tick();
    }
  };
  radio.recording = true;  // the user's
  runTo(13, 5);
  EXPECT_TRUE(runner.Waiting());
  EXPECT_TRUE(radio.events.empty()) << radio.events.front();
  radio.recording = false;  // the user stops it
  runTo(14, 5);
  radio.recording = false;  // F9 on T2's recording
  runner.RecordingStopped();
  EXPECT_FALSE(runner.Running());
  runTo(14, 6);
  radio.recording = true;  // the user records again, through T2's end and all of T3
  runTo(15, 40);
  std::vector<std::string> expected = {
      "12-25 13:05:01 K5",    "12-25 13:05:01 record", "12-25 13:30:00 stop", "12-25 13:30:00 K7",
      "12-25 14:00:00 10470", "12-25 14:00:00 record",
      "12-25 15:30:00 Timer not recorded, a recording you started ran through its time: T3 = 2026-12-25 15:00 ; 30 ; K5",
  };
  EXPECT_EQ(radio.events, expected);
  EXPECT_TRUE(radio.recording);
}
