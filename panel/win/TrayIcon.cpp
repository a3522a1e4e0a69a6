#include "panel/win/TrayIcon.h"

#include <shellapi.h>

#include <cstring>

#include "radio/CommandIds.h"

namespace {

constexpr UINT kIconId = 1;
constexpr int kRecordMenuId = 1;
constexpr int kRecordNoticeId = 2;
constexpr const char* kRecordClass = "EtheronTray";

void RegisterRecordClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kRecordClass;
  registered = RegisterClassA(&wc) != 0;
}

}  // namespace

void TrayIcon::Show(HWND owner, HICON icon, const std::string& tip) {
  if (owner_) return;
  owner_ = owner;
  icon_ = icon;
  tip_ = tip;
  RegisterRecordClass();
  // A tool window never shows on the taskbar, and this one is never shown.
  record_ = CreateWindowExA(WS_EX_TOOLWINDOW, kRecordClass, tip.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  for (int id : {kRecordMenuId, kRecordNoticeId}) {
    if (record_)
      CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 0, 0, record_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  }
  // No shell to take it (none runs yet): "TaskbarCreated" brings it later.
  Notify(NIM_ADD);
}

void TrayIcon::SetTip(const std::string& tip) {
  if (!owner_ || tip == tip_) return;
  tip_ = tip;
  if (record_) SetWindowTextA(record_, tip.c_str());
  Notify(NIM_MODIFY);
}

bool TrayIcon::ShowNotice(const std::string& title, const std::string& text) {
  if (!owner_) return false;
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kIconId;
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_INFO;
  std::strncpy(data.szInfoTitle, title.c_str(), sizeof data.szInfoTitle - 1);
  std::strncpy(data.szInfo, text.c_str(), sizeof data.szInfo - 1);
  if (!Shell_NotifyIconA(NIM_MODIFY, &data)) return false;
  if (record_) SetDlgItemTextA(record_, kRecordNoticeId, (title + "\r\n" + text).c_str());
  return true;
}

void TrayIcon::AddAgain() {
  if (owner_) Notify(NIM_ADD);
}

void TrayIcon::Remove() {
  if (!owner_) return;
  Notify(NIM_DELETE);
  if (record_) DestroyWindow(record_);
  record_ = nullptr;
  owner_ = nullptr;
}

bool TrayIcon::Notify(DWORD message) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kIconId;
  if (message != NIM_DELETE) {
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon_;
    // Cut to the tip's room; the record keeps what the shell was given.
    std::strncpy(data.szTip, tip_.c_str(), sizeof data.szTip - 1);
  }
  return Shell_NotifyIconA(message, &data) != FALSE;
}

int TrayIcon::RunMenu(const std::vector<TrayItem>& items) {
  if (!owner_) return 0;
  if (record_) SetDlgItemTextA(record_, kRecordMenuId, TrayMenuText(items).c_str());
  HMENU menu = CreatePopupMenu();
  for (const TrayItem& item : items) {
    if (item.command == 0)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu, MF_STRING | (item.checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(item.command),
                  item.text.c_str());
  }
  SetMenuDefaultItem(menu, kCmdRestore, FALSE);
  POINT at{};
  GetCursorPos(&at);
  // In front, or the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(owner_);
  int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, owner_, nullptr);
  PostMessageA(owner_, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return chosen;
}
