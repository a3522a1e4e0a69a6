// broadcaster [DRIVER.dll]
// Reads the simulated card's audio state through its driver library (by
// default hwiodrv.dll beside this program; the card named by
// ETHERON_SIM_CARD, as for every process on the card) and plays the sound
// of the card's audio output into the default wave-out device until it is
// ended. Neither the program nor the plug-in knows it runs.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/SimBroadcast.h"
#include "sim/SimControl.h"

namespace {

// Blocks of 10 ms, four queued: each is rendered from the card's state of
// the moment it is queued, so that a register write is heard after the
// queue and the device's own latency (docs/PERFORMANCE.md).
constexpr int kBlockFrames = kSimAudioRate / 100;
constexpr int kBlocks = 4;

std::string BesideThisProgram(const char* name) {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path, n < MAX_PATH ? n : 0);
  return text.substr(0, text.find_last_of("\\/") + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: broadcaster [DRIVER.dll]\n");
    return 2;
  }
  std::string driver = argc == 2 ? argv[1] : BesideThisProgram("hwiodrv.dll");
  HMODULE card = LoadLibraryA(driver.c_str());
  auto airState = card ? reinterpret_cast<decltype(&SimAirState)>(
                             reinterpret_cast<void*>(GetProcAddress(card, "SimAirState")))
                       : nullptr;
  if (!airState) {
    std::fprintf(stderr, "broadcaster: %s is not the simulated card's driver\n", driver.c_str());
    return 2;
  }

  WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, kSimAudioRate, kSimAudioRate * 4, 4, 16, 0};
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWAVEOUT out = nullptr;
  MMRESULT opened =
      waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT);
  if (opened != MMSYSERR_NOERROR) {
    std::fprintf(stderr, "broadcaster: no wave-out device (error %u)\n", opened);
    return 1;
  }
  // Under Wine a change reaches the recording after about 70 ms in some runs
  // and 230 ms in others, whatever this loop does: a raised priority, more
  // blocks, blocks paced by the play position and DirectSound were tried
  // (docs/PERFORMANCE.md).
  std::printf("broadcaster: on the air from %s\n", driver.c_str());
  std::fflush(stdout);

  SimBroadcast broadcast;
  std::vector<std::vector<int16_t>> buffers(kBlocks, std::vector<int16_t>(2 * kBlockFrames));
  std::vector<WAVEHDR> headers(kBlocks);
  auto play = [&](int i) {
    SimAir air{};
    airState(&air);
    broadcast.Render(air, buffers[i].data(), kBlockFrames);
    headers[i].dwFlags &= ~WHDR_DONE;
    waveOutWrite(out, &headers[i], sizeof(WAVEHDR));
  };
  for (int i = 0; i < kBlocks; ++i) {
    headers[i].lpData = reinterpret_cast<char*>(buffers[i].data());
    headers[i].dwBufferLength = static_cast<DWORD>(buffers[i].size() * sizeof(int16_t));
    waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
    play(i);
  }
  // Each returned block is refilled, in the order they were queued.
  for (int next = 0;; next = (next + 1) % kBlocks) {
    while (!(headers[next].dwFlags & WHDR_DONE)) WaitForSingleObject(done, 100);
    play(next);
  }
}
