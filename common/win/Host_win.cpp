#include <windows.h>

#include <atomic>
#include <new>

#include "common/Host.h"
#include "common/win/SystemFunction.h"
#include "common/win/WideText.h"

namespace {
BOOL CALLBACK FirstVisibleWindow(HWND hwnd, LPARAM found) {
  if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

// The window a box belongs to: the calling thread's active window, else its
// first visible top-level one, and there the popup last active. An owned box
// disables its owner, so that the window cannot be used (nor raise another
// box) while the box waits. A thread with no window shows an ownerless box.
HWND BoxOwner() {
  HWND owner = GetActiveWindow();
  if (!owner) EnumThreadWindows(GetCurrentThreadId(), FirstVisibleWindow, reinterpret_cast<LPARAM>(&owner));
  return owner ? GetLastActivePopup(owner) : nullptr;
}

DWORD WINAPI DetachedThread(void* parameter) {
  auto* work = static_cast<std::function<void()>*>(parameter);
  try {
    (*work)();
  } catch (...) {
  }
  delete work;
  // The reference taken when the thread was started keeps this code loaded
  // until here.
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&DetachedThread), &self);
  FreeLibraryAndExitThread(self, 0);
  return 0;
}

class WindowsHost : public Host {
 public:
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    // A text may name a path outside the ANSI code page.
    return MessageBoxW(BoxOwner(), WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
  }
  void Beep(unsigned frequencyHz, unsigned durationMs) override { ::Beep(frequencyHz, durationMs); }
  void Pause(unsigned milliseconds) override { Sleep(milliseconds); }
  std::string PathFromSettingsText(const std::string& text) override { return Utf8FromAnsi(text); }
  bool RunDetached(std::function<void()> work) override {
    HMODULE pinned = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&DetachedThread),
                            &pinned))
      return false;
    auto* job = new (std::nothrow) std::function<void()>();
    HANDLE thread = nullptr;
    if (job) {
      try {
        *job = std::move(work);
        thread = CreateThread(nullptr, 0, DetachedThread, job, 0, nullptr);
      } catch (...) {
      }
    }
    if (!thread) {
      delete job;
      FreeLibrary(pinned);
      return false;
    }
    CloseHandle(thread);
    return true;
  }
};

using KnownFolderPathFn = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
using TaskMemFreeFn = void(WINAPI*)(void*);

constexpr GUID kFolderMusic = {0x4BD8D571, 0x6D19, 0x48D3, {0xBE, 0x97, 0x42, 0x22, 0x20, 0x08, 0x0E, 0x43}};
constexpr GUID kFolderDocuments = {0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  return frequency;
}
}  // namespace

// Never destroyed: the program's card still waits for its bus while static
// objects go away at exit.
Host& DefaultHost() {
  static WindowsHost* host = new WindowsHost;
  return *host;
}

int64_t PlatformNowMicroseconds() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  int64_t f = CounterFrequency();
  int64_t ticks = static_cast<int64_t>(now.QuadPart);
  return ticks / f * 1000000 + ticks % f * 1000000 / f;
}

void PlatformSleepMilliseconds(unsigned milliseconds) {
  Sleep(milliseconds);
}

namespace {
// The high-resolution waitable timer (SleepChoice, common/Host.h): systems
// before Windows 10 1803 refuse the flag, and the lookup keeps Vista's
// imports.
using CreateTimerFn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
constexpr DWORD kHighResolutionTimer = 0x2;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
std::atomic<bool> highResolutionRefused{false};

bool SleepOnHighResolutionTimer(int64_t microseconds) {
  static const CreateTimerFn create = reinterpret_cast<CreateTimerFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateWaitableTimerExW")));
  if (!create || highResolutionRefused.load(std::memory_order_relaxed)) return false;
  HANDLE timer = create(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (!timer) {
    highResolutionRefused = true;
    return false;
  }
  LARGE_INTEGER due;
  due.QuadPart = -microseconds * 10;  // negative: relative, in 100 ns
  bool waited = SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) &&
                WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0;
  CloseHandle(timer);
  return waited;
}
}  // namespace

// Sleep counts whole milliseconds; the system's own delay takes 100 ns
// units, which Wine honours to tens of microseconds and Windows to its tick.
void PlatformSleepMicroseconds(int64_t microseconds) {
  thread_local SleepChoice choice;
  const int64_t start = PlatformNowMicroseconds();
  bool timer = choice.UseTimer() && SleepOnHighResolutionTimer(microseconds);
  if (!timer) {
    using DelayFn = LONG(WINAPI*)(BOOLEAN, const LARGE_INTEGER*);
    static const DelayFn delay = reinterpret_cast<DelayFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDelayExecution")));
    if (delay) {
      LARGE_INTEGER interval;
      interval.QuadPart = -microseconds * 10;  // negative: relative
      delay(FALSE, &interval);
    } else {
      Sleep(static_cast<DWORD>(microseconds / 1000));
    }
  }
  choice.Observed(timer, PlatformNowMicroseconds() - start - microseconds);
}

void PlatformSpinPause() {
  YieldProcessor();
}

// Without flags the system checks that the folder is there, so a Music
// folder the user removed reads as none.
std::string PlatformUserFolder(UserFolder which) {
  static const auto folderPath = SystemFunction<KnownFolderPathFn>(L"shell32.dll", "SHGetKnownFolderPath");
  static const auto memFree = SystemFunction<TaskMemFreeFn>(L"ole32.dll", "CoTaskMemFree");
  if (!folderPath || !memFree) return {};
  PWSTR path = nullptr;
  HRESULT r = folderPath(which == UserFolder::Music ? kFolderMusic : kFolderDocuments, 0, nullptr, &path);
  std::string folder = SUCCEEDED(r) && path ? Utf8FromWide(path) : std::string();
  memFree(path);
  return folder;
}
