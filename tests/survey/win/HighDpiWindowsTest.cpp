// The channel list and the band view at 192 DPI: the real Etheron.exe in a
// prefix of its own on the virtual display, whose LogPixels this test sets
// before the program starts (the DPI is read when a process starts). The
// list's columns and the band view grow with the DPI; pictures of both are
// kept in test-output for people to look at.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EtheronDriver.h"
#include "radio/CommandIds.h"
#include "win/ScreenPicture.h"
#include "win/Wait.h"

namespace {

constexpr int kList = 1004;

bool SetPrefixDpi(DWORD dpi) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  bool set = RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
             ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

void Picture(HWND window, const char* name) {
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output";
  CreateDirectoryA(out.c_str(), nullptr);
  out += std::string("/") + name + "-192dpi.bmp";
  // What of the window is on the screen (the list docks beside the panel,
  // past a small screen's edge).
  RECT r, screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  GetWindowRect(window, &r);
  IntersectRect(&r, &r, &screen);
  CaptureScreen(r, out);
  std::printf("picture: %s\n", out.c_str());
}

TEST(HighDpiWindows, TheListsColumnsAndTheBandViewScaleWithTheDpi) {
  ASSERT_TRUE(SetPrefixDpi(192));
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronHighDpiWindows");
  Install in;
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nxy=10,10\r\nChannel=1\r\nTray=0\r\n"
                           "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10290 ; Europa+\r\nK3=9850 ; Dance Wave\r\n");
  Process program(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(program);
  ASSERT_TRUE(panel);
  const DWORD pid = program.pi.dwProcessId;

  PostMessageA(panel, WM_COMMAND, kCmdChannelList, 0);
  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (list = FindProcessWindow(pid, "#32770", "Channels")) && IsWindowVisible(list); }));
  HWND rows = GetDlgItem(list, kList);
  // The skin's whole factor at 192 DPI is 2, as for the list's font.
  EXPECT_EQ(SendMessageA(rows, LVM_GETCOLUMNWIDTH, 0, 0), 40);
  EXPECT_EQ(SendMessageA(rows, LVM_GETCOLUMNWIDTH, 1, 0), 90);

  PostMessageA(list, WM_COMMAND, kCmdBandView, 0);
  HWND view = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (view = FindProcessWindow(pid, "EtheronBandView", "Band")) && IsWindowVisible(view); }));
  RECT client;
  GetClientRect(view, &client);
  // 1520 px, or the width of the screen where that is less.
  MONITORINFO monitor{sizeof monitor};
  GetMonitorInfoA(MonitorFromWindow(view, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT outer;
  GetWindowRect(view, &outer);
  const int work = monitor.rcWork.right - monitor.rcWork.left;
  if (outer.right - outer.left < work)
    EXPECT_EQ(client.right, 1520);
  else
    EXPECT_EQ(outer.right - outer.left, work);
  EXPECT_EQ(client.bottom, 460);
  HWND mark = FindWindowExA(view, nullptr, "EtheronBandMark", nullptr);
  ASSERT_TRUE(mark) << "a channel's mark";
  RECT m;
  GetClientRect(mark, &m);
  EXPECT_EQ(m.bottom, 32) << "a row of text at twice its height";

  // Pictured once the view's background fills its width on the screen.
  EXPECT_TRUE(WaitFor([&] {
    POINT left{2, 2}, right{client.right / 2, 2};
    ClientToScreen(view, &left);
    ClientToScreen(view, &right);
    HDC screen = GetDC(nullptr);
    bool drawn = GetPixel(screen, left.x, left.y) == GetPixel(screen, right.x, right.y) &&
                 GetPixel(screen, left.x, left.y) != GetPixel(screen, left.x - 3, left.y - 3);
    ReleaseDC(nullptr, screen);
    return drawn;
  }));
  Picture(view, "band");
  Picture(list, "channels");
  PostMessageA(panel, WM_COMMAND, kCmdClose, 0);
  EXPECT_TRUE(program.WaitExit());
}

}  // namespace
