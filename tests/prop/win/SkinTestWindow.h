#pragma once
// A skinned test window that records what its controls report.

#include <windows.h>

#include <string>
#include <vector>

#include "prop/win/SkinDlg.h"

struct Reported {
  UINT message;
  int id;
  int code;
  int state;  // the sender's BM_GETCHECK or TBM_GETPOS while it reports
};

class SkinTestWindow : public CSkinDlg {
 public:
  explicit SkinTestWindow(int templateId) : CSkinDlg(templateId) {}
  std::vector<Reported> reported;
  // Called while a slider move is reported (to try an echo).
  void (*onScroll)(SkinTestWindow&) = nullptr;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    HWND sender = reinterpret_cast<HWND>(lParam);
    if (msg == WM_COMMAND && lParam) {
      reported.push_back(
          {msg, LOWORD(wParam), HIWORD(wParam), static_cast<int>(SendMessageA(sender, BM_GETCHECK, 0, 0))});
      return 0;
    }
    if (msg == WM_HSCROLL && lParam) {
      reported.push_back({msg, GetDlgCtrlID(sender), LOWORD(wParam),
                          static_cast<int>(SendMessageA(sender, TBM_GETPOS, 0, 0))});
      if (onScroll) onScroll(*this);
      return 0;
    }
    return CSkinDlg::WindowProc(msg, wParam, lParam);
  }
};

inline void Pump(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// A control's place in its parent's client area.
inline RECT ChildRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
