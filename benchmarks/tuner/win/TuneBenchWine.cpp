// The tuner benchmark under Wine, through the real hwiodrv.dll: a tune and a
// status read with the 10 ms pause against their limit, and the work around
// the transfers with no pause.
#include <cstdio>

#include "TuneBenchSetup.h"
#include "harness/Timing.h"

namespace {

struct Case {
  const char* name;
  Frequency first;
  Frequency second;  // 0: a status read
  int transfers;
};

constexpr Case kCases[] = {
    {"tune within a band", 10290, 10470, 1},
    {"tune across bands", 10290, 8750, 2},
    {"status read", 10290, 0, 1},
};

}  // namespace

int main() {
  for (bool pause : {true, false}) {
    for (const Case& c : kCases) {
      BenchCard bench(pause);
      bench.card.SetFrequency(c.first);
      int i = 0;
      Timing t = Measure(
          [&] {
            if (c.second) {
              bench.card.SetFrequency((i++ & 1) ? c.first : c.second);
            } else {
              bench.card.ReadStatus();
            }
          },
          pause ? 1000 : 200, 5);
      double limitNs = pause ? c.transfers * 10e6 : 0;
      std::string name = std::string(c.name) + (pause ? ", 10 ms pause" : ", no pause");
      Report(name, t);
      if (pause) std::printf("%-44s %12.4f of the limit\n", "", t.medianNs / limitNs);
    }
  }
  return 0;
}
