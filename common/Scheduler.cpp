#include "common/Scheduler.h"

#include <algorithm>

namespace {

int64_t MinuteOf(int64_t wall) {
  return wall >= 0 ? wall / 60 : (wall - 59) / 60;
}

}  // namespace

Scheduler::Scheduler(Clock& clock) : watch_(clock) {}

void Scheduler::Add(ScheduleClient& client) {
  clients_.push_back(&client);
}

void Scheduler::Remove(ScheduleClient& client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), &client), clients_.end());
  for (auto it = handed_.begin(); it != handed_.end();) {
    it = it->first.first == &client ? handed_.erase(it) : std::next(it);
  }
}

void Scheduler::Handled(const ScheduleClient& client, const std::string& key, int64_t at) {
  handed_[{&client, key}] = at;
}

void Scheduler::Tick() {
  ClockStep step = watch_.Step();
  int64_t tickMs = watch_.Source().TickMs();
  for (ScheduleClient* client : clients_) Serve(*client, step, tickMs);
}

void Scheduler::Serve(ScheduleClient& client, const ClockStep& step, int64_t tickMs) {
  client.Advance(tickMs);
  if (MinuteOf(step.toWall) <= MinuteOf(step.fromWall)) return;
  for (const PlannedEvent& event : client.Plans()) {
    std::optional<int64_t> at = LatestOccurrence(event.plan, step.fromWall, step.toWall);
    if (!at) continue;
    auto handed = handed_.find({&client, event.key});
    if (handed != handed_.end() && handed->second == *at) continue;
    handed_[{&client, event.key}] = *at;
    Occurrence occurrence{event.key, *at, RealLatenessSeconds(step, *at), false};
    // The one rule of lateness: past its event's window an occurrence is missed.
    occurrence.missed = occurrence.lateSeconds > event.windowSeconds;
    client.Due(occurrence);
  }
}
