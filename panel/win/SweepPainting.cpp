#include "panel/win/SweepPainting.h"

#include <utility>

#include "common/Host.h"
#include "survey/StationScan.h"

namespace {
// The painting in a bus pause leaves this much of it for the exact finish,
// about one paint of the panel's displays.
constexpr int64_t kPausePaintGuardMicroseconds = 1500;
}  // namespace

// Only painting: a key, a command or a timer message would reach the card in
// the middle of a transfer's sequence, so they wait for the pump between two
// steps. PM_QS_PAINT also keeps messages sent from other threads out.
void SweepPainting::PausePainting::RunUntil(int64_t busFreeAt) {
  if (owner_.session_.Sweeps().pumpCalls < kScanStepsPerPump - 1) return;
  owner_.ShowSweepChanges();
  MSG msg;
  while (busFreeAt - CurrentHost().NowMicroseconds() > kPausePaintGuardMicroseconds) {
    if (!PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) {
      painted = true;
      return;
    }
    DispatchMessageA(&msg);
  }
}

PauseWork* SweepPainting::SweepStarts() {
  held_.emplace();
  tray_.Hold(true);
  return &pausePainting_;
}

void SweepPainting::SweepEnds() {
  held_.reset();
  tray_.Hold(false);
  ShowSweepChanges();
}

void SweepPainting::ShowSweepChanges() {
  ShowHeldChanges();
  tray_.Flush();
}

// Paints are left to the pauses (PausePainting), where the bus does not
// wait for them, unless the pauses could not paint everything: a pause
// shorter than a paint, a card without pauses.
void SweepPainting::ProcessMessages() {
  constexpr UINT kAllButPaint = PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
  const bool paintHere = !std::exchange(pausePainting_.painted, false);
  if (paintHere) ShowSweepChanges();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, paintHere ? PM_REMOVE : kAllButPaint)) {
    if (msg.message == WM_QUIT) {
      // The program is ending: the sweep stops, so that the panel can.
      session_.StopSweep();
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (accelerators_ && TranslateAcceleratorA(panel_, accelerators_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (msg.message == WM_TIMER) {
      // Each timer runs at most once a pass: the status timer's tick must
      // not be dropped for the RDS timer's, which comes more often.
      UINT_PTR ran = msg.wParam;
      bool other = false;
      MSG later;
      while (PeekMessageA(&later, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        if (later.wParam == ran || other) continue;
        other = true;
        DispatchMessageA(&later);
      }
    }
  }
}
