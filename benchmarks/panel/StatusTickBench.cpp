// The status timer's own work per run, beside its 50 ms period (the panel's
// displays and the session's tick: remote, status, recording, timers, sleep
// and alarm): on fakes (the logic alone) and on the TunerCard over the simulated card with
// the I2C pause left out (logic, register accesses and the settings it
// touches), with and without a remote; and one run with the real 10 ms pause
// for scale.
#include <benchmark/benchmark.h>

#include "TuneBenchSetup.h"
#include "session/CardRadio.h"
#include "common/Settings.h"
#include "panel/FrontPanelCore.h"

namespace {

// What a window's displays cost at least: the values kept, nothing drawn.
class NullView : public PanelView {
 public:
  bool ChannelListOpen() const override { return false; }
  void ShowChannelList() override {}
  void SendToChannelList(int) override {}
  bool HasControl(int) const override { return false; }
  bool ControlVisible(int) const override { return false; }
  void PressControl(int) override {}
  void PostCommand(int) override { ++posted; }
  void FocusPanel() override {}
  bool StereoButtonLit() const override { return false; }
  void SetStereoButtonLit(bool) override {}
  void ShowMessage(const std::string&) override {}
  void StartStatusTimer() override {}
  void EndPanel(int) override {}
  ClockTime LocalTime() const override { return {12, 0}; }
  void ShowClock(int value) override { clock = value; }
  char ClockSeparator() const override { return separator; }
  void SetClockSeparator(char c) override { separator = c; }
  void ShowStatusGlyph(char g) override { glyph = g; }
  int posted = 0;
  int clock = 0;
  char separator = ':';
  char glyph = ' ';
};

class NoChannels : public ChannelLookup {
 public:
  Frequency ReadChannelFrequency(int, Frequency fallback) override { return fallback; }
  ChannelEntry FindChannelName(int) override { return {}; }
  int ChannelOn(Frequency) override { return 0; }
  StoreResult StoreFoundStation(Frequency) override { return {StoreStatus::AlreadyStored}; }
};

class StillRadio : public PanelRadio {
 public:
  void OpenCard() override {}
  bool Ready() const override { return true; }
  Frequency CurrentFrequency() const override { return 10290; }
  void SetFrequency(Frequency) override {}
  int ReadStatus() override { return 0x54; }
  int CurrentChannel() const override { return 1; }
  int StepIndex() const override { return 1; }
  bool Muted() const override { return false; }
  void SelectChannel(int) override {}
  void AdoptChannel(int) override {}
  void SetStereo(int) override {}
  int Stereo() const override { return 1; }
  void SetMute(int) override {}
  std::vector<FrequencyRange> FmRanges() const override { return {}; }
  int RemoteType() const override { return 1; }
  int ReadRemoteCode() override { return 0xFF; }
  int RemoteCommandOf(int) const override { return 0; }
  uint32_t CardOpens() const override { return 1; }
  uint32_t FailedStatusReads() const override { return 0; }
};

void TickOnFakes(benchmark::State& state) {
  StillRadio radio;
  NoChannels channels;
  NullView view;
  RadioSession session(radio, channels, SettingsFile(), SystemClock());
  FrontPanelCore panel(session, view);
  for (auto _ : state) panel.OnTimer();
  benchmark::DoNotOptimize(view.glyph);
}

// Arg 0: pause (0 none, 1 the card's 10 ms); arg 1: the card profile's UseRemote.
void TickOnSimulatedCard(benchmark::State& state) {
  CardProfile withRemote;
  withRemote.UseRemote = static_cast<int32_t>(state.range(1));
  BenchCard bench(state.range(0) != 0, withRemote);
  bench.card.SetFrequency(10290);
  CardRadio radio(bench.card);
  NoChannels channels;
  NullView view;
  RadioSession session(radio, channels, SettingsFile(), SystemClock());
  FrontPanelCore panel(session, view);
  for (auto _ : state) panel.OnTimer();
  benchmark::DoNotOptimize(view.glyph);
}

BENCHMARK(TickOnFakes)->Unit(benchmark::kMicrosecond);
BENCHMARK(TickOnSimulatedCard)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
