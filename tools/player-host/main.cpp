// player-host PLUGIN.dll ADDRESS|PLAYLIST OUT.wav MILLISECONDS
// Plays the address through the plug-in until the given time of audio has
// reached the output, or each entry of a playlist (extended M3U or PLS) in
// turn for that time, and writes it into a WAV file: a recording of the
// stations. The time is counted in frames, not on the clock: a cold sound
// device that starts late still gives a file of the length asked.
//
// It runs where nobody may see a window, so a message box of the plug-in
// (from any of its threads) is never waited for: its caption and text go to
// stderr, the box is closed and the recording fails.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "PlayerHost.h"
#include "common/FileSystem.h"
#include "lists/StationList.h"

namespace {
// What the plug-in hands its output: 16-bit stereo at 44100 Hz.
constexpr size_t kBytesPerSecond = 44100 * 4;
// How long past the asked time the audio may take to arrive before the
// recording fails: a cold wave-in device under Wine starts in seconds.
constexpr DWORD kLateMs = 30000;

std::atomic<int> boxesSeen{0};
std::set<HWND> reported;

BOOL CALLBACK ReportBox(HWND hwnd, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (pid != GetCurrentProcessId() || std::string(cls) != "#32770") return TRUE;
  if (reported.insert(hwnd).second) {
    char caption[256] = {}, text[1024] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);  // a message box's text
    std::fprintf(stderr, "player-host: message box \"%s\": %s\n", caption, text);
    std::fflush(stderr);
    ++boxesSeen;
  }
  PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
  return TRUE;
}

DWORD WINAPI WatchForBoxes(void*) {
  for (;;) {
    EnumWindows(ReportBox, 0);
    Sleep(50);
  }
}

// What to play: the address itself when the plug-in claims it, else the
// addresses of the playlist file of that name.
bool Addresses(PlayerHost& host, const char* given, std::vector<std::string>& addresses) {
  if (host.Module()->IsOurFile(given)) {
    addresses = {given};
    return true;
  }
  std::string text;
  if (!ReadWholeFile(given, text)) {
    std::fprintf(stderr, "player-host: the plug-in does not claim %s, and it is no playlist file\n", given);
    return false;
  }
  addresses = PlaylistAddresses(text);
  if (addresses.empty()) {
    std::fprintf(stderr, "player-host: %s holds no entries\n", given);
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: player-host PLUGIN.dll ADDRESS|PLAYLIST OUT.wav MILLISECONDS\n");
    return 2;
  }
  if (HANDLE watcher = CreateThread(nullptr, 0, WatchForBoxes, nullptr, 0, nullptr)) CloseHandle(watcher);
  PlayerHost host;
  std::string error;
  if (!host.Load(argv[1], error)) {
    std::fprintf(stderr, "player-host: %s\n", error.c_str());
    return 2;
  }
  std::vector<std::string> addresses;
  if (!Addresses(host, argv[2], addresses)) return 2;
  const DWORD length = static_cast<DWORD>(std::atoi(argv[4]));
  const size_t entryBytes = static_cast<size_t>(length) * kBytesPerSecond / 1000 / 4 * 4;
  std::vector<char> recording;
  for (size_t i = 0; i < addresses.size() && boxesSeen == 0; ++i) {
    const char* address = addresses[i].c_str();
    if (!host.Module()->IsOurFile(address)) {
      std::fprintf(stderr, "player-host: the plug-in does not claim %s\n", address);
      return 2;
    }
    if (addresses.size() > 1) std::printf("entry %zu of %zu: %s\n", i + 1, addresses.size(), address);
    std::printf("title: %s\n", host.Title(address).c_str());
    std::fflush(stdout);
    const size_t from = host.WrittenBytes();
    if (host.Play(address) != 0) {
      std::fprintf(stderr, "player-host: Play failed\n");
      return 1;
    }
    const DWORD start = GetTickCount();
    while (host.WrittenBytes() - from < entryBytes && boxesSeen == 0 && GetTickCount() - start < length + kLateMs)
      Sleep(10);
    // What the station said of itself (RDS), as the player shows it.
    std::printf("title while playing: %s\n", host.Title(nullptr).c_str());
    std::fflush(stdout);
    host.Stop();
    std::vector<char> written = host.Written();
    if (boxesSeen != 0) break;
    if (written.size() - from < entryBytes) {
      std::fprintf(stderr, "player-host: %s gave %.2f s of audio in %lu ms, not %.2f s\n", address,
                   (written.size() - from) / double(kBytesPerSecond), GetTickCount() - start, length / 1000.0);
      return 1;
    }
    recording.insert(recording.end(), written.begin() + from, written.begin() + from + entryBytes);
  }
  if (boxesSeen != 0) {
    std::fprintf(stderr, "player-host: the plug-in reported a failure; nothing recorded\n");
    return 1;
  }
  HostCounts c = host.Counts();
  std::printf("blocks: %d, bytes: %zu, visualisation: %d/%d, dsp: %d, rule breaches: %d\n", c.writes,
              recording.size(), c.saCalls, c.vsaCalls, c.dspCalls,
              c.oversizedWrites + c.writesWhileClosed);
  if (!WriteWavFile(argv[3], recording, 44100, 2, 16)) {
    std::fprintf(stderr, "player-host: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
