// The panel while it records, on the virtual display, with the broadcaster
// on the air: REC lit and the hint line's elapsed time and size, kept as
// test-output/recording.bmp (docs/recording.png).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "Listening.h"
#include "radio/CommandIds.h"
#include "win/Broadcaster.h"
#include "win/ScreenPicture.h"

// The lit button is proved by one pixel: the screen colour at the centre of REC is taken before
// recording starts and must differ afterwards. The test, the broadcaster and the program meet on
// one simulated card, whose name is put in the environment before the first of them starts, so
// that both child processes inherit it. The station has to be on the air before the program runs,
// because the recording needs sound to count.
TEST(RecordingPicture, ThePanelWhileItRecords) {
  Install in;
  SetEnvironmentVariableA("ETHERON_SIM_CARD", ("EtheronRecordPicture_" + std::to_string(GetCurrentProcessId())).c_str());
  fs::create_directories(in.temp.File("control"));
  fs::copy_file(BuildPath(HWIODRV_DLL), in.temp.File("control\\simcard.dll"));
  SimCard sim(in.temp.File("control\\simcard.dll"));
  GiveProgrammes(sim, {&kEuropa});
  Broadcaster air(BuildPath(BROADCASTER_EXE), in.temp.File("control\\simcard.dll"));
  ASSERT_TRUE(air.OnAir()) << air.Output();
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10290 ; Europa+\r\n");
  Process program(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(program);
  ASSERT_TRUE(panel);

  HWND rec = GetDlgItem(panel, kCmdRecord);
  RECT button;
  GetWindowRect(rec, &button);
  POINT mid{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // Right and bottom are exclusive, so this is a single pixel: a button from 100 to 140 gives
  // mid.x 120 and a face from 120 to 121.
  RECT face{mid.x, mid.y, mid.x + 1, mid.y + 1};
  ScreenPicture dark;
  ASSERT_TRUE(WaitFor([&] { return (dark = CaptureScreen(face, "")).w == 1; }));
  COLORREF unlit = dark.AtScreen(mid.x, mid.y);

  PostMessageA(panel, WM_COMMAND, kCmdRecord, 0);
  auto hint = [&] {
    char text[256] = {};
    SendDlgItemMessageA(panel, kHintLineId, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  // Two seconds of sound on the hint line, then a picture that shows the
  // button lit.
  ASSERT_TRUE(WaitFor([&] { return hint().rfind("REC 0:00:02", 0) == 0; }, 30000)) << hint();
  RECT whole;
  GetWindowRect(panel, &whole);
  CreateDirectoryA((std::string(ETHERON_BINARY_DIR) + "/test-output").c_str(), nullptr);
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output/recording.bmp";
  ScreenPicture shot;
  // Each try captures the whole panel again, as the hint line may change before the button is
  // repainted. The pixel is looked up in screen coordinates, so the panel must not move between
  // the two captures.
  EXPECT_TRUE(WaitFor([&] {
    shot = CaptureScreen(whole, out);
    return shot.AtScreen(mid.x, mid.y) != unlit;
  })) << "the REC button lit on the screen";
  std::printf("picture: %s (%s)\n", out.c_str(), hint().c_str());
  EXPECT_EQ(SendMessageA(rec, BM_GETCHECK, 0, 0), BST_CHECKED);
  PostMessageA(panel, WM_COMMAND, kCmdRecord, 0);
  ClosePanel(panel);
  EXPECT_TRUE(program.WaitExit());
}
