#include <windows.h>
#include <mmsystem.h>

#include "audio/win/AudioWin.h"
#include "survey/win/BandView.h"
#include "channels/win/ChannelListDialog.h"
#include "config/win/ConfigSheet.h"
#include "panel/win/FrontPanel.h"
#include "app/EtheronApp.h"

namespace {
// Before the application runs: the reverb finds its settings on its own.
const bool reverbReady = (InitReverb(), true);
// The panel's right-button release opens the configuration sheet.
const bool configSheetReady = (ThePanelWindows().runConfigSheet = RunConfigSheet, true);
EtheronApp application;

// Windows' default 15.6 ms tick would stretch every 10 ms I2C pause by half.
constexpr UINT kTimerResolutionMs = 1;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ThePanelWindows().openChannelList = &ChannelListDialog::Open;
  ThePanelWindows().openBandView = &OpenBandView;
  ThePanelWindows().bandChanged = &RefreshBandView;
  timeBeginPeriod(kTimerResolutionMs);
  int code = application.Run(instance);
  timeEndPeriod(kTimerResolutionMs);
  return code;
}
