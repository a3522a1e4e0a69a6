#pragma once
// The window's side of a sweep (a scan, a survey): the pump between its
// steps, and the painting inside the bus's pauses. While a sweep runs, the
// display's changes (the controls' invalidations, the tray's tip) wait for
// the step whose pump is due.

#include <windows.h>

#include <optional>

#include "panel/win/PanelTray.h"
#include "ui/Control.h"

class SweepPainting : public ScanPump {
 public:
  SweepPainting(RadioSession& session, PanelTray& tray) : session_(session), tray_(tray) {}
  void Attach(HWND panel, HACCEL accelerators) {
    panel_ = panel;
    accelerators_ = accelerators;
  }
  void ProcessMessages() override;
  PauseWork* SweepStarts() override;
  void SweepEnds() override;

 private:
  void ShowSweepChanges();

  // Paints what waits to be painted, in any of the thread's windows, while
  // a sweep's bus pause runs, in the step whose pump is due: the window
  // paints as often as the pump lets it, without the bus waiting for it.
  class PausePainting : public PauseWork {
   public:
    explicit PausePainting(SweepPainting& owner) : owner_(owner) {}
    void RunUntil(int64_t busFreeAtMicroseconds) override;
    // Everything this pump's step had to paint was painted inside a pause.
    bool painted = false;

   private:
    SweepPainting& owner_;
  };

  RadioSession& session_;
  PanelTray& tray_;
  HWND panel_ = nullptr;
  HACCEL accelerators_ = nullptr;
  PausePainting pausePainting_{*this};
  std::optional<ControlChangesHeld> held_;
};
