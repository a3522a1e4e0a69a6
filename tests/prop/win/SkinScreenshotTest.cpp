// Renders each shipped skin on the virtual display, keeps the picture as
// test output and checks that every control stands where the skin puts it
// and shows its skin.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ShippedSkin.h"
#include "SkinTestWindow.h"
#include "TempDir.h"
#include "win/Wait.h"
#include "prop/win/SkinPaint.h"
#include "win/ScreenPicture.h"

namespace {

// The window as the screen shows it.
ScreenPicture Capture(HWND hwnd, const std::string& bmpPath) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return CaptureScreen(r, bmpPath);
}

// A pixel of a skin bitmap.
COLORREF BitmapPixel(const std::string& path, int x, int y) {
  HBITMAP b = LoadSkinBitmap(path);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

class SkinPicture : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(SkinPicture, ControlsStandWhereTheSkinPutsThem) {
  TempDir dir;
  CopySkin(GetParam(), dir);
  ProfileFile(dir.File("skin.ini")).WriteString("Etheron", "xy", "20,20");
  CBaseProp::SetIniFile(nullptr, dir.Path().c_str());

  SkinTestWindow window(901);
  ASSERT_TRUE(window.Create());
  HWND hwnd = window.GetSafeHwnd();
  std::vector<std::unique_ptr<SkinControl>> controls;
  BindShippedControls(hwnd, controls);
  static_cast<CLcd*>(SkinControl::FromHandle(window.GetDlgItem(2000)))->setValue(102900);
  auto* clock = static_cast<CLcd*>(SkinControl::FromHandle(window.GetDlgItem(2001)));
  clock->setValue(9150);
  static_cast<CLcd*>(SkinControl::FromHandle(window.GetDlgItem(2002)))->text = "0";
  static_cast<CLabel*>(SkinControl::FromHandle(window.GetDlgItem(1012)))->setText("5. Europa+");
  static_cast<CLabel*>(SkinControl::FromHandle(window.GetDlgItem(1011)))->setText("+0.15");
  static_cast<CSlider*>(SkinControl::FromHandle(window.GetDlgItem(3000)))->setPos(10290);
  for (int id : {3001, 3002, 3003, 3004})
    static_cast<CSlider*>(SkinControl::FromHandle(window.GetDlgItem(id)))->setPos(60);
  static_cast<CBMPButton*>(SkinControl::FromHandle(window.GetDlgItem(1200)))->lit = true;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(hwnd);
  // The picture is taken once the screen shows the painted window: the lit
  // stereo face and the background, pixels known from the skin's bitmaps.
  SkinSection skin(SkinIniFile::Profile(), "Etheron");
  SIZE size = BitmapSize(LoadSkinBitmap(dir.File("panel.bmp")));
  SkinRect stereo = skin.ControlRect(1200);
  COLORREF litFace = BitmapPixel(dir.File("button.bmp"), 48 + 12, 2);
  COLORREF background = BitmapPixel(dir.File("panel.bmp"), 2, size.cy / 2);
  auto onScreen = [&](int x, int y) {
    RECT r;
    GetWindowRect(hwnd, &r);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, r.left + x, r.top + y);
    ReleaseDC(nullptr, screen);
    return c;
  };
  EXPECT_TRUE(WaitFor([&] {
    Pump(20);
    return onScreen(stereo.x + stereo.w / 2, stereo.y + 2) == litFace &&
           onScreen(2, size.cy / 2) == background;
  })) << GetParam()
      << " never showed on the screen";
  EXPECT_EQ(clock->text, "09:15");

  CreateDirectoryA((std::string(ETHERON_BINARY_DIR) + "/test-output").c_str(), nullptr);
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output/skin-" + GetParam() + ".bmp";
  ScreenPicture shot = Capture(hwnd, out);
  std::printf("picture: %s\n", out.c_str());

  EXPECT_EQ(shot.w, size.cx);
  EXPECT_EQ(shot.h, size.cy);
  // Every control of the panel is placed, and where the skin says.
  std::vector<int> all = {1205, 1203, 1003, 1310, 1200, 1011, 1012, 3004, 3003, 3002, 3001, 1201,
                          2002, 2001, 2000, 1100, 3000, 1001, 1300, 1101, 1102, 1202, 1204};
  for (int id : all) {
    SkinRect want = skin.ControlRect(id);
    ASSERT_FALSE(want.Empty()) << GetParam() << " does not show " << id;
    HWND child = window.GetDlgItem(id);
    ASSERT_TRUE(child) << id;
    RECT at = ChildRect(child);
    EXPECT_EQ(at.left, want.x) << id;
    EXPECT_EQ(at.top, want.y) << id;
    EXPECT_EQ(at.right - at.left, want.w) << id;
    EXPECT_EQ(at.bottom - at.top, want.h) << id;
  }
  // The buttons show the skin's face (a pixel of its top border row), the
  // lit one its lit face; the background elsewhere.
  std::string face = dir.File("button.bmp");
  for (int id : {1205, 1203, 1003, 1201, 1001, 1300, 1102}) {
    SkinRect r = skin.ControlRect(id);
    EXPECT_EQ(shot.At(r.x + r.w / 2, r.y + 2), BitmapPixel(face, 12, 2)) << GetParam() << " button " << id;
  }
  EXPECT_EQ(shot.At(stereo.x + stereo.w / 2, stereo.y + 2), BitmapPixel(face, 48 + 12, 2));
  EXPECT_EQ(shot.At(2, shot.h / 2), BitmapPixel(dir.File("panel.bmp"), 2, size.cy / 2));
  // The frequency display lights segments in the skin's lit colour (the
  // shipped skins give their labels the same colour).
  SkinRect lcd = skin.ControlRect(2000);
  bool segments = false;
  COLORREF on = ToColorRef(skin.StyleColor(2000, "label", "color", {}));
  for (int y = lcd.y; y < lcd.y + lcd.h && !segments; ++y)
    for (int x = lcd.x; x < lcd.x + lcd.w && !segments; ++x) segments = shot.At(x, y) == on;
  EXPECT_TRUE(segments) << GetParam();
  DestroyWindow(hwnd);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkinPicture, ::testing::Values("Graphite", "Amber"));

TEST(ShippedSkins, NextSkinNamesEachOther) {
  std::string root = std::string(ETHERON_SOURCE_DIR) + "/skins/";
  ProfileFile graphite(root + "Graphite/skin.ini");
  ProfileFile amber(root + "Amber/skin.ini");
  EXPECT_EQ(graphite.GetString("Etheron", "nextSkin", ""), "Amber");
  EXPECT_EQ(amber.GetString("Etheron", "nextSkin", ""), "Graphite");
}
