// A second process on the simulated card, for the tests that show every
// process sees one card:
//   sim_probe tune F   opens the card with the default profiles and tunes
//                      it to Frequency F; exit code 0 when the card opened
//   sim_probe tuned    exit code: the frequency the card is tuned to, in kHz
//   sim_probe die-in-lock  takes the card's lock and ends holding it;
//                      exit code 0 when it held it
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "tuner/TunerCard.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "tune") == 0) {
    TunerCard card;
    CardProfile c;
    TunerProfile t;
    card.Open(&c, &t);
    if (!card.IsOpen()) return 1;
    return TryCardOperation([&] { card.SetFrequency(std::atoi(argv[2])); }) ? 0 : 2;
  }
  if (argc == 2 && std::strcmp(argv[1], "tuned") == 0) {
    HMODULE sim = LoadLibraryA(kDriverLibrary);
    auto tuned =
        reinterpret_cast<int32_t (*)()>(reinterpret_cast<void*>(GetProcAddress(sim, "SimTunedFrequencyKHz")));
    return tuned ? tuned() : -1;
  }
  if (argc == 2 && std::strcmp(argv[1], "die-in-lock") == 0) {
    HMODULE sim = LoadLibraryA(kDriverLibrary);
    auto exitHolding = reinterpret_cast<void (*)(uint32_t)>(
        reinterpret_cast<void*>(GetProcAddress(sim, "SimExitHoldingLock")));
    if (!exitHolding) return 1;
    exitHolding(0);
    return 1;
  }
  return 3;
}
