// The program plays the card's sound itself: with the broadcaster on the air,
// what reaches the bench's speakers (their sink's monitor, recorded through
// the capture core) is the tuned station, or nothing when "Monitor" is off.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DeviceRecording.h"
#include "EtheronDriver.h"
#include "Listening.h"
#include "radio/CommandIds.h"
#include "win/Broadcaster.h"

namespace {

class ThroughTheSpeakers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card = "EtheronSpeakers_" + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());  // inherited by every process
    fs::create_directories(in.temp.File("control"));
    fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
    sim = std::make_unique<SimCard>(in.temp.File("control\\simcard.dll"));
    GiveProgrammes(*sim, {&kEuropa});
    air = std::make_unique<Broadcaster>(BuildPath(BROADCASTER_EXE), in.temp.File("control\\simcard.dll"));
    ASSERT_TRUE(air->OnAir()) << air->Output();
    ASSERT_TRUE(speakers.Start());
  }

  HWND StartProgram(const std::string& monitor) {
    in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n" + monitor +
                                 "[Channels]\r\nK1=10290 ; Europa+\r\n");
    program = std::make_unique<Process>(in.File("Etheron.exe"), in.app);
    return WaitPanel(*program);
  }
  // The playback's choice, said on the hint line, is made before any
  // output opens: after it, what plays is what it chose.
  bool SaysOnTheHintLine(HWND panel, const std::string& text) {
    return WaitFor([&] { return ControlText(GetDlgItem(panel, kHintLineId)) == text; });
  }

  Install in;
  std::unique_ptr<SimCard> sim;
  std::unique_ptr<Broadcaster> air;
  std::unique_ptr<Process> program;
  DeviceRecording speakers{"Monitor of EtheronSpeakers"};
};

TEST_F(ThroughTheSpeakers, TheStationArrivesAtTheSpeakersUnlessMonitorIsOff) {
  HWND panel = StartProgram("");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(SaysOnTheHintLine(panel, "Etheron plays the sound of the line input."))
      << ControlText(GetDlgItem(panel, kHintLineId));
  EXPECT_TRUE(speakers.WaitToHear(kEuropa));

  // The system menu's entry turns it off, for good.
  PostMessageA(panel, WM_SYSCOMMAND, kCmdMonitor, 0);
  EXPECT_TRUE(SaysOnTheHintLine(panel, "Etheron does not play the sound (Monitor=0)."))
      << ControlText(GetDlgItem(panel, kHintLineId));
  EXPECT_TRUE(WaitFor([&] { return ReadIni(in.File("Etheron.ini"), "Monitor") == "0"; }));
  EXPECT_TRUE(WaitFor([&] { return Peak(speakers.Listen(200)) == 0; }));
  ClosePanel(panel);
  ASSERT_TRUE(program->WaitExit());

  panel = StartProgram("Monitor=0\r\n");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(SaysOnTheHintLine(panel, "Etheron does not play the sound (Monitor=0)."))
      << ControlText(GetDlgItem(panel, kHintLineId));
  sound::Channels heard = speakers.Listen(1000);
  EXPECT_EQ(Peak(heard), 0) << "tone share " << sound::ToneShare(heard.left, kEuropa.left);
}

}  // namespace
