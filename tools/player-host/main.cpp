// player-host PLUGIN.dll ADDRESS OUT.wav MILLISECONDS
// Plays the address through the plug-in for the given time and writes what
// reached the output into a WAV file: a recording of the station.
#include <cstdio>
#include <cstdlib>

#include "PlayerHost.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: player-host PLUGIN.dll ADDRESS OUT.wav MILLISECONDS\n");
    return 2;
  }
  PlayerHost host;
  std::string error;
  if (!host.Load(argv[1], error)) {
    std::fprintf(stderr, "player-host: %s\n", error.c_str());
    return 2;
  }
  if (!host.Module()->IsOurFile(argv[2])) {
    std::fprintf(stderr, "player-host: the plug-in does not claim %s\n", argv[2]);
    return 2;
  }
  std::printf("title: %s\n", host.Title(argv[2]).c_str());
  if (host.Play(argv[2]) != 0) {
    std::fprintf(stderr, "player-host: Play failed\n");
    return 1;
  }
  Sleep(static_cast<DWORD>(std::atoi(argv[4])));
  host.Stop();
  HostCounts c = host.Counts();
  std::printf("blocks: %d, bytes: %zu, visualisation: %d/%d, dsp: %d, rule breaches: %d\n", c.writes,
              host.Written().size(), c.saCalls, c.vsaCalls, c.dspCalls,
              c.oversizedWrites + c.writesWhileClosed);
  if (!host.SaveWav(argv[3])) {
    std::fprintf(stderr, "player-host: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
