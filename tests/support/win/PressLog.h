#pragma once
// The presses another process's thread receives, recorded as they happen:
// a hook in that thread (press_hook.dll, loaded there by the system) notes
// every WM_LBUTTONDOWN sent to one of its windows in memory shared with the
// test, what the screen showed of the button at its WM_LBUTTONUP, the list
// views' clicks, and the order in which its top-level windows are destroyed.
// A press is never missed because the test was not looking then.

#include <windows.h>

#include <set>
#include <vector>

#include "Wait.h"

struct PressRecords {
  static constexpr LONG kCapacity = 1024;
  volatile LONG hooked;  // the hook has run in the thread
  volatile LONG count;
  LONG parent[kCapacity];  // the pressed window's parent
  LONG id[kCapacity];      // its control id
  // The thread's top-level windows in the order their destruction began.
  static constexpr LONG kWindows = 64;
  volatile LONG destroyedCount;
  LONG destroyed[kWindows];
  // The screen's pixels of the last released button, taken before the
  // release is handled, so while it is still drawn pressed.
  static constexpr LONG kPixels = 64 * 64;
  volatile LONG releasedCount;
  LONG releasedW, releasedH;
  COLORREF released[kPixels];
  // NM_CLICK notifications a list view sent: the click reached it.
  volatile LONG listClicks;
  // The answer of the last probe (PressLog::HasTimer): 1 when the window
  // had the timer, which the probe ended.
  volatile LONG probed, timerFound;
};

// The message PressLog::HasTimer sends; the hook answers it in the thread.
inline UINT PressProbeMessage() { return RegisterWindowMessageA("EtheronPressLogProbeTimer"); }

// The shared memory's name for the process with this id.
inline void PressLogName(DWORD pid, char (&name)[64]) {
  wsprintfA(name, "EtheronPressLog_%lu", pid);
}

class PressLog {
 public:
  // Records the presses of the thread that owns `window`; `hookDll` is the
  // path of press_hook.dll.
  PressLog(HWND window, const char* hookDll) {
    DWORD pid = 0;
    DWORD thread = GetWindowThreadProcessId(window, &pid);
    char name[64];
    PressLogName(pid, name);
    mapping_ =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PressRecords), name);
    if (mapping_)
      records_ = static_cast<PressRecords*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    module_ = LoadLibraryA(hookDll);
    auto proc =
        module_
            ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module_, "PressHookProc")))
            : nullptr;
    if (records_ && proc) hook_ = SetWindowsHookExA(WH_CALLWNDPROC, proc, module_, thread);
    // The thread takes up a new hook at a later message of its own: until the
    // hook has seen a message sent to it, a press could still pass unseen.
    if (hook_)
      WaitFor([&] {
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, nullptr);
        return records_->hooked != 0;
      });
  }
  ~PressLog() {
    if (hook_) UnhookWindowsHookEx(hook_);
    if (module_) FreeLibrary(module_);
    if (records_) UnmapViewOfFile(records_);
    if (mapping_) CloseHandle(mapping_);
  }
  PressLog(const PressLog&) = delete;
  PressLog& operator=(const PressLog&) = delete;

  bool Recording() const { return hook_ && records_->hooked; }
  LONG Count() const { return records_ ? records_->count : 0; }
  // The control ids of `parent`'s children pressed since the count `from`.
  std::set<int> PressedSince(LONG from, HWND parent) const {
    std::set<int> ids;
    LONG n = records_ ? InterlockedCompareExchange(&records_->count, 0, 0) : 0;
    for (LONG i = from; i < n && i < PressRecords::kCapacity; ++i)
      if (records_->parent[i] == static_cast<LONG>(reinterpret_cast<INT_PTR>(parent)))
        ids.insert(records_->id[i]);
    return ids;
  }
  LONG ReleasedCount() const { return records_ ? records_->releasedCount : 0; }
  // The pixels of the button last released, row by row.
  std::vector<COLORREF> Released() const {
    if (!records_) return {};
    LONG n = records_->releasedW * records_->releasedH;
    return std::vector<COLORREF>(records_->released, records_->released + n);
  }
  LONG ListClicks() const { return records_ ? records_->listClicks : 0; }
  // Whether `window` has a timer of this id, asked in its own thread
  // (KillTimer succeeds only for a timer that exists; a found one ends, so
  // this is for checks that it is absent). -1: no answer.
  int HasTimer(HWND window, UINT_PTR id) const {
    if (!records_) return -1;
    LONG before = records_->probed;
    SendMessageTimeoutA(window, PressProbeMessage(), id, 0, SMTO_NORMAL, kWaitMs, nullptr);
    return records_->probed != before ? records_->timerFound : -1;
  }
  // Whether `first` began its destruction before `second` did.
  bool DestroyedBefore(HWND first, HWND second) const {
    LONG n = records_ ? InterlockedCompareExchange(&records_->destroyedCount, 0, 0) : 0;
    int a = -1, b = -1;
    for (LONG i = 0; i < n && i < PressRecords::kWindows; ++i) {
      if (a < 0 && records_->destroyed[i] == static_cast<LONG>(reinterpret_cast<INT_PTR>(first))) a = i;
      if (b < 0 && records_->destroyed[i] == static_cast<LONG>(reinterpret_cast<INT_PTR>(second))) b = i;
    }
    return a >= 0 && b >= 0 && a < b;
  }

 private:
  HANDLE mapping_ = nullptr;
  PressRecords* records_ = nullptr;
  HMODULE module_ = nullptr;
  HHOOK hook_ = nullptr;
};
