// The card's sound through Etheron on the Wine bench: the latency it adds
// to the line (the line's sink and the speakers' sink recorded side by side
// in the same way, a retune between two stations marking one moment in
// both), and Etheron.exe's CPU share with the playback on and off.
//   scripts/wine-run BENCH playback_bench.exe [--busy MINUTES | --play MINUTES]
// --busy also plays that long with a spinning thread on every core and
// counts the gaps the speakers had (runs of 2 ms or more of exact zeros).
// --play only plays that long (scripts/bench-busy.sh loads the machine
// around it) and reports those gaps and the About box's figures: the
// program's own underruns and the capture's dropped blocks.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DeviceRecording.h"
#include "EtheronDriver.h"
#include "Listening.h"
#include "panel/AboutText.h"
#include "radio/CommandIds.h"
#include "win/Broadcaster.h"

namespace {

constexpr int kMeasurements = 20;

double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  auto ms = [](FILETIME t) { return ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
  return ms(kernel) + ms(user);
}

double CpuShare(HANDLE process, DWORD ms) {
  double before = CpuMs(process), start = NowMs();
  Sleep(ms);
  return 100.0 * (CpuMs(process) - before) / (NowMs() - start);
}

// The frame where the recording changes from `from` to `to`, after `mark`.
size_t ChangeIn(DeviceRecording& r, size_t mark, const Programme& to, const Programme& from) {
  return ChangeTo(r.Recorded(0, r.Frames()), mark, to, from);
}

int Gaps(DeviceRecording& r, size_t first) {
  sound::Channels c = r.Recorded(first, r.Frames());
  int gaps = 0;
  size_t zeros = 0;
  for (double v : c.left) {
    zeros = v == 0 ? zeros + 1 : 0;
    if (zeros == 88) ++gaps;
  }
  return gaps;
}

// The sound path's figures from the program's About box, or "".
std::string AboutFigures(const Process& program, HWND panel) {
  PostMessageA(panel, WM_COMMAND, kCmdAbout, 0);
  HWND about = nullptr;
  std::string figures;
  WaitFor([&] {
    about = FindProcessWindow(program.pi.dwProcessId, "#32770", "About Etheron");
    figures = about ? ControlText(GetDlgItem(about, kAboutFiguresId)) : "";
    return !figures.empty();
  });
  if (about) PostMessageA(about, WM_COMMAND, IDOK, 0);
  for (char& c : figures)
    if (c == '\r' || c == '\n') c = ' ';
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int busyMinutes = argc > 2 && std::strcmp(argv[1], "--busy") == 0 ? std::atoi(argv[2]) : 0;
  int playMinutes = argc > 2 && std::strcmp(argv[1], "--play") == 0 ? std::atoi(argv[2]) : 0;
  std::string card = "EtheronPlaybackBench_" + std::to_string(GetCurrentProcessId());
  SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
  Install in;
  fs::create_directories(in.temp.File("control"));
  fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
  SimCard sim(in.temp.File("control\\simcard.dll"));
  GiveProgrammes(sim, {&kEuropa, &kDanceWave});
  Broadcaster air(BuildPath(BROADCASTER_EXE), in.temp.File("control\\simcard.dll"));
  if (!air.OnAir()) {
    std::printf("the broadcaster is not on the air: %s\n", air.Output().c_str());
    return 1;
  }
  DeviceRecording line("Monitor of EtheronNull"), speakers("Monitor of EtheronSpeakers");
  if (!line.Start() || !speakers.Start()) {
    std::printf("the bench's monitors cannot be recorded\n");
    return 1;
  }
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10290 ; Europa+\r\n");
  Process program(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(program);
  if (!panel || !speakers.WaitToHear(kEuropa)) {
    std::printf("the station does not reach the speakers\n");
    return 1;
  }

  if (playMinutes > 0) {
    size_t first = speakers.Frames();
    Sleep(static_cast<DWORD>(playMinutes) * 60000);
    std::printf("%d min played: %d gaps in the speakers' sound; %s\n", playMinutes, Gaps(speakers, first),
                AboutFigures(program, panel).c_str());
    ClosePanel(panel);
    program.WaitExit();
    return 0;
  }

  std::vector<double> ms;
  const Programme* programmes[] = {&kEuropa, &kDanceWave};
  for (int i = 0; i < kMeasurements; ++i) {
    const Programme& from = *programmes[i % 2];
    const Programme& to = *programmes[(i + 1) % 2];
    if (!line.WaitToHear(from) || !speakers.WaitToHear(from)) break;
    size_t lineMark = line.Frames(), speakersMark = speakers.Frames();
    TuneCard(sim, to.frequency);
    if (!line.WaitToHear(to) || !speakers.WaitToHear(to)) break;
    size_t atLine = ChangeIn(line, lineMark, to, from), atSpeakers = ChangeIn(speakers, speakersMark, to, from);
    if (atLine == SIZE_MAX || atSpeakers == SIZE_MAX) continue;
    ms.push_back(speakers.ArrivalMs(atSpeakers) - line.ArrivalMs(atLine));
  }
  if (ms.empty()) {
    std::printf("no change was heard\n");
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("added latency, %zu retunes: median %.1f ms, best %.1f ms, worst %.1f ms\n", ms.size(),
              ms[ms.size() / 2], ms.front(), ms.back());

  double playing = CpuShare(program.pi.hProcess, 10000);
  PostMessageA(panel, WM_SYSCOMMAND, kCmdMonitor, 0);
  WaitFor([&] { return Peak(speakers.Listen(200)) == 0; });
  double quiet = CpuShare(program.pi.hProcess, 10000);
  std::printf("Etheron.exe CPU over 10 s: %.2f %% of one core playing, %.2f %% with Monitor=0\n", playing, quiet);

  if (busyMinutes > 0) {
    PostMessageA(panel, WM_SYSCOMMAND, kCmdMonitor, 0);
    speakers.WaitToHear(kDanceWave);
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
      spinners.emplace_back([&] {
        volatile unsigned x = 0;
        while (!stop) ++x;
      });
    size_t first = speakers.Frames();
    Sleep(static_cast<DWORD>(busyMinutes) * 60000);
    stop = true;
    for (auto& t : spinners) t.join();
    std::printf("%d min with every core busy: %d gaps in the speakers' sound\n", busyMinutes, Gaps(speakers, first));
  }
  ClosePanel(panel);
  program.WaitExit();
  return 0;
}
