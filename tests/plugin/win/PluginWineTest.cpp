// The real in_etheron.dll in the player host, on the simulated card and the
// bench's sound devices: what the card received, what reached the output,
// and what the user saw.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PlayerHost.h"
#include "TempDir.h"
#include "win/SimCardControl.h"
#include "win/Wait.h"
#include "win/MessageBoxCatcher.h"
#include "win/WaveInCloses.h"
#include "sim/win/BenchLine.h"

namespace {

std::string CurrentDir() {
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, dir);
  return dir;
}

// Wine's recording device takes a second or so to deliver its first block.
bool WaitForWrites(PlayerHost& host, int writes, DWORD limitMs = 10000) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(10))
    if (host.Counts().writes >= writes) return true;
  return false;
}

// Until the recording holds `bytes`; on a loaded machine blocks come late
// and in bursts, but they come.
bool WaitForBytes(PlayerHost& host, size_t bytes, DWORD limitMs = 30000) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(10))
    if (host.Written().size() >= bytes) return true;
  return false;
}

bool DriverLoadedByPlugin() {
  return GetModuleHandleA("hwiodrv.dll") != nullptr;
}

// A folder for the "player" to run in; with the driver in it unless asked.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "etheron-plugin-" + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("ETHERON_SIM_CARD", name.c_str());
    CreateDirectoryA(dir.File("control").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(HWIODRV_PATH, dir.File("control\\simcard.dll").c_str(), FALSE));
    sim = std::make_unique<SimCard>(dir.File("control\\simcard.dll"));
    hostDir = CurrentDir();
    std::string error;
    ASSERT_TRUE(host.Load(IN_ETHERON_PATH, error)) << error;
    ASSERT_TRUE(WaveInCloses::Hook(GetModuleHandleA("in_etheron.dll")));
    closesBefore = WaveInCloses::Count();
  }
  void TearDown() override { SetCurrentDirectoryA(hostDir.c_str()); }
  LONG WaveInClosed() const { return WaveInCloses::Count() - closesBefore; }

  void PlayerIn(const std::string& sub, bool withDriver) {
    CreateDirectoryA(dir.File(sub).c_str(), nullptr);
    if (withDriver) {
      ASSERT_TRUE(CopyFileA(HWIODRV_PATH, dir.File(sub + "\\hwiodrv.dll").c_str(), FALSE));
    }
    ASSERT_TRUE(SetCurrentDirectoryA(dir.File(sub).c_str()));
    playerDir = CurrentDir();
  }

  TempDir dir;
  std::unique_ptr<SimCard> sim;
  PlayerHost host;
  std::string hostDir, playerDir;
  LONG closesBefore = 0;
};

TEST_F(PluginTest, ModuleRecordAndItsBoxes) {
  In_Module* m = host.Module();
  auto get = reinterpret_cast<GetInModuleFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("in_etheron.dll"), kGetInModuleExport)));
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get(), m);
  EXPECT_EQ(m->version, 0x100);
  EXPECT_STREQ(m->description, "Etheron v1.0 (x86)");
  EXPECT_EQ(m->FileExtensions[0], '\0');
  EXPECT_EQ(m->is_seekable, 1);  // within the timeshift
  EXPECT_EQ(m->UsesOutputPlug, 1);
  EXPECT_EQ(m->GetLength(), -1000);
  for (auto [address, ours] : {std::pair<const char*, int>{"fm://10290 Europa+", 1},
                               {"fm://", 1},
                               {"FM://10290", 0},
                               {"C:\\music.mp3", 0}})
    EXPECT_EQ(m->IsOurFile(address), ours) << address;
  int length = 0;
  EXPECT_EQ(host.Title(nullptr, &length), "0.00 MHz");
  EXPECT_EQ(length, -1000);
  EXPECT_EQ(host.Title("fm://10290 Europa+"), "Europa+ (102.90 MHz)");

  MessageBoxCatcher catcher;
  m->Config(nullptr);
  m->About(nullptr);
  EXPECT_EQ(m->InfoBox("fm://10290 Europa+", nullptr), 0);
  const auto& boxes = catcher.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, "Configuration");
  EXPECT_EQ(boxes[0].text, "To use, open 'fm://10290 Europa+' (for 102.90 MHz).");
  EXPECT_EQ(boxes[1].caption, "About Etheron");
  EXPECT_EQ(boxes[1].text.rfind("Etheron v2.0", 0), 0u);
  EXPECT_EQ(boxes[2].caption, "Info");
  EXPECT_EQ(boxes[2].text, "fm://10290 Europa+");
}

TEST_F(PluginTest, TheOnlyExportIsTheModuleEntry) {
  auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA("in_etheron.dll"));
  ASSERT_NE(base, nullptr);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  ASSERT_EQ(exports->NumberOfNames, 1u);
  ASSERT_EQ(exports->NumberOfFunctions, 1u);
  auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  EXPECT_STREQ(reinterpret_cast<const char*>(base + names[0]), "winampGetInModule2");
}

TEST_F(PluginTest, PlayTunesStreamsAndStopReleases) {
  PlayerIn("player", true);
  sim->Write(kGpioOutEn, 0x100F);  // bit 12 set, as another program may leave it
  sim->ClearTrace();
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  EXPECT_EQ(CurrentDir(), playerDir);
  EXPECT_TRUE(DriverLoadedByPlugin());
  EXPECT_EQ(sim->TunedKHz(), 102900);
  EXPECT_FALSE(sim->Muted());
  EXPECT_EQ(sim->Peek(kGpioOutEn) & 0x1000, 0u);
  EXPECT_TRUE(sim->TraceClearedOutEnBit12());

  // The rate is pinned by the tone test's frequency, counted in samples;
  // the wall-clock figure is the benchmark's.
  ASSERT_TRUE(WaitForWrites(host, 20, kWaitMs));
  host.Stop();
  HostCounts c = host.Counts();
  EXPECT_GE(c.writes, 20);
  EXPECT_EQ(c.saCalls, c.dspCalls);
  EXPECT_EQ(c.vsaCalls, c.dspCalls);
  EXPECT_EQ(c.writes, c.dspCalls);
  EXPECT_EQ(c.lastDspFrames, 2048);
  EXPECT_EQ(c.oversizedWrites, 0);
  EXPECT_EQ(c.writesWhileClosed, 0);
  EXPECT_TRUE(c.writeOnOtherThread);
  EXPECT_EQ(c.openRate, 44100);
  EXPECT_EQ(c.openChannels, 2);
  EXPECT_EQ(c.openBits, 16);
  EXPECT_EQ(c.setInfoRateKHz, 44);
  EXPECT_EQ(c.lastVolume, -666);
  EXPECT_EQ(c.savsaInits, 1);
  EXPECT_EQ(c.savsaDeInits, 1);
  EXPECT_EQ(c.closes, 1);
  EXPECT_EQ(host.Written().size() % 8192, 0u);

  EXPECT_TRUE(sim->Muted());
  EXPECT_FALSE(DriverLoadedByPlugin());
  // Nothing after Stop: its device is closed, so nothing more can come.
  EXPECT_EQ(WaveInClosed(), 1);
  EXPECT_EQ(host.Counts().writes, c.writes);
  EXPECT_EQ(CurrentDir(), playerDir);
}

// While it plays, the player's title is what the station's RDS says: the
// plug-in polls the simulated card's chip itself.
TEST_F(PluginTest, TheTitleIsTheStationsNameWhileItPlays) {
  PlayerIn("player", true);
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  const std::string named = "EUROPA+ - Europa+ on 102.90 MHz (102.90 MHz)";
  EXPECT_TRUE(WaitFor([&] { return host.Title(nullptr) == named; })) << host.Title(nullptr);
  EXPECT_EQ(host.Title("fm://10290 Europa+"), named);
  host.Stop();
  EXPECT_EQ(host.Title("fm://10290 Europa+"), "Europa+ (102.90 MHz)");
}

// A player that unloads without a last Stop calls Quit first: the stream
// ends there, not in the library's detach, where its thread cannot be joined.
TEST_F(PluginTest, QuitWithoutStopEndsTheStream) {
  PlayerIn("player", true);
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  ASSERT_TRUE(WaitForWrites(host, 2, kWaitMs));
  host.Module()->Quit();
  EXPECT_EQ(WaveInClosed(), 1);
  EXPECT_TRUE(sim->Muted());
  EXPECT_FALSE(DriverLoadedByPlugin());
  const int writes = host.Counts().writes;
  host.Module()->Quit();  // a second Quit, or a Stop after it, finds nothing to end
  host.Stop();
  EXPECT_EQ(WaveInClosed(), 1);
  EXPECT_EQ(host.Counts().writes, writes);
}

// The frequency of a recorded tone from its zero crossings (left channel).
double ToneFrequency(const std::vector<char>& pcm, size_t fromByte) {
  auto* s = reinterpret_cast<const int16_t*>(pcm.data());
  size_t frames = pcm.size() / 4, first = fromByte / 4;
  int crossings = 0;
  for (size_t i = first + 1; i < frames; ++i)
    if ((s[2 * (i - 1)] < 0) != (s[2 * i] < 0)) ++crossings;
  return crossings / 2.0 / ((frames - first) / 44100.0);
}

TEST_F(PluginTest, ToneIntoTheSinkArrivesInTheRecording) {
  PlayerIn("player", true);
  // Three seconds of 1000 Hz, played into the sink whose monitor is recorded.
  const int rate = 44100, frames = rate * 3;
  std::vector<int16_t> tone(frames * 2);
  for (int i = 0; i < frames; ++i)
    tone[2 * i] = tone[2 * i + 1] =
        static_cast<int16_t>(12000 * std::sin(2 * 3.14159265358979 * 1000.0 * i / rate));
  WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, BenchLineDevice(), &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  WAVEHDR header = {};
  header.lpData = reinterpret_cast<char*>(tone.data());
  header.dwBufferLength = static_cast<DWORD>(tone.size() * 2);
  waveOutPrepareHeader(out, &header, sizeof header);

  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  ASSERT_TRUE(WaitForWrites(host, 1));
  size_t start = host.Written().size();
  waveOutWrite(out, &header, sizeof header);
  // The recording's clock is the sound's: 2.5 s recorded after the tone
  // began hold it from the first second on, however late they arrive.
  ASSERT_TRUE(WaitForBytes(host, start + 176400 * 5 / 2));
  host.Stop();
  waveOutReset(out);
  waveOutUnprepareHeader(out, &header, sizeof header);
  waveOutClose(out);

  auto pcm = host.Written();
  // The second from 1.25 s to 2.25 s after the start lies well inside the tone.
  pcm.resize(start + 176400 * 9 / 4);
  double f = ToneFrequency(pcm, start + 176400 * 5 / 4);
  EXPECT_NEAR(f, 1000.0, 30.0);
  ASSERT_TRUE(host.SaveWav(dir.File("tone.wav")));
}

// Paused, the capture goes on into the timeshift and nothing reaches the
// paused output; the length the player sees grows with the sound.
TEST_F(PluginTest, PauseKeepsTheCaptureRunning) {
  PlayerIn("player", true);
  ASSERT_EQ(host.Play("fm://10290"), 0);
  ASSERT_TRUE(WaitForWrites(host, 1));
  host.Pause();
  EXPECT_EQ(host.Module()->IsPaused(), 1);
  int length = host.Length();
  EXPECT_TRUE(WaitFor([&] { return host.Length() >= length + 1000; })) << host.Length();
  EXPECT_EQ(host.Counts().writesWhilePaused, 0);
  host.UnPause();
  EXPECT_EQ(host.Module()->IsPaused(), 0);
  EXPECT_EQ(host.Counts().pauses, 2);
  host.Stop();
  EXPECT_EQ(host.Counts().writesBeyondFreeSpace, 0);
}

TEST_F(PluginTest, AddressesOutsideTheBandAreClamped) {
  PlayerIn("player", true);
  struct Case {
    const char* address;
    int tunedKHz;
  } cases[] = {{"fm://", 64000},
               {"fm://99999 Far", 800000},
               {"fm://8750", 87531}};  // the 31.25 kHz grid nearest to 87.50 MHz;
  for (const auto& c : cases) {
    ASSERT_EQ(host.Play(c.address), 0) << c.address;
    EXPECT_EQ(sim->TunedKHz(), c.tunedKHz) << c.address;
    host.Stop();
  }
}

TEST_F(PluginTest, DspThatDoublesTheBlockIsWrittenInPiecesOf8192) {
  PlayerIn("player", true);
  host.SetDspPercent(200);
  ASSERT_EQ(host.Play("fm://10290"), 0);
  ASSERT_TRUE(WaitForWrites(host, 8));
  host.Stop();
  HostCounts c = host.Counts();
  ASSERT_GE(c.dspCalls, 4);
  EXPECT_EQ(c.writes, 2 * c.dspCalls);
  EXPECT_EQ(c.oversizedWrites, 0);
  EXPECT_EQ(host.Written().size(), static_cast<size_t>(c.dspCalls) * 16384);
}

TEST_F(PluginTest, PlayWhilePlayingEndsTheFirstStream) {
  PlayerIn("player", true);
  ASSERT_EQ(host.Play("fm://10290"), 0);
  ASSERT_TRUE(WaitForWrites(host, 1));
  ASSERT_EQ(host.Play("fm://9850"), 0);
  EXPECT_NEAR(sim->TunedKHz(), 98500, 20);
  EXPECT_FALSE(sim->Muted());
  HostCounts c = host.Counts();
  EXPECT_EQ(c.opens, 2);
  EXPECT_EQ(c.closes, 1);
  EXPECT_EQ(c.savsaDeInits, 1);
  int writes = c.writes;
  ASSERT_TRUE(WaitForWrites(host, writes + 1));  // the second stream records

  host.Stop();
  c = host.Counts();
  EXPECT_EQ(c.closes, 2);
  EXPECT_EQ(c.savsaInits, c.savsaDeInits);
  EXPECT_TRUE(sim->Muted());
  EXPECT_FALSE(DriverLoadedByPlugin());
  EXPECT_EQ(WaveInClosed(), 2) << "a device left open would go on delivering";
  EXPECT_EQ(host.Counts().writes, c.writes);
  EXPECT_EQ(host.Counts().writesWhileClosed, 0);
}

TEST_F(PluginTest, FailedOutputOpenReleasesTheCard) {
  PlayerIn("player", true);
  host.SetOpenResult(-1);
  MessageBoxCatcher catcher;
  EXPECT_EQ(host.Play("fm://10290"), 1);
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_TRUE(sim->Muted());
  EXPECT_FALSE(DriverLoadedByPlugin());
  EXPECT_EQ(host.Counts().savsaInits, 0);
  EXPECT_EQ(CurrentDir(), playerDir);
}

TEST_F(PluginTest, CardMissingStillStreamsUntuned) {
  PlayerIn("player", true);
  sim->SetDevice(0);
  MessageBoxCatcher catcher;
  ASSERT_EQ(host.Play("fm://10290"), 0);
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_TRUE(WaitForWrites(host, 1));
  host.Stop();
  EXPECT_EQ(sim->TunedKHz(), 0);
}

// The program's "Directory" under one root; nullptr removes it.
void SetRegisteredDirectory(HKEY root, const std::string* dir) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, "Software\\Nivo\\Etheron", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  if (dir) {
    RegSetValueExA(key, "Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(dir->c_str()),
                   static_cast<DWORD>(dir->size() + 1));
  } else {
    RegDeleteValueA(key, "Directory");
  }
  RegCloseKey(key);
}

void SetRegisteredDirectory(const std::string* dir) {
  SetRegisteredDirectory(HKEY_LOCAL_MACHINE, dir);
  SetRegisteredDirectory(HKEY_CURRENT_USER, nullptr);
}

bool EqualPaths(const std::string& a, const std::string& b) {
  return _stricmp(a.c_str(), b.c_str()) == 0;
}

std::string LoadedDriverPath() {
  char path[MAX_PATH] = {};
  HMODULE driver = GetModuleHandleA("hwiodrv.dll");
  return driver && GetModuleFileNameA(driver, path, MAX_PATH) ? path : "";
}

// A portable copy records itself in the current user's key, which a standard
// user may write; the plug-in takes its driver, by its full path, and its
// settings from there before the installed copy's in the machine's key, and
// leaves the player's current directory alone.
TEST_F(PluginTest, TheUsersRecordWinsAndItsDriverLoadsByItsFullPath) {
  for (const char* copy : {"portable", "installed"}) {
    CreateDirectoryA(dir.File(copy).c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(HWIODRV_PATH, dir.File(std::string(copy) + "\\hwiodrv.dll").c_str(), FALSE));
  }
  dir.Write("portable\\Etheron.ini", "[Etheron]\r\nStereo=0\r\n");
  dir.Write("installed\\Etheron.ini", "[Etheron]\r\nStereo=1\r\n");
  const std::string portable = dir.File("portable"), installed = dir.File("installed");
  SetRegisteredDirectory(HKEY_LOCAL_MACHINE, &installed);
  SetRegisteredDirectory(HKEY_CURRENT_USER, &portable);
  PlayerIn("player", false);
  MessageBoxCatcher catcher;
  EXPECT_EQ(host.Play("fm://10290"), 0);
  const std::string loaded = LoadedDriverPath();
  SetRegisteredDirectory(nullptr);
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_EQ(sim->TunedKHz(), 102900);
  EXPECT_EQ(sim->BandByte(), 0xA7u);  // mono: the portable copy's settings
  EXPECT_TRUE(EqualPaths(loaded, portable + "\\hwiodrv.dll")) << loaded;
  EXPECT_EQ(CurrentDir(), playerDir);
  host.Stop();
  EXPECT_FALSE(DriverLoadedByPlugin());
}

TEST_F(PluginTest, RegisteredDirectoryOrItsParentHoldsDriverAndSettings) {
  // The program's folder holds the driver and the settings; the registered
  // value names a folder below it without a driver.
  CreateDirectoryA(dir.File("Etheron").c_str(), nullptr);
  CreateDirectoryA(dir.File("Etheron\\bin").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA(HWIODRV_PATH, dir.File("Etheron\\hwiodrv.dll").c_str(), FALSE));
  dir.Write("Etheron\\Etheron.ini", "[Etheron]\r\nStereo=0\r\n");
  std::string registered = dir.File("Etheron\\bin");
  SetRegisteredDirectory(&registered);
  PlayerIn("player", false);
  MessageBoxCatcher catcher;
  EXPECT_EQ(host.Play("fm://10290"), 0);
  SetRegisteredDirectory(nullptr);
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_EQ(sim->TunedKHz(), 102900);
  EXPECT_EQ(sim->BandByte(), 0xA7u);  // mono, from that settings file
  EXPECT_EQ(CurrentDir(), playerDir);
  host.Stop();
  EXPECT_FALSE(DriverLoadedByPlugin());
}

TEST_F(PluginTest, NoDriverAnywhereShowsItsBoxAndStreamsUntuned) {
  SetRegisteredDirectory(nullptr);
  PlayerIn("player", false);
  MessageBoxCatcher catcher;
  ASSERT_EQ(host.Play("fm://10290"), 0);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].caption, "FM");
  EXPECT_EQ(catcher.Boxes()[0].text, "Error load DLL");
  EXPECT_EQ(CurrentDir(), playerDir);
  host.Stop();
}

TEST_F(PluginTest, AHostGoneBetweenPlayAndStopStopsTheStreamFirst) {
  PlayerIn("player", true);
  {
    PlayerHost early;  // as in a test that returns early between Play and Stop
    std::string error;
    ASSERT_TRUE(early.Load(IN_ETHERON_PATH, error)) << error;
    ASSERT_EQ(early.Play("fm://10290"), 0);
    ASSERT_TRUE(WaitForWrites(early, 2));
    ASSERT_FALSE(sim->Muted());
  }
  EXPECT_TRUE(sim->Muted());
  EXPECT_FALSE(DriverLoadedByPlugin());
}

// Runs the player host program in the current directory; its exit code, or
// -1 when it did not end within the bound. stderr lands in errFile.
int RunPlayerHost(const std::string& address, const std::string& wav, const std::string& errFile) {
  std::string command = std::string("\"") + PLAYER_HOST_PATH + "\" \"" + IN_ETHERON_PATH + "\" \"" + address +
                        "\" \"" + wav + "\" 6000";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE err =
      CreateFileA(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = err;
  si.hStdError = err;
  PROCESS_INFORMATION pi = {};
  BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(err);
  if (!started) return -2;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 99);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

TEST_F(PluginTest, HostProgramRecordsAStationIntoAWavFile) {
  PlayerIn("player", true);
  EXPECT_EQ(RunPlayerHost("fm://10290 Europa+", dir.File("station.wav"), dir.File("host.txt")), 0)
      << dir.Read("host.txt");
  std::string bytes = dir.Read("station.wav");
  ASSERT_GT(bytes.size(), 44u + 8192);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // Six seconds of audio, counted in frames, however late the device began.
  EXPECT_EQ(bytes.size() - 44, 6u * 44100 * 4);
  // The player host's own process tuned the one card.
  EXPECT_EQ(sim->TunedKHz(), 102900);
  EXPECT_TRUE(sim->Muted());
}

// Nobody may be there to close a box: the host program prints it and fails.
TEST_F(PluginTest, HostProgramPrintsAPluginBoxAndFails) {
  SetRegisteredDirectory(nullptr);
  PlayerIn("player", false);
  EXPECT_EQ(RunPlayerHost("fm://10290", dir.File("none.wav"), dir.File("host.txt")), 1);
  std::string said = dir.Read("host.txt");
  EXPECT_NE(said.find("message box \"FM\": Error load DLL"), std::string::npos) << said;
  EXPECT_EQ(GetFileAttributesA(dir.File("none.wav").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
