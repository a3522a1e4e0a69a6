#include "app/RecordWiring.h"

#include <windows.h>

#include <deque>
#include <string>

#include "app/ProgramClock.h"
#include "common/Settings.h"
#include "panel/win/FrontPanel.h"
#include "radio/ChannelStore.h"
#include "record/TimerSchedule.h"
#include "record/win/LineRecorder.h"
#include "record/win/TimersDialog.h"
#include "ui/MessageBox.h"

namespace {

// The recording beside the settings file in use now.
class ProgramRecorder : public PanelRecorder {
 public:
  std::string Start(const Station& station) override {
    return line_.Start(RecordingsFolder(SettingsFile().Path()), station);
  }
  void Retune(const Station& station) override { line_.Retune(station); }
  std::string Tick() override { return line_.Tick(); }
  void Stop() override { line_.Stop(); }
  bool Recording() const override { return line_.Recording(); }
  std::string HintText() const override { return line_.HintText(); }

 private:
  LineRecorder line_{PlatformRecordDisk(), ProgramClock()};
};

// The timers' view of the panel that ticks them. Messages wait for the box
// before them to close: the box's own loop runs the status timer.
class PanelTimers : public TimerRadio {
 public:
  FrontPanel* panel = nullptr;

  int CurrentChannel() override { return panel ? panel->Radio().CurrentChannel() : 0; }
  Frequency CurrentFrequency() override { return panel ? panel->Radio().CurrentFrequency() : 0; }
  bool SelectChannel(int n) override {
    if (!panel || !FindChannelName(n).found) return false;
    panel->SelectChannelOnPanel(n, 1);
    return true;
  }
  void SetFrequency(Frequency f) override {
    if (panel) panel->SetFrequencyOnPanel(f);
  }
  std::string StartRecording() override { return panel ? panel->StartRecording() : kNoRecorderText; }
  void StopRecording() override {
    if (panel)
      panel->StopRecording();
    else
      recorder.Stop();
  }
  void ShowTimerMessage(const std::string& text) override { pending.push_back(text); }

  void ShowPending() {
    if (showing) return;
    showing = true;
    while (!pending.empty()) {
      std::string text = pending.front();
      pending.pop_front();
      ShowAppMessage(text);
    }
    showing = false;
  }

  ProgramRecorder recorder;
  std::deque<std::string> pending;
  bool showing = false;
};

PanelTimers timers;

// The timers join the schedule before the alarm does: at a minute they
// share, the alarm acts after the timer.
struct ProgramScheduleTimers {
  Scheduler schedule{ProgramClock()};
  TimerRunner runner{SettingsFile(), schedule, timers};
};

ProgramScheduleTimers& ScheduleTimers() {
  static ProgramScheduleTimers parts;
  return parts;
}

TimerRunner& Runner() {
  return ScheduleTimers().runner;
}

void TickTimers(FrontPanel& panel) {
  static bool started = false;
  timers.panel = &panel;
  if (!started) {
    started = true;
    std::string missed = Runner().Start();
    if (!missed.empty()) timers.pending.push_back(missed);
  }
  // The one tick of the timers and the alarm.
  ProgramSchedule().Tick();
  timers.ShowPending();
}

void OpenTimers(FrontPanel& panel) {
  Clock& clock = ProgramClock();
  TimersDialog dialog(panel.GetSafeHwnd(), SettingsFile(), clock);
  dialog.proposal = ProposedTimer(WallSeconds(clock.Now()), panel.Radio().CurrentChannel(),
                                  panel.Radio().CurrentFrequency());
  dialog.DoModal();
}

}  // namespace

Scheduler& ProgramSchedule() {
  return ScheduleTimers().schedule;
}

void WireRecording() {
  PanelWindows& windows = ThePanelWindows();
  windows.recorder = &timers.recorder;
  windows.statusTick = &TickTimers;
  windows.openTimers = &OpenTimers;
}

void EndRecording() {
  timers.panel = nullptr;
  Runner().Shutdown();
  timers.recorder.Stop();
}
