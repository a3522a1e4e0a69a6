#pragma once
// The panel's core on the real TunerCard over the simulated card, with the
// real channel store and fakes of the window and the pump.

#include "PanelFakes.h"
#include "SimFixture.h"
#include "TestClock.h"
#include "common/Settings.h"
#include "session/CardRadio.h"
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
  TestClock clock{LocalTime{2026, 12, 25, 12, 0, 0}};
  RadioSession session{radio, channels, SettingsFile(), clock};
  SweepState& counters = session.Sweeps();
  FrontPanelCore panel{session, view};
  bool listening = (session.Listen(&view), session.SetPump(&pump), true);
};
