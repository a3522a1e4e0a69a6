#pragma once
// The panel's core on the real TunerCard over the simulated card, with the
// real channel store and fakes of the window, the pump and the displays.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PanelFakes.h"
#include "SimFixture.h"
#include "TestClock.h"
#include "common/Settings.h"
#include "session/CardRadio.h"
#include "panel/FrontPanelCore.h"
#include "survey/StationScan.h"

// What the session tells the displays of the card's tunes and failures.
class RecordingDisplay : public RadioEvents {
 public:
  void FrequencyChanged(Frequency f) override {
    shownKHz.push_back(10 * f);
    slider.push_back(f);
    if (onShow) onShow();
  }
  void ShortHint(const std::string& text, unsigned durationMs) override { hints.emplace_back(text, durationMs); }

  std::vector<int> shownKHz;
  std::vector<Frequency> slider;
  std::vector<std::pair<std::string, unsigned>> hints;
  std::function<void()> onShow;
};

// A scan seeks until it finds a station or is stopped, as it should; on a
// card that never reports one (a tune's bytes gone wrong) a test would wait
// for ctest's limit. Far more passes than any sweep of these tests takes
// (with the survey's naming pass after it) stop it and fail the test instead.
class BoundedPump : public FakePump {
 public:
  static constexpr int kPassBound = 5000;
  explicit BoundedPump(SweepState& counters) : counters_(counters) {}
  PauseWork* SweepStarts() override {
    sweepStart_ = passes;
    return FakePump::SweepStarts();
  }
  void ProcessMessages() override {
    FakePump::ProcessMessages();
    if (passes - sweepStart_ != kPassBound) return;
    ADD_FAILURE() << "a sweep ran " << kPassBound * kScanStepsPerPump << " steps without ending";
    StopScan(counters_);
  }

 private:
  SweepState& counters_;
  int sweepStart_ = 0;
};

class PanelOnCardTest : public SimCardTest {
 protected:
  void SetUp() override {
    SimCardTest::SetUp();
    session.Listen(&display);
  }
  void Open(int useRemote = 0) {
    CardProfile c;
    c.UseRemote = useRemote;
    TunerProfile t;
    card.Open(&c, &t);
  }
  Frequency TunedOnCard() const { return SIM(*sim, SimTunedFrequencyKHz)() / 10; }

  TunerCard card;
  CardRadio radio{card};
  RecordingDisplay display;
  StoreChannels channels;
  FakeView view;
  TestClock clock{LocalTime{2026, 12, 25, 12, 0, 0}};
  RadioSession session{radio, channels, SettingsFile(), clock};
  SweepState& counters = session.Sweeps();
  BoundedPump pump{counters};
  FrontPanelCore panel{session, view};
  bool listening = (session.Listen(&view), session.SetPump(&pump), true);
};
