// Recording from the real Etheron.exe with the broadcaster on the air: what
// the file holds (its tones, its cues), what a kill or a folder that cannot
// be made leaves,
// and timer recordings on a clock the test moves.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "EtheronDriver.h"
#include "Listening.h"
#include "WavReader.h"
#include "app/ProgramClock.h"
#include "common/Clock.h"
#include "radio/CommandIds.h"
#include "win/Broadcaster.h"

namespace {

constexpr size_t kBytesPerSec = kFramesPerSecond * kFrameBytes;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

sound::Channels Seconds(const WavContents& wav, double from, double to) {
  size_t first = static_cast<size_t>(from * kFramesPerSecond), end = static_cast<size_t>(to * kFramesPerSecond);
  size_t frames = wav.data.size() / kFrameBytes;
  if (end > frames) end = frames;
  if (first > end) first = end;
  return sound::Split(reinterpret_cast<const int16_t*>(wav.data.data()), frames, first, end - first);
}

struct BoxWait {
  DWORD pid;
  HWND panel;
  std::string want;
  HWND box = nullptr;
  std::string said;
};

BOOL CALLBACK ReadBox(HWND w, LPARAM lp) {
  auto* wait = reinterpret_cast<BoxWait*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner != wait->pid || w == wait->panel) return TRUE;
  std::string said;
  char text[1024];
  for (HWND s = FindWindowExA(w, nullptr, "Static", nullptr); s; s = FindWindowExA(w, s, "Static", nullptr))
    if (GetWindowTextA(s, text, sizeof text) > 0) said += text;
  if (said.find(wait->want) == std::string::npos) return TRUE;
  wait->box = w;
  wait->said = said;
  return FALSE;
}

// The program's box that says `want`, closed once read; what it said.
std::string WaitForBox(DWORD pid, HWND panel, const std::string& want) {
  BoxWait wait{pid, panel, want};
  WaitFor([&] { return EnumWindows(ReadBox, reinterpret_cast<LPARAM>(&wait)), wait.box != nullptr; });
  if (wait.box) PostMessageA(wait.box, WM_COMMAND, IDOK, 0);
  return wait.said;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card = "EtheronRecord_" + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());  // inherited by every process
    fs::create_directories(in.temp.File("control"));
    fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
    sim = std::make_unique<SimCard>(in.temp.File("control\\simcard.dll"));
    GiveProgrammes(*sim, {&kEuropa, &kDanceWave});
    air = std::make_unique<Broadcaster>(BuildPath(BROADCASTER_EXE), in.temp.File("control\\simcard.dll"));
    ASSERT_TRUE(air->OnAir()) << air->Output();
  }
  void TearDown() override { SetEnvironmentVariableA(kTestClockVariable, nullptr); }

  HWND StartProgram(const std::string& settings = "") {
    in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n" + settings +
                                 "[Channels]\r\nK1=10290 ; Europa+\r\nK2=9850 ; Dance Wave\r\n");
    program = std::make_unique<Process>(in.File("Etheron.exe"), in.app);
    HWND panel = WaitPanel(*program);
    if (panel) WaitFor([&] { return sim->Air().station == kEuropa.frequency; });
    return panel;
  }
  static void Key(HWND panel, UINT key) {
    PostMessageA(panel, WM_KEYDOWN, key, 1);
    PostMessageA(panel, WM_KEYUP, key, 0xC0000001);
  }
  static bool RecLit(HWND panel) {
    return SendDlgItemMessageA(panel, kCmdRecord, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  static std::string Hint(HWND panel) {
    char text[256] = {};
    GetDlgItemTextA(panel, kHintLineId, text, sizeof text);
    return text;
  }
  std::string Folder() const { return in.File("Recordings"); }
  // The one recording in the folder, "" while there is none.
  std::string OnlyFile() const {
    std::string found;
    std::error_code e;
    for (const auto& f : fs::directory_iterator(Folder(), e)) found = f.path().string();
    return found;
  }
  // Waits until the file's header declares at least this much sound: the
  // sizes on disk are kept up to date while it records.
  WavContents WaitForSeconds(double seconds, const std::function<void()>& meanwhile = [] {}) {
    WavContents wav;
    WaitFor([&] {
      meanwhile();
      std::string path = OnlyFile();
      if (path.empty()) return false;
      wav = ReadWav(FileText(path));
      return wav.valid && wav.data.size() >= seconds * kBytesPerSec;
    }, 30000);
    return wav;
  }

  Install in;
  std::unique_ptr<SimCard> sim;
  std::unique_ptr<Broadcaster> air;
  std::unique_ptr<Process> program;
};

TEST_F(Recording, KeyRecordsTheStationAndARetuneCuesTheNextInOrder) {
  HWND panel = StartProgram();
  ASSERT_TRUE(panel);
  Key(panel, VK_F9);
  ASSERT_TRUE(WaitFor([&] { return RecLit(panel); }));
  WavContents first = WaitForSeconds(3);
  ASSERT_GE(first.data.size(), 3 * kBytesPerSec);
  EXPECT_TRUE(WaitFor([&] { return Hint(panel).rfind("REC 0:0", 0) == 0; })) << Hint(panel);
  EXPECT_NE(OnlyFile().find(" Europa+ 102.90.wav"), std::string::npos) << OnlyFile();

  Key(panel, VK_NUMPAD2);
  ASSERT_TRUE(WaitFor([&] { return sim->Air().station == kDanceWave.frequency; }));
  WavContents growing = WaitForSeconds(first.data.size() / double(kBytesPerSec) + 3);
  ASSERT_EQ(growing.cues.size(), 2u);
  Key(panel, VK_F9);
  ASSERT_TRUE(WaitFor([&] { return !RecLit(panel); }));

  WavContents wav = ReadWav(FileText(OnlyFile()));
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.samplesPerSec, 44100u);
  EXPECT_EQ(wav.bitsPerSample, 16);
  ASSERT_EQ(wav.cues.size(), 2u);
  EXPECT_EQ(wav.cues[0].first, 0u);
  EXPECT_EQ(wav.cues[0].second, "Europa+ 102.90");
  EXPECT_EQ(wav.cues[1].second, "Dance Wave 98.50");
  double cue = wav.cues[1].first / double(kFramesPerSecond);
  double length = wav.data.size() / double(kBytesPerSec);
  ASSERT_GT(cue, 2.0);
  ASSERT_GT(length, cue + 2.5);
  // Each programme on its side of the cue; the sound reaches the file a
  // little after the tune that cued it.
  EXPECT_TRUE(Holds(Seconds(wav, 0.5, cue - 0.5), kEuropa));
  EXPECT_TRUE(Holds(Seconds(wav, cue + 1.0, length), kDanceWave));
  sound::Channels around = Seconds(wav, cue - 0.5, cue + 1.0);
  size_t change = ChangeTo(around, 0, kDanceWave, kEuropa);
  EXPECT_NE(change, SIZE_MAX);
}

// A portable copy in a folder the ANSI code page cannot name, and a station
// whose stored (ANSI) name is not ASCII: the recording lands in that
// folder's "Recordings" under the station's own name.
TEST_F(Recording, APortableCopyInACyrillicFolderRecordsThere) {
  ASSERT_TRUE(OutsideAnsiCodePage(kCyrillicFolder)) << "a prefix with a Western code page, ANSI " << GetACP();
  ASSERT_EQ(GetACP(), 1252u) << "the station's name below is in Windows-1252";
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10290 ; Caf\xE9\r\n");
  std::wstring folder = CopyInstall(in, kCyrillicFolder);
  program = std::make_unique<Process>(folder + L"\\Etheron.exe", folder);
  HWND panel = WaitPanel(*program);
  ASSERT_TRUE(panel);
  Key(panel, VK_F9);
  ASSERT_TRUE(WaitFor([&] { return RecLit(panel); }));
  fs::path recordings = fs::path(folder) / L"Recordings";
  fs::path found;
  EXPECT_TRUE(WaitFor([&] {
    std::error_code e;
    for (const auto& f : fs::directory_iterator(recordings, e)) found = f.path();
    return !found.empty() && fs::file_size(found, e) > 44;
  }, 30000)) << "no recording in the folder";
  const std::wstring tail = L" Caf\u00e9 102.90.wav";
  std::wstring name = found.filename().wstring();
  EXPECT_TRUE(name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
      << "the file name does not end in the station's name and frequency";
  Key(panel, VK_F9);
  EXPECT_TRUE(WaitFor([&] { return !RecLit(panel); }));
  EXPECT_FALSE(fs::exists(Folder())) << "nothing beside the original copy";
}

TEST_F(Recording, AKillLeavesAFilePlayableToWithinASecondOfIt) {
  HWND panel = StartProgram();
  ASSERT_TRUE(panel);
  PostMessageA(panel, WM_COMMAND, kCmdRecord, 0);
  ASSERT_GE(WaitForSeconds(3).data.size(), 3 * kBytesPerSec);
  TerminateProcess(program->pi.hProcess, 9);
  ASSERT_TRUE(program->WaitExit());

  std::string bytes = FileText(OnlyFile());
  WavContents wav = ReadWav(bytes);
  ASSERT_TRUE(wav.valid);
  // All that reached the disk before the kill, less at most a second, is
  // declared: the data runs to the file's end.
  size_t onDisk = bytes.size() - (bytes.find("data") + 8);
  EXPECT_LE(onDisk - wav.data.size(), kBytesPerSec);
  EXPECT_TRUE(Holds(Seconds(wav, 0.5, 2.5), kEuropa));
}

TEST_F(Recording, AFolderThatCannotBeMadeIsSaidAndNothingRecords) {
  in.temp.Write("app\\Recordings", "a file where the folder would be");
  HWND panel = StartProgram();
  ASSERT_TRUE(panel);
  PostMessageA(panel, WM_COMMAND, kCmdRecord, 0);
  std::string said = WaitForBox(program->pi.dwProcessId, panel, "The folder for recordings cannot be made");
  EXPECT_NE(said.find("Recordings"), std::string::npos) << said;
  EXPECT_FALSE(RecLit(panel));
}

// The program's clock stopped and set by the test: wall seconds and tick in
// the section that ETHERON_TEST_CLOCK names.
struct BenchClock {
  HANDLE mapping = nullptr;
  TestClockShift* cells = nullptr;
  explicit BenchClock(const std::string& name) {
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TestClockShift),
                                 name.c_str());
    cells = static_cast<TestClockShift*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TestClockShift)));
    InterlockedExchange64(&cells->stopped, 1);
    SetEnvironmentVariableA(kTestClockVariable, name.c_str());
  }
  ~BenchClock() {
    UnmapViewOfFile(cells);
    CloseHandle(mapping);
  }
  void Set(const LocalTime& t, int64_t tickMs) {
    InterlockedExchange64(&cells->tickMs, tickMs);
    InterlockedExchange64(&cells->wallSeconds, WallSeconds(t));
  }
  // Time moves on by 100 ms, never past `limitTickMs`: the recorder brings
  // the file's sizes up to date once a second of the clock.
  void Step(int64_t limitTickMs) {
    int64_t tick = InterlockedCompareExchange64(&cells->tickMs, 0, 0);
    if (tick + 100 > limitTickMs) return;
    int64_t wall = InterlockedCompareExchange64(&cells->wallSeconds, 0, 0);
    InterlockedExchange64(&cells->tickMs, tick + 100);
    if ((tick + 100) / 1000 != tick / 1000) InterlockedExchange64(&cells->wallSeconds, wall + 1);
  }
};

TEST_F(Recording, TimersOnTheTestsClockRecordTheirStationAndReportTheMissed) {
  BenchClock clock("EtheronBenchClock_" + std::to_string(GetCurrentProcessId()));
  clock.Set({2026, 12, 25, 13, 49, 30}, 1000);
  HWND panel = StartProgram(
      "TimersSeen=2026-12-25 11:00:00\r\n[Timers]\r\nT1=2026-12-25 12:00 ; 30 ; 10290\r\n"
      "T2=2026-12-25 13:50 ; 90 ; K2\r\n");
  ASSERT_TRUE(panel);
  // The entry of noon fell while the program was closed: said, not run.
  std::string said = WaitForBox(program->pi.dwProcessId, panel, "missed while Etheron was closed");
  EXPECT_NE(said.find("T1"), std::string::npos) << said;
  EXPECT_EQ(said.find("T2"), std::string::npos) << said;
  EXPECT_FALSE(RecLit(panel));

  clock.Set({2026, 12, 25, 13, 50, 0}, 31000);
  ASSERT_TRUE(WaitFor([&] { return RecLit(panel); }));
  EXPECT_EQ(sim->Air().station, kDanceWave.frequency);
  const int64_t end = 31000 + 90 * 60000;
  ASSERT_GE(WaitForSeconds(2, [&] { clock.Step(end - 60000); }).data.size(), 2 * kBytesPerSec);
  // Shortly before its end it still records.
  clock.Set({2026, 12, 25, 15, 19, 40}, end - 20000);
  size_t still = WaitForSeconds(3, [&] { clock.Step(end - 1000); }).data.size();
  EXPECT_GE(still, 3 * kBytesPerSec);
  EXPECT_TRUE(RecLit(panel));
  clock.Set({2026, 12, 25, 15, 20, 0}, end);
  ASSERT_TRUE(WaitFor([&] { return !RecLit(panel); }));
  EXPECT_TRUE(WaitFor([&] { return sim->Air().station == kEuropa.frequency; })) << sim->TunedKHz();

  EXPECT_NE(OnlyFile().find("2026-12-25 13-50-00 Dance Wave 98.50.wav"), std::string::npos) << OnlyFile();
  WavContents wav = ReadWav(FileText(OnlyFile()));
  ASSERT_TRUE(wav.valid);
  EXPECT_TRUE(Holds(Seconds(wav, 0.5, 2.5), kDanceWave));
  EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "T2", "Timers"), "2026-12-25 13:50 ; 90 ; K2");
}

}  // namespace
