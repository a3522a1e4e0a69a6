#pragma once
// The panel's core on the real TunerCard over the simulated card, with the
// real channel store and fakes of the window and the pump.

#include "PanelFakes.h"
#include "SimFixture.h"
#include "panel/CardRadio.h"
#include "panel/FrontPanelCore.h"

class PanelOnCardTest : public SimCardTest {
 protected:
  void Open(int useRemote = 0) {
    CardProfile c;
    c.UseRemote = useRemote;
    TunerProfile t;
    card.Open(&c, &t);
  }
  Frequency TunedOnCard() const { return SIM(*sim, SimTunedFrequencyKHz)() / 10; }

  TunerCard card;
  CardRadio radio{card};
  StoreChannels channels;
  FakeView view;
  FakePump pump;
  PanelCounters counters;
  FrontPanelCore panel{radio, channels, view, pump, counters};
};
