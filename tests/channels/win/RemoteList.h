#pragma once
// A list view of another process, read and driven through its own messages
// with their structures in a page of that process's memory, as automation
// and screen readers do.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "win/Wait.h"

// A list view of another process, through a page of that process's memory.
class RemoteList {
 public:
  explicit RemoteList(HWND list) : list_(list) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    page_ = process_ ? static_cast<char*>(VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE))
                     : nullptr;
  }
  ~RemoteList() {
    if (page_) VirtualFreeEx(process_, page_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteList(const RemoteList&) = delete;
  RemoteList& operator=(const RemoteList&) = delete;

  bool Ready() const { return page_ != nullptr; }
  int Count() const { return static_cast<int>(Send(LVM_GETITEMCOUNT, 0, 0)); }
  int Selected() const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  std::string Cell(int item, int column) const {
    LVITEMA it{};
    it.iSubItem = column;
    it.pszText = page_ + 1024;
    it.cchTextMax = 256;
    Put(it);
    Send(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(page_));
    char text[256] = {};
    ReadProcessMemory(process_, page_ + 1024, text, sizeof text - 1, nullptr);
    return text;
  }
  int SelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT, 0, 0)); }
  std::string Row(int item) const { return Cell(item, 0) + "|" + Cell(item, 1) + "|" + Cell(item, 2); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < Count(); ++i) rows.push_back(Row(i));
    return rows;
  }
  // What a user's click or arrow key does to a row: selected and focused.
  void Focus(int item) const { SetState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
  void SetState(int item, UINT state, UINT mask) const {
    LVITEMA it{};
    it.state = state;
    it.stateMask = mask;
    Put(it);
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(page_));
  }
  // Returns once the list's thread has handled every message posted to its
  // queue before (posted messages are handled in order): a text colour
  // change, which the owner-drawn list does not show, is posted and awaited.
  bool Flush() const {
    static COLORREF mark = 0x010101;
    mark = mark == 0x7F7F7F ? 0x010101 : mark + 1;
    PostMessageA(list_, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(mark));
    return WaitFor([&] { return static_cast<COLORREF>(Send(LVM_GETTEXTCOLOR, 0, 0)) == mark; });
  }
  RECT ItemRect(int item) const {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    WriteProcessMemory(process_, page_, &r, sizeof r, nullptr);
    Send(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(page_));
    ReadProcessMemory(process_, page_, &r, sizeof r, nullptr);
    return r;
  }

 private:
  template <class T>
  void Put(const T& value) const {
    WriteProcessMemory(process_, page_, &value, sizeof value, nullptr);
  }
  LRESULT Send(UINT msg, WPARAM w, LPARAM l) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list_, msg, w, l, SMTO_NORMAL, kWaitMs, &result);
    return static_cast<LRESULT>(result);
  }
  HWND list_;
  HANDLE process_ = nullptr;
  char* page_ = nullptr;
};
