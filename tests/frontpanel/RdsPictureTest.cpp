// The panel on a station that sends RDS, on the virtual display: its name
// on the channel line and its RadioText on the hint line, kept as
// test-output/rds.bmp (docs/rds.png).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EtheronDriver.h"
#include "radio/CommandIds.h"
#include "win/ScreenPicture.h"
#include "win/SimCardControl.h"

TEST(RdsPicture, ThePanelShowsTheStationsNameAndText) {
  Install in;
  SetEnvironmentVariableA("ETHERON_SIM_CARD", ("EtheronRdsPicture_" + std::to_string(GetCurrentProcessId())).c_str());
  SimCard sim("hwiodrv.dll");
  sim.ClearStations();
  sim.SetStation(10290, 1, "Europa+");
  // Channel 7 has no entry: 102.90, no stored channel's frequency.
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=7\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n");
  Process program(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(program);
  ASSERT_TRUE(panel);
  auto shown = [&] {
    return ShownText(GetDlgItem(panel, 1012)) == "EUROPA+" &&
           ShownText(GetDlgItem(panel, kHintLineId)) == "Europa+ on 102.90 MHz";
  };
  ASSERT_TRUE(WaitFor(shown)) << ShownText(GetDlgItem(panel, 1012)) << " | "
                              << ShownText(GetDlgItem(panel, kHintLineId));
  RECT whole;
  GetWindowRect(panel, &whole);
  CreateDirectoryA((std::string(ETHERON_BINARY_DIR) + "/test-output").c_str(), nullptr);
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output/rds.bmp";
  // Both lines are drawn by the time their texts read back: a picture of
  // the panel's full size is it.
  ScreenPicture shot;
  EXPECT_TRUE(WaitFor([&] {
    shot = CaptureScreen(whole, out);
    return shot.w == whole.right - whole.left && shot.h == whole.bottom - whole.top;
  }));
  std::printf("picture: %s\n", out.c_str());
  ClosePanel(panel);
  EXPECT_TRUE(program.WaitExit());
}
