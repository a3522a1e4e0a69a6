#include <windows.h>

#include "app/CommandHandOver.h"
#include "app/EtheronApp.h"
#include "app/PanelWiring.h"
#include "app/PlaybackWiring.h"
#include "app/RecordWiring.h"
#include "app/RemoteWiring.h"
#include "audio/win/AudioWin.h"

namespace {
// Before the application runs: the reverb finds its settings on its own.
const bool reverbReady = (InitReverb(), true);
EtheronApp application;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The session, and the windows the panel opens (the channel list, the
  // configuration sheet on the right-button release, the band view, the
  // dialogs, the command hand-over).
  WirePanelWindows();
  WireRecording();
  WirePlayback();
  int code = application.Run(instance);
  EndRemote();
  EndRecording();
  EndPlayback();
  return application.ExitCode() ? application.ExitCode() : code;
}
