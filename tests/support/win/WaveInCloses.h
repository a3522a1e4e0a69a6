#pragma once
// The wave-in devices a loaded module closes, recorded as it closes them:
// its import of waveInClose is pointed at a recorder, which calls winmm's.
// A device closed successfully delivers nothing more, so "nothing after
// Stop" needs no wait once the close is on record.
#include <windows.h>
#include <mmsystem.h>

#include <cstring>

class WaveInCloses {
 public:
  // Hooks the import of `module` (already loaded); false when it has none.
  static bool Hook(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
      for (; names->u1.AddressOfData; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "waveInClose") != 0) continue;
        DWORD was = 0;
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &was);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(&Record);
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, was, &was);
        return true;
      }
    }
    return false;
  }
  // Devices closed successfully since the module was hooked.
  static LONG Count() { return InterlockedCompareExchange(&count_, 0, 0); }

 private:
  static MMRESULT WINAPI Record(HWAVEIN device) {
    MMRESULT r = waveInClose(device);
    if (r == MMSYSERR_NOERROR) InterlockedIncrement(&count_);
    return r;
  }
  static inline volatile LONG count_ = 0;
};
