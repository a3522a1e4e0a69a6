#include "app/ProgramClock.h"

#include <windows.h>

namespace {

class ShiftedClock : public Clock {
 public:
  explicit ShiftedClock(TestClockShift* shift) : shift_(shift) {}
  LocalTime Now() override {
    int64_t wall = Read(&shift_->wallSeconds);
    return FromWallSeconds(Stopped() ? wall : WallSeconds(SystemClock().Now()) + wall);
  }
  int64_t TickMs() override {
    int64_t tick = Read(&shift_->tickMs);
    return Stopped() ? tick : SystemClock().TickMs() + tick;
  }

 private:
  // A 64-bit value is two reads on this processor: one interlocked read
  // never sees half of a test's write.
  static int64_t Read(int64_t* value) {
    return InterlockedCompareExchange64(reinterpret_cast<volatile LONGLONG*>(value), 0, 0);
  }
  bool Stopped() const { return Read(&shift_->stopped) != 0; }
  TestClockShift* shift_;
};

Clock* OpenProgramClock() {
  char name[MAX_PATH];
  DWORD n = GetEnvironmentVariableA(kTestClockVariable, name, sizeof name);
  if (n == 0 || n >= sizeof name) return &SystemClock();
  // Write access for the interlocked read; the section stays mapped for the process.
  HANDLE section = OpenFileMappingA(FILE_MAP_WRITE | FILE_MAP_READ, FALSE, name);
  void* view = section ? MapViewOfFile(section, FILE_MAP_WRITE | FILE_MAP_READ, 0, 0, sizeof(TestClockShift))
                       : nullptr;
  if (!view) return &SystemClock();
  static ShiftedClock shifted(static_cast<TestClockShift*>(view));
  return &shifted;
}

}  // namespace

Clock& ProgramClock() {
  static Clock* clock = OpenProgramClock();
  return *clock;
}
