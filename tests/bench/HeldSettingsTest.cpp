// The real Etheron.exe takes grid steps while another program has just
// appended to its settings file and holds it open without sharing, as a
// backup tool, an indexer or an editor does: no setting may be lost.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "EtheronDriver.h"
#include "TempDir.h"
#include "win/SimCardControl.h"

namespace {

TEST(HeldSettings, AGridStepWhileAnotherProgramHoldsTheFileLosesNothing) {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronHeldSettings");
  SimCard sim("hwiodrv.dll");
  Install in;
  in.WriteSettings(in.app,
                   "[Etheron]\r\nSkin=Graphite\r\nChannel=2\r\nStereo=0\r\n"
                   "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10650 ; Jazz\r\n");
  std::string ini = in.File("Etheron.ini");
  Process etheron(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(etheron);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(WaitFor([&] { return ShownText(GetDlgItem(panel, 2000)) == "106.50"; }));

  const char* lcds[] = {"106.55", "106.60", "106.65"};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(lcds[step]);
    HANDLE held = CreateFileA(ini.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    std::string line = "K" + std::to_string(3 + step) + "=990" + std::to_string(step) + " ; Added\r\n";
    SetFilePointer(held, 0, nullptr, FILE_END);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(held, line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
    PostMessageA(panel, WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageA(panel, WM_KEYUP, VK_RIGHT, 0xC0000001);
    // The other program's moment with the file: the step falls inside it.
    Sleep(300);
    CloseHandle(held);
    ASSERT_TRUE(WaitFor([&] { return ShownText(GetDlgItem(panel, 2000)) == lcds[step]; }));
  }
  // The last step's value reaches the file once the holder has let go.
  EXPECT_TRUE(WaitFor([&] { return ReadIni(ini, "Freq") == "10665"; })) << ReadIni(ini, "Freq");
  ClosePanel(panel);
  ASSERT_TRUE(etheron.WaitExit());

  EXPECT_EQ(ReadIni(ini, "Skin"), "Graphite");
  EXPECT_EQ(ReadIni(ini, "Channel"), "2");
  EXPECT_EQ(ReadIni(ini, "Stereo"), "0");
  EXPECT_EQ(ReadIni(ini, "Freq"), "10665");
  EXPECT_NE(ReadIni(ini, "xy"), "<none>");
  const char* channels[][2] = {{"K1", "10470 ; Rock Line"}, {"K2", "10650 ; Jazz"}, {"K3", "9900 ; Added"},
                               {"K4", "9901 ; Added"},      {"K5", "9902 ; Added"}};
  for (const auto& c : channels) EXPECT_EQ(ReadIni(ini, c[0], "Channels"), c[1]) << c[0];
}

}  // namespace
