// A library that starts a detached thread through the host and is then
// unloaded by its caller while the thread still runs its code, as the
// plug-in's failure thread does while its box waits.
#include <windows.h>

#include "common/Host.h"

extern "C" __declspec(dllexport) int __cdecl StartProbeThread(HANDLE release, HANDLE done) {
  return CurrentHost().RunDetached([release, done] {
    WaitForSingleObject(release, INFINITE);
    SetEvent(done);
    // Back into this library's code after the caller let go of it.
    Sleep(50);
  })
             ? 1
             : 0;
}
