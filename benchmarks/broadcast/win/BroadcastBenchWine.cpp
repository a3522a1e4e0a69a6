// The broadcaster on the Wine bench: its latency from a register write (a
// retune between two stations) to the change in what the plug-in records,
// beside the same measure for a sound written straight to the wave-out
// device in the same way (the audio path's own share); and its CPU share
// while playing. The position in the recording when the write is made marks
// its moment, so each figure also holds up to a capture block (46 ms).
//   scripts/wine-run BENCH broadcast_bench.exe
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "Listening.h"
#include "TempDir.h"
#include "win/Broadcaster.h"
#include "sim/win/BenchLine.h"

namespace {

constexpr int kSwitches = 10;

struct Spread {
  double median, min, max;
};
Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

// Latency of retunes made by register writes, the broadcaster playing.
std::vector<double> RetuneLatencies(PlayerHost& host, const SimCard& sim) {
  std::vector<double> ms;
  const Programme* programmes[] = {&kEuropa, &kDanceWave};
  for (int i = 0; i < kSwitches; ++i) {
    const Programme& from = *programmes[i % 2];
    const Programme& to = *programmes[(i + 1) % 2];
    if (!WaitToHear(host, from)) break;
    size_t mark = host.WrittenBytes() / kFrameBytes;
    TuneCard(sim, to.frequency);
    if (!WaitToHear(host, to)) break;
    auto c = Recorded(host, 0, host.WrittenBytes() / kFrameBytes);
    size_t heard = ChangeTo(c, mark, to, from);
    if (heard != SIZE_MAX) ms.push_back(1000.0 * (heard - mark) / kFramesPerSecond);
  }
  return ms;
}

// The same measure for a tone written straight to the wave-out device in
// 10 ms blocks, four queued, as the broadcaster writes: silence, then the
// tone from the moment marked.
std::vector<double> DeviceLatencies(PlayerHost& host) {
  std::atomic<bool> tone{false}, stop{false};
  std::thread player([&] {
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, BenchLineDevice(), &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT)) return;
    std::vector<std::vector<int16_t>> buffers(4, std::vector<int16_t>(882));
    std::vector<WAVEHDR> headers(4);
    uint64_t t = 0;
    auto play = [&](int i) {
      for (int f = 0; f < 441; ++f, ++t) {
        double v = tone ? 0.25 * std::sin(2 * 3.14159265358979 * kEuropa.left[0] * t / 44100.0) : 0;
        buffers[i][2 * f] = buffers[i][2 * f + 1] = static_cast<int16_t>(v * 32767);
      }
      headers[i].dwFlags &= ~WHDR_DONE;
      waveOutWrite(out, &headers[i], sizeof(WAVEHDR));
    };
    for (int i = 0; i < 4; ++i) {
      headers[i].lpData = reinterpret_cast<char*>(buffers[i].data());
      headers[i].dwBufferLength = 882 * sizeof(int16_t);
      waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
      play(i);
    }
    for (int next = 0; !stop; next = (next + 1) % 4) {
      while (!(headers[next].dwFlags & WHDR_DONE) && !stop) WaitForSingleObject(done, 100);
      play(next);
    }
    waveOutReset(out);
    for (auto& h : headers) waveOutUnprepareHeader(out, &h, sizeof(WAVEHDR));
    waveOutClose(out);
  });
  std::vector<double> ms;
  const Programme onlyTone{"tone", 0, {kEuropa.left[0]}, {kEuropa.left[0]}};
  const Programme silence{"silence", 0, {kDanceWave.left[0]}, {kDanceWave.left[0]}};
  for (int i = 0; i < kSwitches; ++i) {
    tone = false;
    Listen(host, 500);
    size_t mark = host.WrittenBytes() / kFrameBytes;
    tone = true;
    if (!WaitToHear(host, onlyTone)) break;
    auto c = Recorded(host, 0, host.WrittenBytes() / kFrameBytes);
    size_t heard = ChangeTo(c, mark, onlyTone, silence);
    if (heard != SIZE_MAX) ms.push_back(1000.0 * (heard - mark) / kFramesPerSecond);
  }
  stop = true;
  player.join();
  return ms;
}

double CpuSeconds(HANDLE process) {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME f) {
    return (static_cast<uint64_t>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD",
                          ("etheron-air-bench-" + std::to_string(GetCurrentProcessId())).c_str());
  TempDir dir;
  CreateDirectoryA(dir.File("player").c_str(), nullptr);
  CopyFileA(HWIODRV_PATH, dir.File("player\\hwiodrv.dll").c_str(), FALSE);
  SimCard sim(dir.File("player\\hwiodrv.dll"));
  GiveProgrammes(sim, {&kEuropa, &kDanceWave});
  SetCurrentDirectoryA(dir.File("player").c_str());
  PlayerHost host;
  std::string error;
  if (!host.Load(IN_ETHERON_PATH, error)) {
    std::fprintf(stderr, "broadcast_bench: %s\n", error.c_str());
    return 1;
  }
  Broadcaster air(BROADCASTER_PATH, dir.File("player\\hwiodrv.dll"));
  if (!air.OnAir()) {
    std::fprintf(stderr, "broadcast_bench: the broadcaster did not start: %s\n", air.Output().c_str());
    return 1;
  }
  if (host.Play("fm://10290 Europa+") != 0) return 1;
  std::vector<double> retune = RetuneLatencies(host, sim);
  // The card muted, so that the tone is alone in the sink.
  sim.Write(bt848::GPIO_DATA, 0x2);
  std::vector<double> device = DeviceLatencies(host);
  sim.Write(bt848::GPIO_DATA, 0x4);

  // CPU over ten seconds of playing a stereo station.
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, air.ProcessId());
  double cpu0 = CpuSeconds(process);
  DWORD t0 = GetTickCount();
  Sleep(10000);
  double cpuShare = (CpuSeconds(process) - cpu0) / ((GetTickCount() - t0) / 1000.0);
  CloseHandle(process);
  host.Stop();

  if (retune.empty() || device.empty()) {
    std::fprintf(stderr, "broadcast_bench: no change was heard\n");
    return 1;
  }
  auto report = [](const char* what, const std::vector<double>& ms) {
    Spread s = Of(ms);
    std::printf("%-62s median %3.0f ms (min %.0f, max %.0f, %zu changes)\n", what, s.median, s.min, s.max,
                ms.size());
  };
  report("register write (retune) -> change in the recording", retune);
  report("wave-out write (silence to tone) -> change in the recording", device);
  std::printf("broadcaster CPU while playing: %.2f %% of one core\n", cpuShare * 100);
  return 0;
}
