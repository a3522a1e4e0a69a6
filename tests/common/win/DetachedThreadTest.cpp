// A detached thread keeps the library holding its code loaded until it ends:
// a plug-in unloaded by the player while its failure box still waits is
// never returned into.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

using StartFn = int(__cdecl*)(HANDLE, HANDLE);

bool WaitUnloaded(const char* name, DWORD ms) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(10))
    if (!GetModuleHandleA(name)) return true;
  return !GetModuleHandleA(name);
}

TEST(DetachedThread, KeepsItsLibraryLoadedUntilItEnds) {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HMODULE probe = LoadLibraryA(DETACHED_PROBE);
  ASSERT_NE(probe, nullptr);
  auto start = reinterpret_cast<StartFn>(reinterpret_cast<void*>(GetProcAddress(probe, "StartProbeThread")));
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start(release, done), 1);
  FreeLibrary(probe);
  EXPECT_NE(GetModuleHandleA(DETACHED_PROBE), nullptr) << "unloaded under a running thread";

  SetEvent(release);
  ASSERT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(WaitUnloaded(DETACHED_PROBE, 10000)) << "the thread's reference was never let go";
  CloseHandle(release);
  CloseHandle(done);
}

}  // namespace
