#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestClock.h"
#include "common/Scheduler.h"

namespace {

// A client with one weekly event, writing what it is asked into a shared log.
class LogClient : public ScheduleClient {
 public:
  LogClient(Scheduler& schedule, std::string name, std::vector<std::string>& log, int64_t windowSeconds)
      : schedule_(schedule), name_(std::move(name)), log_(log), window_(windowSeconds) {
    schedule_.Add(*this);
  }
  ~LogClient() override { schedule_.Remove(*this); }

  WallPlan plan{false, 0, kEveryDay, 7 * 60};
  int plansAsked = 0;

  void Advance(int64_t) override { log_.push_back(name_ + " advance"); }
  std::vector<PlannedEvent> Plans() override {
    ++plansAsked;
    return {{"E", plan, window_}};
  }
  void Due(const Occurrence& o) override {
    log_.push_back(name_ + " " + WallStampText(o.at).substr(11) + (o.missed ? " missed " : " due ") +
                   std::to_string(o.lateSeconds));
  }

 private:
  Scheduler& schedule_;
  std::string name_;
  std::vector<std::string>& log_;
  int64_t window_;
};

}  // namespace

TEST(Scheduler, OneReadingServesEachClientInTurnItsOwnWorkFirst) {
  TestClock clock({2026, 12, 25, 6, 59, 58});
  Scheduler schedule(clock);
  std::vector<std::string> log;
  LogClient first(schedule, "first", log, 60);
  std::optional<LogClient> second;
  second.emplace(schedule, "second", log, 60);
  clock.AdvanceSeconds(1);
  schedule.Tick();
  EXPECT_EQ(first.plansAsked, 0) << "no minute passed";
  clock.AdvanceSeconds(1);
  schedule.Tick();
  EXPECT_EQ(log, std::vector<std::string>({"first advance", "second advance", "first advance",
                                           "first 07:00:00 due 0", "second advance", "second 07:00:00 due 0"}));
  log.clear();
  second.reset();
  LogClient third(schedule, "third", log, 3600);
  clock.AdvanceSeconds(86400 + 120);  // stalled past the next day's moment
  schedule.Tick();
  EXPECT_EQ(log, std::vector<std::string>({"first advance", "first 07:00:00 missed 120", "third advance",
                                           "third 07:00:00 due 120"}));
}

// The one rule: an occurrence later than its event's window is missed.
TEST(Scheduler, AnOccurrenceLaterThanItsWindowIsMissed) {
  struct Case {
    int64_t stallSeconds;
    int64_t window;
    const char* handed;
  } cases[] = {
      {1, 60, "e 07:00:00 due 0"},
      {61, 60, "e 07:00:00 due 60"},  // the window's last second
      {62, 60, "e 07:00:00 missed 61"},
      {3601, 3600, "e 07:00:00 due 3600"},
      {3602, 3600, "e 07:00:00 missed 3601"},
  };
  for (const Case& c : cases) {
    TestClock clock({2026, 12, 25, 6, 59, 59});
    Scheduler schedule(clock);
    std::vector<std::string> log;
    LogClient client(schedule, "e", log, c.window);
    clock.AdvanceSeconds(c.stallSeconds);
    schedule.Tick();
    EXPECT_EQ(log, std::vector<std::string>({"e advance", c.handed})) << c.stallSeconds;
  }
}

TEST(Scheduler, AMomentIsHandedOnceThroughARepeatedHourOrWhenHandledBefore) {
  // 25 October 2026, 00:00 UTC = 02:00 CEST; at 01:00 UTC the clock goes back to 02:00 CET.
  TestClock clock({2026, 10, 25, 0, 0, 0}, CentralEurope2026());
  Scheduler schedule(clock);
  std::vector<std::string> log;
  LogClient repeated(schedule, "r", log, 60);
  repeated.plan.minuteOfDay = 2 * 60 + 30;
  LogClient handled(schedule, "h", log, 60);
  handled.plan.minuteOfDay = 3 * 60;
  schedule.Handled(handled, "E", WallSeconds({2026, 10, 25, 3, 0, 0}));
  for (int s = 0; s < 3 * 3600; ++s) {
    clock.AdvanceSeconds(1);
    schedule.Tick();
  }
  std::vector<std::string> handed;
  for (const std::string& e : log) {
    if (e.find("advance") == std::string::npos) handed.push_back(e);
  }
  EXPECT_EQ(handed, std::vector<std::string>{"r 02:30:00 due 0"});
}
