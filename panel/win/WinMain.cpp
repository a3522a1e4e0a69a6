#include <windows.h>
#include <mmsystem.h>

#include "audio/win/AudioWin.h"
#include "channels/win/BandView.h"
#include "channels/win/ChannelListDialog.h"
#include "panel/win/FrontPanel.h"
#include "panel/win/EtheronApp.h"

namespace {
// Before the application runs: the reverb finds its settings on its own.
const bool reverbReady = (InitReverb(), true);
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
