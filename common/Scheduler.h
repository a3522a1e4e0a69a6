#pragma once
// The one schedule of planned moments on the wall clock: each tick it reads
// the clock once, asks its clients for their plans and hands each of them
// the occurrences that came due, on time or missed. The timers and the
// alarm are its clients; what they do at their moment is their own.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/Calendar.h"

// An event a client plans: `key` names it among the client's events.
struct PlannedEvent {
  std::string key;
  WallPlan plan;
  // Found later than this after its moment, in real time, it is missed.
  int64_t windowSeconds = 0;
};

struct Occurrence {
  std::string key;
  int64_t at = 0;           // wall seconds of the planned moment
  int64_t lateSeconds = 0;  // real seconds since it (RealLatenessSeconds)
  bool missed = false;      // later than the event's window
};

class Scheduler;

class ScheduleClient {
 public:
  virtual ~ScheduleClient() = default;
  // Each tick, before the client's occurrences: work that runs on the
  // monotonic tick (a fade, beeps, the end of a recording).
  virtual void Advance(int64_t tickMs) = 0;
  // Asked only in a tick that passed a minute: events fall on whole minutes.
  virtual std::vector<PlannedEvent> Plans() = 0;
  virtual void Due(const Occurrence& occurrence) = 0;
};

class Scheduler {
 public:
  explicit Scheduler(Clock& clock);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Clients are served in the order they were added, each one's own work
  // before its occurrences.
  void Add(ScheduleClient& client);
  void Remove(ScheduleClient& client);

  // The one tick: the clock read once, then every client served.
  void Tick();
  // An occurrence the client dealt with outside the tick (one missed while
  // the program was closed): a later step that passes it hands it no more.
  void Handled(const ScheduleClient& client, const std::string& key, int64_t at);

  // The wall clock at the last reading.
  int64_t Wall() const { return watch_.Wall(); }
  Clock& Source() { return watch_.Source(); }

 private:
  void Serve(ScheduleClient& client, const ClockStep& step, int64_t tickMs);

  ClockWatch watch_;
  std::vector<ScheduleClient*> clients_;
  // The latest occurrence handed of each event: the hour a clock change back
  // repeats brings it round again, and it is due once.
  std::map<std::pair<const ScheduleClient*, std::string>, int64_t> handed_;
};
