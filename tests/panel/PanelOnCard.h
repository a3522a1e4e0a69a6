#pragma once
// The panel's core on the real TunerCard over the simulated card, with the
// real channel store and fakes of the window, the pump and the displays.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PanelFakes.h"
#include "SimFixture.h"
#include "panel/CardRadio.h"
#include "panel/FrontPanelCore.h"

class RecordingDisplay : public PanelDisplay {
 public:
  void ShowFrequency(int freqKHz) override {
    shownKHz.push_back(freqKHz);
    if (onShow) onShow();
  }
  void SetFrequencySlider(Frequency f) override { slider.push_back(f); }
  void ShowHint(const std::string& text, unsigned durationMs) override { hints.emplace_back(text, durationMs); }

  std::vector<int> shownKHz;
  std::vector<Frequency> slider;
  std::vector<std::pair<std::string, unsigned>> hints;
  std::function<void()> onShow;
};

class PanelOnCardTest : public SimCardTest {
 protected:
  void SetUp() override {
    SimCardTest::SetUp();
    radio.SetDisplay(&display);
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
  FakePump pump;
  PanelCounters counters;
  FrontPanelCore panel{radio, channels, view, pump, counters};
};
