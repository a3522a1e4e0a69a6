// The remote control's tune against the window's own: Etheron.exe on the
// simulated card, tuned alternately by a grid step posted to its panel and
// by "F" over the network, each timed from the moment it was sent to the
// moment the card holds the new divider, and "F" also to its "RPRT 0".
// Both cost one I2C transfer; the goal is the remote within one transfer's
// pause (the profile's Delay, 10 ms) of the window.
//   scripts/wine-run BENCH --prefix app remote_bench.exe
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "radio/CommandIds.h"
#include "win/SimCardControl.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 40;
constexpr int kPort = 45732;
constexpr const char* kSimName = "EtheronRemoteBench";

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool WaitTuned(const SimCard& sim, int kHz, Clock::time_point& at) {
  for (auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
    if (sim.TunedKHz() == kHz) {
      at = Clock::now();
      return true;
    }
    Sleep(0);
  }
  return false;
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", kSimName);
  Install in;
  fs::copy_file(BuildPath(HWIODRV_DLL), in.File("simcard.dll"));
  SimCard sim(in.File("simcard.dll"));
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nxy=20,20\r\nFreq=10000\r\n[Remote]\r\nOn=1\r\nPort=" +
                               std::to_string(kPort) + "\r\n");
  Process radio(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(radio);
  if (!panel) {
    std::printf("remote_bench: the panel did not come up\n");
    return 1;
  }
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  BOOL noDelay = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(kPort);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    std::printf("remote_bench: nothing listens on %d\n", kPort);
    return 1;
  }
  Clock::time_point done;
  WaitTuned(sim, 100000, done);
  std::vector<double> window, remote, answered;
  char reply[64];
  for (int i = 0; i < kRounds; ++i) {
    int kHz = sim.TunedKHz();
    auto sent = Clock::now();
    PostMessageA(panel, WM_COMMAND, kCmdGridUp, 0);
    int stepped = 0;
    for (auto until = sent + std::chrono::seconds(5); Clock::now() < until && !stepped;) {
      if (sim.TunedKHz() != kHz) stepped = sim.TunedKHz(), done = Clock::now();
      Sleep(0);
    }
    if (!stepped) break;
    window.push_back(Ms(sent, done));
    std::string line = "F " + std::to_string(kHz) + "000\n";
    sent = Clock::now();
    send(s, line.data(), static_cast<int>(line.size()), 0);
    if (!WaitTuned(sim, kHz, done)) break;
    remote.push_back(Ms(sent, done));
    int got = recv(s, reply, sizeof reply, 0);
    answered.push_back(Ms(sent, Clock::now()));
    if (got <= 0) break;
  }
  closesocket(s);
  WSACleanup();
  ClosePanel(panel);
  radio.WaitExit();
  if (window.size() < 2 || remote.size() < 2) {
    std::printf("remote_bench: the rounds did not run\n");
    return 1;
  }
  std::printf("%-52s %8.2f ms (median of %zu)\n", "window's tune, posted to divider on the bus", Median(window),
              window.size());
  std::printf("%-52s %8.2f ms (median of %zu)\n", "remote F, sent to divider on the bus", Median(remote),
              remote.size());
  std::printf("%-52s %8.2f ms\n", "remote F, sent to RPRT 0 read", Median(answered));
  std::printf("%-52s %8.2f ms (goal: at most one transfer's pause, 10 ms)\n", "remote minus window",
              Median(remote) - Median(window));
  return 0;
}
