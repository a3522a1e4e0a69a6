#include <windows.h>

#include "app/EtheronApp.h"
#include "app/PanelWiring.h"
#include "audio/win/AudioWin.h"

namespace {
// Before the application runs: the reverb finds its settings on its own.
const bool reverbReady = (InitReverb(), true);
EtheronApp application;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The channel list, the configuration sheet (the panel's right-button
  // release) and the band view, wired to the panel.
  WirePanelWindows();
  return application.Run(instance);
}
