#include <windows.h>

#include <string>

#include "common/win/SystemPaths.h"
#include "sim/SimStorage.h"

namespace {

// The card's lock is a word in the section holding its owner's process and
// thread, not a named mutex: a mutex costs two trips to the Wine server per
// register access, about 0.7 ms of every I2C transfer, which would count
// against the bus pause in every benchmark. The mutex's one virtue is kept: a
// waiter that finds the owner's thread ended (killed in the middle of a
// register access) takes the lock over, where a bare lock word would freeze
// every other process on the card.
struct SharedView {
  volatile LONG64 owner;  // (process id << 32) | thread id, 0 when free
  LONG depth;             // the owner's nesting, touched by the owner only
  SimCardState card;
};

LONG64 Me() {
  return static_cast<LONG64>(GetCurrentProcessId()) << 32 | GetCurrentThreadId();
}

// True when the thread named by owner has ended, or its id now names a
// thread of another process.
bool OwnerEnded(LONG64 owner) {
  HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(owner));
  if (!thread) return GetLastError() != ERROR_ACCESS_DENIED;
  bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 ||
               GetProcessIdOfThread(thread) != static_cast<DWORD>(static_cast<ULONG64>(owner) >> 32);
  CloseHandle(thread);
  return ended;
}

// The section, opened when the process first touches the card and closed
// when the library is unloaded.
class SharedCard {
 public:
  SharedCard() {
    char named[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("ETHERON_SIM_CARD", named, sizeof named);
    std::string name = n > 0 && n < sizeof named ? named : "EtheronSimCard";
    section_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedView),
                                  name.c_str());
    if (section_) view_ = MapViewOfFile(section_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SharedView));
    // Without shared memory the card still works, seen by this process only.
    shared_ = view_ ? static_cast<SharedView*>(view_) : &local_;
  }
  ~SharedCard() {
    if (view_) UnmapViewOfFile(view_);
    if (section_) CloseHandle(section_);
  }
  void Lock() {
    const LONG64 me = Me();
    if (shared_->owner == me) {
      ++shared_->depth;
      return;
    }
    for (unsigned tries = 0;; ++tries) {
      LONG64 held = InterlockedCompareExchange64(&shared_->owner, me, 0);
      if (held == 0) break;
      if (tries < 64) {
        YieldProcessor();
      } else if (tries < 128) {
        SwitchToThread();
      } else {
        Sleep(1);
        if (tries % 16 == 0 && OwnerEnded(held) && InterlockedCompareExchange64(&shared_->owner, me, held) == held)
          break;
      }
    }
    shared_->depth = 1;
  }
  void Unlock() {
    if (--shared_->depth == 0) InterlockedExchange64(&shared_->owner, 0);
  }
  SimCardState& State() { return shared_->card; }

 private:
  HANDLE section_ = nullptr;
  void* view_ = nullptr;
  SharedView local_{};
  SharedView* shared_ = nullptr;
};

SharedCard& Card() {
  static SharedCard card;
  return card;
}

}  // namespace

CardLock::CardLock() {
  Card().Lock();
}
CardLock::~CardLock() {
  Card().Unlock();
}
SimCardState& CardLock::State() {
  return Card().State();
}

std::string SimLibraryDirectory() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&SimLibraryDirectory), &self);
  std::string text = ModuleFilePath(self);
  size_t slash = text.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
