#include "MessageBoxCatcher.h"

namespace {
thread_local int currentAnswer = IDOK;
thread_local std::vector<CaughtBox>* currentBoxes = nullptr;

std::string WindowText(HWND w) {
  char buf[1024] = {};
  GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM out) {
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  std::string text = WindowText(child);
  if (lstrcmpiA(cls, "Static") == 0 && !text.empty()) {
    *reinterpret_cast<std::string*>(out) = text;
    return FALSE;
  }
  return TRUE;
}

// A message box is a dialog whose text stands in a static control (its id
// differs between Windows and Wine) and whose buttons are push buttons.
bool IsMessageBox(HWND w, std::string& text) {
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") != 0) return false;
  text.clear();
  EnumChildWindows(w, FindStaticText, reinterpret_cast<LPARAM>(&text));
  return GetDlgItem(w, IDOK) || GetDlgItem(w, IDCANCEL) || GetDlgItem(w, IDYES) || GetDlgItem(w, IDABORT);
}
}  // namespace

MessageBoxCatcher::MessageBoxCatcher(int answer) : answer_(answer) {
  currentAnswer = answer_;
  currentBoxes = &boxes_;
  hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher() {
  if (hook_) UnhookWindowsHookEx(hook_);
  currentBoxes = nullptr;
}

namespace {
constexpr UINT_PTR kCloseTimer = 0xE7E7;

// Runs inside the box's own message loop, once the box has its text (a box
// may be activated before its text is set).
void CALLBACK ReadAndClose(HWND w, UINT, UINT_PTR id, DWORD) {
  KillTimer(w, id);
  std::string text;
  if (!currentBoxes || !IsMessageBox(w, text)) return;
  CaughtBox box{WindowText(w), text, 0};
  if (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) box.style |= MB_SYSTEMMODAL;
  currentBoxes->push_back(box);
  PostMessageA(w, WM_COMMAND, MAKEWPARAM(currentAnswer, BN_CLICKED), 0);
}
}  // namespace

LRESULT CALLBACK MessageBoxCatcher::Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && currentBoxes) {
    HWND w = reinterpret_cast<HWND>(wParam);
    std::string text;
    if (IsMessageBox(w, text)) SetTimer(w, kCloseTimer, 1, ReadAndClose);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
