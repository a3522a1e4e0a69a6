// The program and the player on one simulated card, with the broadcaster on
// the air: what the front panel tunes is what the plug-in records.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "Listening.h"
#include "radio/CommandIds.h"
#include "win/Broadcaster.h"

namespace {

// The programme the card says it broadcasts now, as the recording should
// hold it: without stereo both channels carry every tone.
Programme OnAirNow(const SimCard& sim) {
  SimAir air = sim.Air();
  Programme p{"on the air", air.station, {}, {}};
  for (int side = 0; side < 2; ++side)
    for (int32_t hz : air.programme.toneHz[side])
      if (hz > 0) (side == 0 ? p.left : p.right).push_back(hz);
  if (!air.stereo) p.left = p.right = p.Tones();
  return p;
}

class OnTheAirWithProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card = "EtheronAirProgram_" + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());  // inherited by every process
    fs::create_directories(in.temp.File("control"));
    fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
    sim = std::make_unique<SimCard>(in.temp.File("control\\simcard.dll"));
    fs::create_directories(in.temp.File("player"));
    fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("player\\hwiodrv.dll"));
    GetCurrentDirectoryA(MAX_PATH, hostDir);
    std::string error;
    ASSERT_TRUE(host.Load(BuildPath(IN_ETHERON_DLL), error)) << error;
    air = std::make_unique<Broadcaster>(BuildPath(BROADCASTER_EXE), in.temp.File("control\\simcard.dll"));
    ASSERT_TRUE(air->OnAir()) << air->Output();
  }
  void TearDown() override {
    host.Stop();
    SetCurrentDirectoryA(hostDir);
  }

  HWND StartProgram(const std::string& settings) {
    in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\n" + settings);
    program = std::make_unique<Process>(in.File("Etheron.exe"), in.app);
    return WaitPanel(*program);
  }
  // The player plays in a folder of its own, with the driver beside it.
  int Play(const char* address) {
    SetCurrentDirectoryA(in.temp.File("player").c_str());
    int result = host.Play(address);
    SetCurrentDirectoryA(hostDir);
    return result;
  }

  Install in;
  std::unique_ptr<SimCard> sim;
  std::unique_ptr<Broadcaster> air;
  std::unique_ptr<Process> program;
  PlayerHost host;
  char hostDir[MAX_PATH] = {};
};

TEST_F(OnTheAirWithProgram, PanelKeyRetunesWhatThePlayerRecords) {
  GiveProgrammes(*sim, {&kEuropa, &kDanceWave});
  HWND panel = StartProgram("Channel=1\r\n[Channels]\r\nK1=10290 ; Europa+\r\nK2=9850 ; Dance Wave\r\n");
  ASSERT_TRUE(panel);
  ASSERT_EQ(Play("fm://10290 Europa+"), 0);
  ASSERT_TRUE(WaitToHear(host, kEuropa));

  // Keypad 2 selects the panel's second channel.
  PostMessageA(panel, WM_KEYDOWN, VK_NUMPAD2, 1);
  PostMessageA(panel, WM_KEYUP, VK_NUMPAD2, 0xC0000001);
  ASSERT_TRUE(WaitFor([&] { return sim->Air().station == kDanceWave.frequency; })) << sim->TunedKHz();
  EXPECT_TRUE(WaitToHear(host, kDanceWave));
  auto c = Listen(host, 1000);
  EXPECT_LT(sound::ToneShare(c.left, kEuropa.Tones()), 0.01);
  EXPECT_TRUE(program->Running());
}

// Scan up from 90.00 MHz, station after station, to 106.50 MHz: every stop
// is heard in the recording. With ETHERON_SCAN_RECORDING set, the recording
// is kept there (scripts/scan-spectrogram.sh draws it).
TEST_F(OnTheAirWithProgram, ScanUpAcrossTheBandIsHeardStationByStation) {
  // The default card profile but for a longer I2C pause, so that each step
  // lasts long enough to be seen in the picture (about 0.1 s).
  HWND panel =
      StartProgram("Channel=1\r\nTVCard=Slow\r\n[Channels]\r\nK1=9000 ; Bottom\r\n[Slow]\r\nDelay=40\r\n");
  ASSERT_TRUE(panel);
  ASSERT_EQ(Play("fm://9000"), 0);
  Listen(host, 1000);  // hiss before the first scan

  for (int32_t station : {9080, 9520, 9850, 10170, 10290, 10470, 10650}) {
    PostMessageA(panel, WM_COMMAND, kCmdScanUp, 0);
    // The scan's own end: it stores the station it stops on. A scan that
    // merely slows near a station stores no station's frequency.
    ASSERT_TRUE(WaitFor([&] { return ReadIni(in.File("Etheron.ini"), "Freq") == std::to_string(station); },
                        60000))
        << "stored " << ReadIni(in.File("Etheron.ini"), "Freq") << ", tuned " << sim->TunedKHz();
    ASSERT_EQ(sim->Air().station, station) << "tuned " << sim->TunedKHz();
    Programme heard = OnAirNow(*sim);
    EXPECT_TRUE(WaitToHear(host, heard)) << station;
    Listen(host, 1000);  // a second of the station for the picture
  }
  if (const char* keep = std::getenv("ETHERON_SCAN_RECORDING")) {
    EXPECT_TRUE(host.SaveWav(BuildPath(keep))) << keep;
  }
}

}  // namespace
