// press_hook.dll: the hook procedure PressLog installs in another process's
// thread. It runs in that thread, before each sent message is handled.
#include <windows.h>

#include "PressLog.h"

namespace {
PressRecords* records = nullptr;

PressRecords* Records() {
  if (!records) {
    char name[64];
    PressLogName(GetCurrentProcessId(), name);
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (mapping) records = static_cast<PressRecords*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  }
  return records;
}
}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK PressHookProc(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  PressRecords* r = code == HC_ACTION ? Records() : nullptr;
  if (r) r->hooked = 1;
  if (r && sent->message == WM_LBUTTONDOWN && r->count < PressRecords::kCapacity) {
    LONG n = r->count;
    r->parent[n] = static_cast<LONG>(reinterpret_cast<INT_PTR>(GetParent(sent->hwnd)));
    r->id[n] = GetDlgCtrlID(sent->hwnd);
    InterlockedIncrement(&r->count);  // the entry is complete before it is counted
  }
  if (r && sent->message == WM_DESTROY && !(GetWindowLongA(sent->hwnd, GWL_STYLE) & WS_CHILD) &&
      r->destroyedCount < PressRecords::kWindows) {
    r->destroyed[r->destroyedCount] = static_cast<LONG>(reinterpret_cast<INT_PTR>(sent->hwnd));
    InterlockedIncrement(&r->destroyedCount);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
