// Linked into every Windows test: the first test starts once the thread that
// GoogleTest starts for the process has run. Wine 8 can die by SIGSEGV when
// a process exits while a thread it created has not run yet, and GoogleTest
// creates one (the watcher of its per-thread values) at a process's first
// SCOPED_TRACE: a short test that passed on a loaded machine then crashed at
// its exit. Here the watcher is made before the first test and waited for.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "win/Wait.h"

namespace {

// The threads that have run: each new thread runs the program's TLS
// callbacks before anything else of its own.
constexpr LONG kMaxThreads = 4096;
volatile LONG started[kMaxThreads];
volatile LONG startedCount = 0;
HANDLE threadStarted = CreateEventA(nullptr, FALSE, FALSE, nullptr);

void NTAPI NoteStart(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH) return;
  LONG at = InterlockedIncrement(&startedCount) - 1;
  if (at < kMaxThreads) InterlockedExchange(&started[at], static_cast<LONG>(GetCurrentThreadId()));
  SetEvent(threadStarted);
}

// After the runtime's own callbacks (".CRT$XLA" to ".CRT$XLZ" run in order).
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK etheronNoteStart = NoteStart;

bool Started(DWORD id) {
  LONG count = startedCount;
  LONG n = std::min(count, kMaxThreads);
  for (LONG i = 0; i < n; ++i)
    if (static_cast<DWORD>(started[i]) == id) return true;
  return false;
}

std::vector<DWORD> OtherThreads() {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId())
      ids.push_back(entry.th32ThreadID);
  CloseHandle(snapshot);
  return ids;
}

class WatcherStarted : public ::testing::Environment {
 public:
  void SetUp() override {
    std::vector<DWORD> before = OtherThreads();
    { ::testing::ScopedTrace first(__FILE__, __LINE__, "the watcher's start"); }
    for (DWORD id : OtherThreads()) {
      if (std::find(before.begin(), before.end(), id) != before.end()) continue;
      for (DWORD start = GetTickCount(); !Started(id) && GetTickCount() - start < kWaitMs;)
        WaitForSingleObject(threadStarted, 20);
    }
  }
};

::testing::Environment* const watcherStarted = ::testing::AddGlobalTestEnvironment(new WatcherStarted);

}  // namespace
