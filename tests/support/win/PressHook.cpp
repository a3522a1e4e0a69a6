// press_hook.dll: the hook procedure PressLog installs in another process's
// thread. It runs in that thread, before each sent message is handled.
#include <windows.h>
#include <commctrl.h>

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
  if (r && sent->message == WM_LBUTTONUP) {
    RECT at{};
    GetWindowRect(sent->hwnd, &at);
    LONG w = at.right - at.left, h = at.bottom - at.top;
    if (w > 0 && h > 0 && w * h <= PressRecords::kPixels) {
      // Read as the test reads the screen, so that equal faces compare equal.
      HDC screen = GetDC(nullptr);
      HDC mem = CreateCompatibleDC(screen);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
      HGDIOBJ old = SelectObject(mem, bitmap);
      BitBlt(mem, 0, 0, w, h, screen, at.left, at.top, SRCCOPY);
      for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) r->released[y * w + x] = GetPixel(mem, x, y);
      SelectObject(mem, old);
      DeleteObject(bitmap);
      DeleteDC(mem);
      ReleaseDC(nullptr, screen);
      r->releasedW = w;
      r->releasedH = h;
      InterlockedIncrement(&r->releasedCount);
    }
  }
  if (r && sent->message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(sent->lParam)->code == NM_CLICK)
    InterlockedIncrement(&r->listClicks);
  if (r && sent->message == PressProbeMessage()) {
    r->timerFound = KillTimer(sent->hwnd, sent->wParam) ? 1 : 0;
    InterlockedIncrement(&r->probed);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
