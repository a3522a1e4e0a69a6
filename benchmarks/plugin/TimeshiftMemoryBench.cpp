// What the timeshift's ring holds in the process: the default 30 minutes of
// 44100 Hz 16-bit stereo (317.5 MB) written through it while paused, so that
// all of it is kept, then read back from the oldest. The figure is the
// process's memory above where it stood before the ring: on Windows the
// committed private pages while the ring lives (what a 32-bit player's
// address space pays; Wine keeps no peak of them), natively the peak
// resident set.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "audio/Timeshift.h"

#ifdef _WIN32
#include <windows.h>

uint64_t HeldBytes() {
  uint64_t held = 0;
  MEMORY_BASIC_INFORMATION region;
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) held += region.RegionSize;
    if (region.RegionSize == 0) break;
  }
  return held;
}
#else
#include <fstream>
#include <string>

uint64_t HeldBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}
#endif

int main() {
  constexpr uint32_t kBlock = 8192, kRate = 176400;
  constexpr uint64_t kCapacity = uint64_t{30} * 60 * kRate;
  std::vector<char> block(kBlock), out(kBlock);
  const uint64_t before = HeldBytes();
  uint64_t mismatched = 0, held = 0;
  {
    Timeshift ring;
    ring.Reset(kCapacity, kRate, kBlock);
    for (uint64_t k = 0; k < kCapacity / kBlock; ++k) {
      block.assign(kBlock, static_cast<char>(k));
      ring.Append(block.data(), kBlock);
    }
    for (uint64_t k = ring.Oldest() / kBlock; ring.Behind() >= kBlock; ++k) {
      ring.Read(out.data(), kBlock);
      if (out[0] != static_cast<char>(k) || out[kBlock - 1] != static_cast<char>(k)) ++mismatched;
    }
    std::printf("kept %.1f MB (%d ms), read back from the oldest\n", ring.Capacity() / 1e6, ring.LengthMs());
#ifdef _WIN32
    held = HeldBytes();
#endif
  }
#ifndef _WIN32
  held = HeldBytes();
#endif
  std::printf("memory above the start: %.2f MB (start %.2f MB); blocks read back wrong: %llu\n",
              (held - before) / 1e6, before / 1e6, static_cast<unsigned long long>(mismatched));
  return 0;
}
