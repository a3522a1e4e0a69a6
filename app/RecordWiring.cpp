#include "app/RecordWiring.h"

#include <windows.h>

#include <string>

#include "app/PanelWiring.h"
#include "app/PlaybackWiring.h"
#include "app/ProgramClock.h"
#include "common/Settings.h"
#include "panel/win/FrontPanel.h"
#include "record/win/LineRecorder.h"
#include "record/win/TimersDialog.h"

namespace {

LineRecorder recorder{PlatformRecordDisk(), ProgramClock(), ProgramLineIn()};

}  // namespace

void OpenTimers(FrontPanel& panel) {
  Clock& clock = ProgramClock();
  TimersDialog dialog(panel.GetSafeHwnd(), SettingsFile(), clock);
  const PanelRadio& radio = panel.Session().Radio();
  dialog.proposal = ProposedTimer(WallSeconds(clock.Now()), radio.CurrentChannel(), radio.CurrentFrequency());
  dialog.DoModal();
}

void WireRecording() {
  ProgramSession().SetRecorder(&recorder);
}

void EndRecording() {
  ProgramSession().Shutdown();
}
