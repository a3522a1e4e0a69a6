#include <windows.h>

#include "audio/win/AudioWin.h"
#include "panel/win/EtheronApp.h"

namespace {
// Before the application runs: the reverb finds its settings on its own.
const bool reverbReady = (InitReverb(), true);
EtheronApp application;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return application.Run(instance);
}
