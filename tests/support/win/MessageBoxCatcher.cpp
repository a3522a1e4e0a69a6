#include "MessageBoxCatcher.h"

namespace {
thread_local int currentAnswer = IDOK;
thread_local std::vector<CaughtBox>* currentBoxes = nullptr;

std::string WindowText(HWND w) {
  char buf[1024] = {};
  GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

struct BoxShape {
  std::string text;
  bool onlyStaticsAndButtons = true;
};

BOOL CALLBACK InspectChild(HWND child, LPARAM out) {
  auto* shape = reinterpret_cast<BoxShape*>(out);
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  if (lstrcmpiA(cls, "Static") == 0) {
    std::string text = WindowText(child);
    if (shape->text.empty()) shape->text = text;
  } else if (lstrcmpiA(cls, "Button") != 0) {
    shape->onlyStaticsAndButtons = false;
  }
  return TRUE;
}

// A message box is a dialog of nothing but statics (its text and icon; their
// ids differ between Windows and Wine) and push buttons. Dialogs with edit
// fields, lists, tabs or pages are left alone.
bool IsMessageBox(HWND w, std::string& text) {
  char cls[32] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpA(cls, "#32770") != 0) return false;
  if (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) return false;
  BoxShape shape;
  EnumChildWindows(w, InspectChild, reinterpret_cast<LPARAM>(&shape));
  text = shape.text;
  return shape.onlyStaticsAndButtons &&
         (GetDlgItem(w, IDOK) || GetDlgItem(w, IDCANCEL) || GetDlgItem(w, IDYES) || GetDlgItem(w, IDABORT));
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
  HWND owner = GetWindow(w, GW_OWNER);
  CaughtBox box{WindowText(w), text, 0, owner, owner && IsWindowEnabled(owner)};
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
