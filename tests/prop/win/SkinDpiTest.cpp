// The shipped skins at 192 DPI on the virtual display, in a prefix of their
// own whose LogPixels this test sets: the panel at twice its size, every
// skin pixel a 2 x 2 block of the same colour (nearest neighbour, no blur),
// the controls where the skin puts them, doubled. The DPI is read when a
// process starts, so the pictures are taken by a second run of this binary.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ShippedSkin.h"
#include "SkinTestWindow.h"
#include "TempDir.h"
#include "prop/win/SkinPaint.h"
#include "win/ScreenPicture.h"
#include "win/Wait.h"

namespace {

// A skin bitmap as its file holds it, pixel by pixel.
struct Pixels {
  int w = 0, h = 0;
  std::vector<COLORREF> at;
  COLORREF operator()(int x, int y) const { return at[static_cast<size_t>(y) * w + x]; }
};
Pixels ReadBitmap(const std::string& path) {
  Pixels p;
  HBITMAP b = LoadSkinBitmap(path);
  SIZE size = BitmapSize(b);
  p.w = size.cx;
  p.h = size.cy;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) p.at.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  return p;
}

COLORREF OnScreen(HWND hwnd, int x, int y) {
  RECT r;
  GetWindowRect(hwnd, &r);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, r.left + x, r.top + y);
  ReleaseDC(nullptr, screen);
  return c;
}

void ShowAt192(const char* skinName) {
  constexpr int k = 2;
  TempDir dir;
  CopySkin(skinName, dir);
  ProfileFile(dir.File("skin.ini")).WriteString("Etheron", "xy", "10,10");
  CBaseProp::SetIniFile(nullptr, dir.Path().c_str());
  SkinTestWindow window(901);
  ASSERT_TRUE(window.Create());
  HWND hwnd = window.GetSafeHwnd();
  ASSERT_EQ(WindowDpi(hwnd), 192) << "the prefix's LogPixels did not reach the window";
  std::vector<std::unique_ptr<SkinControl>> controls;
  BindShippedControls(hwnd, controls);
  static_cast<CLcd*>(SkinControl::FromHandle(window.GetDlgItem(2000)))->setValue(102900);
  static_cast<CLcd*>(SkinControl::FromHandle(window.GetDlgItem(2001)))->setValue(9150);
  static_cast<CLabel*>(SkinControl::FromHandle(window.GetDlgItem(1012)))->setText("5. Europa+");
  static_cast<CSlider*>(SkinControl::FromHandle(window.GetDlgItem(3000)))->setPos(10290);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(hwnd);

  SkinSection skin(SkinIniFile::Profile(), "Etheron");
  Pixels panel = ReadBitmap(dir.File("panel.bmp"));
  Pixels face = ReadBitmap(dir.File("button.bmp"));
  SkinRect about = skin.ControlRect(1205);
  ASSERT_FALSE(about.Empty());
  EXPECT_TRUE(WaitFor([&] {
    Pump(20);
    return OnScreen(hwnd, k * 2 + 1, k * (panel.h / 2) + 1) == panel(2, panel.h / 2) &&
           OnScreen(hwnd, k * (about.x + about.w / 2), k * about.y + k * 2) == face(12, 2);
  })) << skinName << " never showed on the screen";

  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output";
  CreateDirectoryA(out.c_str(), nullptr);
  out += std::string("/panel-192dpi-") + skinName + ".bmp";
  RECT r;
  GetWindowRect(hwnd, &r);
  ScreenPicture shot = CaptureScreen(r, out);
  std::printf("picture: %s\n", out.c_str());

  ASSERT_EQ(shot.w, k * panel.w);
  ASSERT_EQ(shot.h, k * panel.h);
  std::vector<SkinRect> placed;
  for (int id : skin.PlacedIds()) {
    SkinRect want = skin.ControlRect(id);
    placed.push_back(want);
    HWND child = window.GetDlgItem(id);
    ASSERT_TRUE(child) << id;
    RECT at = ChildRect(child);
    EXPECT_EQ((SkinRect{at.left, at.top, at.right - at.left, at.bottom - at.top}), ScaleRect(want, k))
        << skinName << " control " << id;
  }
  // Wherever no control stands, each background pixel is a k x k block of
  // its own colour: a blurred or half-pixel stretch mixes neighbours.
  int wrong = 0, checked = 0;
  for (int y = 0; y < panel.h; ++y)
    for (int x = 0; x < panel.w; ++x) {
      bool covered = false;
      for (const SkinRect& c : placed)
        covered = covered || (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h);
      if (covered) continue;
      ++checked;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx)
          if (shot.At(k * x + dx, k * y + dy) != panel(x, y) && wrong++ < 5)
            ADD_FAILURE() << skinName << " background (" << x << "," << y << ") block " << dx << "," << dy;
    }
  EXPECT_GT(checked, panel.w * panel.h / 4);
  EXPECT_EQ(wrong, 0) << skinName;
  // A button's corner is copied unstretched from its face: doubled exactly
  // (its magenta pixels show what lies behind).
  int edge = skin.StyleInt(1205, "button", "edge", 4);
  for (int y = 0; y < edge; ++y)
    for (int x = 0; x < edge; ++x) {
      if (face(x, y) == kSkinTransparent) continue;
      for (int d = 0; d < k * k; ++d)
        EXPECT_EQ(shot.At(k * (about.x + x) + d % k, k * (about.y + y) + d / k), face(x, y))
            << skinName << " button corner (" << x << "," << y << ")";
    }
  DestroyWindow(hwnd);
}

// The skins shown by a run of this binary started after the prefix's DPI
// was set; only that run has it.
TEST(HighDpi, DISABLED_ShippedSkinsAt192) {
  for (const char* name : {"Graphite", "Amber"}) {
    SCOPED_TRACE(name);
    ShowAt192(name);
  }
}

TEST(HighDpi, ShippedSkinsAreDoubledPixelForPixelAt192Dpi) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  DWORD dpi = 192;
  ASSERT_EQ(RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
            ERROR_SUCCESS);
  RegCloseKey(key);

  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string line = std::string("\"") + self +
                     "\" --gtest_also_run_disabled_tests --gtest_filter=HighDpi.DISABLED_ShippedSkinsAt192";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 90000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u) << "the run at 192 DPI failed (its output is above)";
}

}  // namespace
