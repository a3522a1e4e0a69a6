#include "app/ProgramClock.h"

#include <windows.h>

namespace {

class ShiftedClock : public Clock {
 public:
  explicit ShiftedClock(TestClockShift* shift) : shift_(shift) {}
  LocalTime Now() override { return FromWallSeconds(WallSeconds(SystemClock().Now()) + Read(&shift_->wallSeconds)); }
  int64_t TickMs() override { return SystemClock().TickMs() + Read(&shift_->tickMs); }

 private:
  // A 64-bit value is two reads on this processor: one interlocked read
  // never sees half of a test's write.
  static int64_t Read(int64_t* value) {
    return InterlockedCompareExchange64(reinterpret_cast<volatile LONGLONG*>(value), 0, 0);
  }
  TestClockShift* shift_;
};

Clock* OpenProgramClock() {
  char name[MAX_PATH];
  DWORD n = GetEnvironmentVariableA(kTestClockVariable, name, sizeof name);
  if (n == 0 || n >= sizeof name) return &SystemClock();
  // Write access for the interlocked read; the section stays mapped for the process.
  HANDLE section = OpenFileMappingA(FILE_MAP_WRITE | FILE_MAP_READ, FALSE, name);
  void* view = section ? MapViewOfFile(section, FILE_MAP_WRITE | FILE_MAP_READ, 0, 0, sizeof(TestClockShift)) : nullptr;
  if (!view) return &SystemClock();
  static ShiftedClock shifted(static_cast<TestClockShift*>(view));
  return &shifted;
}

}  // namespace

Clock& ProgramClock() {
  static Clock* clock = OpenProgramClock();
  return *clock;
}
