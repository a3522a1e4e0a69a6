#include "alarm/SleepTimer.h"

namespace {

constexpr int kCycleMinutes[] = {0, 15, 30, 60, 90};
constexpr int kChoices = sizeof kCycleMinutes / sizeof kCycleMinutes[0];

}  // namespace

std::string SleepTimer::Cycle(ClockRadioPanel& panel) {
  int next = (choice_ + 1) % kChoices;
  Cancel(panel);
  choice_ = next;
  if (!choice_) return "Sleep: off";
  endMs_ = clock_.TickMs() + kCycleMinutes[choice_] * 60000LL;
  return "Sleep: " + std::to_string(kCycleMinutes[choice_]) + " min";
}

std::optional<int> SleepTimer::MinutesLeft() {
  if (!choice_) return std::nullopt;
  int64_t left = endMs_ - clock_.TickMs();
  return left <= 0 ? 0 : static_cast<int>((left + 59999) / 60000);
}

void SleepTimer::Tick(ClockRadioPanel& panel) {
  if (!choice_) return;
  int64_t left = endMs_ - clock_.TickMs();
  if (left > kFadeMs) return;
  if (!volumeBefore_) volumeBefore_ = panel.Volume();
  if (left > 0) {
    panel.SetVolume(static_cast<int>(*volumeBefore_ * left / kFadeMs));
    return;
  }
  // Only the speakers go quiet while a recording runs: the card, the
  // recording and the program go on until it ends.
  if (panel.RecordingRuns()) {
    if (!quiet_) panel.SetVolume(0);
    quiet_ = true;
    return;
  }
  // Muted before the volume comes back, so nothing is heard; the volume
  // comes back so that the next start is not silent.
  panel.SetVolume(0);
  panel.SetMute(true);
  panel.SetVolume(*volumeBefore_);
  volumeBefore_.reset();
  quiet_ = false;
  choice_ = 0;
  panel.Close();
}

void SleepTimer::Cancel(ClockRadioPanel& panel) {
  if (volumeBefore_) panel.SetVolume(*volumeBefore_);
  volumeBefore_.reset();
  quiet_ = false;
  choice_ = 0;
}
