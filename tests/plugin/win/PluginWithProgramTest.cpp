// The program and the plug-in on the one simulated card at the same time: the
// real Etheron.exe opens the card, the player host plays an address through
// the real in_etheron.dll in a process of its own, and the card's control
// interface shows that both drove it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "radio/CommandIds.h"
#include "win/SimCardControl.h"

namespace {

bool Near(int kHz, int expectedKHz) {
  return std::abs(kHz - expectedKHz) <= 20;  // the tuner's 31.25 kHz grid
}

// player-host PLUGIN ADDRESS OUT.wav MS, started in a folder of its own.
struct PlayerProcess {
  PROCESS_INFORMATION pi{};
  bool started = false;

  PlayerProcess(const std::string& address, const std::string& wav, int ms, const std::string& cwd) {
    std::string cmd = "\"" + BuildPath(PLAYER_HOST_EXE) + "\" \"" + BuildPath(IN_ETHERON_DLL) + "\" \"" +
                      address + "\" \"" + wav + "\" " + std::to_string(ms);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &si, &pi);
  }
  ~PlayerProcess() {
    if (!started) return;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  bool Running() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
  DWORD ExitCode(DWORD ms = 30000) const {
    if (WaitForSingleObject(pi.hProcess, ms) != WAIT_OBJECT_0) return 999;
    DWORD code = 999;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
  }
};

TEST(PluginWithProgram, BothDriveTheOneCard) {
  std::string card = "EtheronPluginWithProgram_" + std::to_string(GetCurrentProcessId());
  SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());  // inherited by both processes
  Install in;
  fs::create_directories(in.temp.File("control"));
  fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
  SimCard sim(in.temp.File("control\\simcard.dll"));

  // The program opens the card on its stored frequency, 102.90 MHz.
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=7\r\n");
  Process program(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(program);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(WaitFor([&] { return Near(sim.TunedKHz(), 102900) && !sim.Muted(); }));
  // Bit 12 of the output enable set, as the program leaves it alone.
  sim.Write(kGpioOutEn, sim.Peek(kGpioOutEn) | 0x1000);
  sim.ClearTrace();

  // The player runs elsewhere and finds the program's driver and settings
  // through the directory the program registered.
  fs::create_directories(in.temp.File("player"));
  PlayerProcess player("fm://9850 Dance Wave", in.temp.File("player\\dance.wav"), 3000,
                       in.temp.File("player"));
  ASSERT_TRUE(player.started);
  ASSERT_TRUE(WaitFor([&] { return Near(sim.TunedKHz(), 98500); }, 30000)) << sim.TunedKHz();
  EXPECT_FALSE(sim.Muted());
  EXPECT_TRUE(sim.TraceClearedOutEnBit12()) << "the plug-in's set-up reached the program's card";
  EXPECT_EQ(sim.Peek(kGpioOutEn) & 0x1000, 0u);
  EXPECT_TRUE(program.Running());

  // The player's Stop mutes the card under the running program.
  EXPECT_EQ(player.ExitCode(), 0u);
  EXPECT_TRUE(sim.Muted());
  EXPECT_TRUE(Near(sim.TunedKHz(), 98500));
  EXPECT_TRUE(in.temp.Exists("player\\dance.wav"));

  // The panel still drives the card: a grid step from its 102.90 MHz tunes
  // 102.95 MHz and brings the sound back.
  PostMessageA(panel, WM_COMMAND, kCmdGridUp, 0);
  EXPECT_TRUE(WaitFor([&] { return Near(sim.TunedKHz(), 102950) && !sim.Muted(); })) << sim.TunedKHz();
  // The program is ended by its guard; its own exit is the start-up tests' concern.
}

// The portable copy in a folder the ANSI code page cannot name: the plug-in,
// in a player elsewhere, finds the driver and the settings file there
// through the "Directory" the program registered.
TEST(PluginWithProgram, FindsAPortableCopyInAFolderOutsideTheCodePage) {
  ASSERT_TRUE(OutsideAnsiCodePage(kCyrillicFolder)) << "a prefix with a Western code page, ANSI " << GetACP();
  std::string card = "EtheronPluginCyrillic_" + std::to_string(GetCurrentProcessId());
  SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
  Install in;
  fs::create_directories(in.temp.File("control"));
  fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
  SimCard sim(in.temp.File("control\\simcard.dll"));
  // Mono in that settings file: the plug-in's band byte says it read it.
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nStereo=0\r\n");
  std::wstring folder = CopyInstall(in, kCyrillicFolder);
  fs::remove(in.File("Etheron.ini"));
  fs::remove(in.File("hwiodrv.dll"));

  {
    Process program(folder + L"\\Etheron.exe", folder);
    HWND panel = WaitPanel(program);
    ASSERT_TRUE(panel);
    ClosePanel(panel);
    ASSERT_TRUE(program.WaitExit());
  }
  ASSERT_EQ(RegisteredDirectory(), folder);

  fs::create_directories(in.temp.File("player"));
  sim.ClearTrace();
  PlayerProcess player("fm://9850 Dance Wave", in.temp.File("player\\dance.wav"), 1000, in.temp.File("player"));
  ASSERT_TRUE(player.started);
  ASSERT_TRUE(WaitFor([&] { return Near(sim.TunedKHz(), 98500); }, 30000)) << sim.TunedKHz();
  EXPECT_EQ(sim.BandByte(), 0xA7u) << "mono, from the settings file in that folder";
  EXPECT_EQ(player.ExitCode(), 0u);
}

}  // namespace
