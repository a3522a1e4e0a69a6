// An apply of each configuration page under Wine, through the real
// hwiodrv.dll: save, name key, re-open and tune back, with the 10 ms pause
// against its I2C limit (the transfers it makes times the pause), and the
// work around the transfers with no pause.
#include <cstdio>

#include "TuneBenchSetup.h"
#include "config/ConfigPages.h"
#include "harness/Timing.h"

namespace {

// Counts the transfers' pauses of one apply, passing them on.
class CountingHost : public Host {
 public:
  explicit CountingHost(Host& inner) : inner_(inner) {}
  int ShowMessage(const std::string& t, const std::string& c, unsigned s) override {
    return inner_.ShowMessage(t, c, s);
  }
  void Beep(unsigned f, unsigned d) override { inner_.Beep(f, d); }
  void Pause(unsigned ms) override {
    ++pauses;
    inner_.Pause(ms);
  }
  int pauses = 0;

 private:
  Host& inner_;
};

}  // namespace

int main() {
  for (bool pause : {true, false}) {
    for (bool tunerPage : {true, false}) {
      BenchCard bench(pause);
      bench.card.SetFrequency(10290);
      CountingHost counter(CurrentHost());
      Host* previous = SetHost(&counter);
      auto apply = [&] {
        if (tunerPage)
          ApplyTunerProfile(bench.card, "Philips SECAM", TunerProfile{});
        else
          ApplyCardProfile(bench.card, "AverMedia TV-Phone", CardProfile{});
      };
      apply();
      int transfers = counter.pauses;
      Timing t = Measure(apply, pause ? 1000 : 200, 5);
      SetHost(previous);
      std::string name = std::string(tunerPage ? "tuner page apply" : "card page apply") +
                         (pause ? ", 10 ms pause" : ", no pause");
      Report(name, t);
      if (pause)
        std::printf("%-44s %12.4f of the limit (%d transfers)\n", "", t.medianNs / (transfers * 10e6), transfers);
    }
  }
  return 0;
}
