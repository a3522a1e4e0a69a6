// The stream's stages per 10 ms block under Wine (the same work as the
// native benchmark, timed by the harness): the share of one core.
#include <cstdio>

#include "Timing.h"
#include "StagesWork.h"

int main() {
  StagesWork work;
  Timing t = Measure([&] { work.Block(); });
  Report("stages per 10 ms block (44.1 kHz stereo)", t);
  std::printf("%-44s %12.3f %% of one core\n", "share of the block's 10 ms", t.medianNs / 1e7 * 100);
  return 0;
}
