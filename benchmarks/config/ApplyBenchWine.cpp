// An apply of each configuration page under Wine, through the real
// hwiodrv.dll: save, name key, re-open and tune back, with the 10 ms pause
// against its I2C limit (the transfers it makes times the pause), and the
// work around the transfers with no pause. The bus keeps each pause as a
// deadline, so back-to-back applies wait for the last transfer's too.
#include <windows.h>

#include <cstdio>

#include "TuneBenchSetup.h"
#include "config/ConfigPages.h"
#include "harness/Timing.h"
#include "sim/SimControl.h"

constexpr uint32_t kI2CRegister = 0x110;

namespace {

// The simulated card's trace, bound from the driver the card loaded.
class SimTrace {
 public:
  SimTrace() : sim_(GetModuleHandleA(kDriverLibrary)) {}
  void Clear() const { Fn<decltype(&::SimClearTrace)>("SimClearTrace")(); }
  // The I2C transfers since the last Clear.
  int Transfers() const {
    int n = 0;
    for (uint32_t i = 0; i < Fn<decltype(&::SimTraceCount)>("SimTraceCount")(); ++i) {
      SimTraceEntry e{};
      Fn<decltype(&::SimTraceAt)>("SimTraceAt")(i, &e);
      n += e.offset == kI2CRegister;
    }
    return n;
  }

 private:
  template <typename F>
  F Fn(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(sim_, name)));
  }
  HMODULE sim_;
};

// Keeps the transfers' pauses, or leaves them out to time the work around
// them.
class PausingHost : public Host {
 public:
  PausingHost(Host& inner, bool pause) : inner_(inner), pause_(pause) {}
  int ShowMessage(const std::string& t, const std::string& c, unsigned s) override {
    return inner_.ShowMessage(t, c, s);
  }
  void Beep(unsigned f, unsigned d) override { inner_.Beep(f, d); }
  void Pause(unsigned ms) override {
    if (pause_) inner_.Pause(ms);
  }
  int64_t NowMicroseconds() override { return inner_.NowMicroseconds(); }
  void WaitUntil(int64_t deadline) override {
    if (pause_) inner_.WaitUntil(deadline);
  }

 private:
  Host& inner_;
  bool pause_;
};

}  // namespace

int main() {
  for (bool pause : {true, false}) {
    for (bool tunerPage : {true, false}) {
      BenchCard bench(pause);
      bench.card.SetFrequency(10290);
      PausingHost host(CurrentHost(), pause);
      Host* previous = SetHost(&host);
      auto apply = [&] {
        if (tunerPage)
          ApplyTunerProfile(bench.card, "Philips SECAM", TunerProfile{});
        else
          ApplyCardProfile(bench.card, "AverMedia TV-Phone", CardProfile{});
      };
      SimTrace trace;
      trace.Clear();
      apply();
      int transfers = trace.Transfers();
      Timing t = Measure(apply, pause ? 1000 : 200, 5);
      SetHost(previous);
      std::string name = std::string(tunerPage ? "tuner page apply" : "card page apply") +
                         (pause ? ", 10 ms pause" : ", no pause");
      Report(name, t);
      if (pause)
        std::printf("%-44s %12.4f of the limit (%d transfers)\n", "", t.medianNs / (transfers * 10e6),
                    transfers);
    }
  }
  return 0;
}
