// A key or remote press shows on the skin button: while the simulated press
// holds the button down, the screen shows the pressed face. Run on the
// virtual display, read from the screen as the user would see it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EtheronDriver.h"
#include "win/PressLog.h"
#include "win/SimCardControl.h"

namespace {

// The screen's pixels in a rectangle of screen coordinates.
std::vector<COLORREF> ScreenPixels(const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(mem, x, y));
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST(PanelPress, ADigitKeyShowsThePresetButtonPressed) {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronPressDrawn");
  SimCard sim("hwiodrv.dll");
  Install in;
  in.WriteSettings(in.app,
                   "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10290\r\nK2=10470\r\n");
  Process p(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(p);
  ASSERT_NE(panel, nullptr);
  HWND preset = GetDlgItem(panel, 1302);
  ASSERT_NE(preset, nullptr);
  RECT r{};
  GetWindowRect(preset, &r);
  ASSERT_GT(r.right - r.left, 4) << "the skin shows preset 2";

  // The face at rest, once the panel has painted it and it holds still.
  std::vector<COLORREF> rest = ScreenPixels(r);
  for (DWORD start = GetTickCount(); GetTickCount() - start < kWaitMs; Sleep(100)) {
    std::vector<COLORREF> now = ScreenPixels(r);
    bool painted = now != std::vector<COLORREF>(now.size(), now.front());
    if (painted && now == rest) break;
    rest = now;
  }

  // The press hook reads the button's pixels from the screen in the
  // program's thread as the release arrives, while the button is drawn
  // pressed, however late the test itself runs.
  PressLog presses(panel, BuildPath(PRESS_HOOK_DLL).c_str());
  ASSERT_TRUE(presses.Recording());
  PostMessageA(panel, WM_COMMAND, 40003, 0);  // keypad 2
  EXPECT_TRUE(WaitFor([&] { return ReadIni(in.File("Etheron.ini"), "Channel") == "2"; }));
  ASSERT_EQ(presses.ReleasedCount(), 1);
  std::vector<COLORREF> pressed = presses.Released();
  ASSERT_EQ(pressed.size(), rest.size());
  EXPECT_NE(pressed, rest) << "the button never showed its pressed face";
  ClosePanel(panel);
  EXPECT_TRUE(p.WaitExit());
}

}  // namespace
