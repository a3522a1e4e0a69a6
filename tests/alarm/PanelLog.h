#pragma once
// The program as the clock radio sees it, logging what it is asked, in local time.

#include <set>
#include <string>
#include <vector>

#include "alarm/ClockRadioPanel.h"
#include "TestClock.h"

class PanelLog : public ClockRadioPanel {
 public:
  explicit PanelLog(Clock& clock) : clock_(clock) {}
  std::vector<std::string> events;
  std::vector<int> volumes;  // every volume set, in order
  int volume = 48000, maxVolume = 65535;
  bool muted = true, card = true, closed = false, recording = false;
  std::set<int> channels = {1, 5};
  int beeps = 0;

  int Volume() override { return volume; }
  int MaxVolume() override { return maxVolume; }
  void SetVolume(int v) override {
    volume = v;
    volumes.push_back(v);
  }
  void SetMute(bool on) override {
    muted = on;
    Log(on ? "mute" : "unmute");
  }
  bool CardReady() override { return card; }
  bool RecordingRuns() override { return recording; }
  bool SelectChannel(int n) override {
    if (!channels.count(n)) return false;
    Log("K" + std::to_string(n));
    return true;
  }
  void ShowHint(const std::string& text) override { Log(text); }
  void BringForward() override { Log("forward"); }
  void Beep(unsigned, unsigned) override { ++beeps; }
  void Close() override {
    closed = true;
    Log("close");
  }

 private:
  void Log(const std::string& what) { events.push_back(LocalStamp(clock_) + what); }
  Clock& clock_;
};
