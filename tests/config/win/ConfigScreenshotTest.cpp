// Both pages of the sheet on the virtual display, from the real Etheron.exe:
// the pictures go to the test output, and the LED rows are checked where
// the screen shows them (the tuner's Stereo byte 0xA5; the card's Tuner
// word 0x0004 under a Mask of 0x000F).
#include <cstdio>
#include <vector>

#include "LedLook.h"
#include "SheetDriver.h"
#include "win/ScreenPicture.h"

namespace {

struct Shot {
  const char* name;
  int page;
  int buttonId;
  int bitCount;
  const char* leds;
};

class SheetPicture : public SheetTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(SheetPicture, ShowsTheLedRows) {
  const Shot& s = GetParam();
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(OpenSheet());
  ShowPage(s.page);
  SetWindowPos(sheet_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
  Settle(sheet_);
  CreateDirectoryA((std::string(ETHERON_BINARY_DIR) + "/test-output").c_str(), nullptr);
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output/config-" + s.name + ".bmp";
  RECT sheet{}, button{};
  std::string shown;
  std::vector<unsigned char> previous;
  RedrawWindow(sheet_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  // Pictures are taken until the page shows its LEDs and the picture holds
  // still, all painted.
  WaitFor([&] {
    GetWindowRect(sheet_, &sheet);
    GetWindowRect(Item(s.buttonId), &button);
    ScreenPicture shot = CaptureScreen(sheet, out);
    shown = LedRow(s.bitCount, [&](int x, int y) {
      return shot.AtScreen(button.left + x, button.top + y);
    });
    bool still = shot.bgr == previous;
    previous = shot.bgr;
    if (!still) Sleep(100);
    return shown == s.leds && still;
  });
  std::printf("picture: %s\n", out.c_str());
  EXPECT_EQ(shown, s.leds);
}

INSTANTIATE_TEST_SUITE_P(Pages, SheetPicture,
                         ::testing::Values(Shot{"tuner", 0, 1032, 8, "LoLo oLoL"},
                                           Shot{"card", 1, 1020, 24, "xxxx xxxx xxxx xxxx xxxx oLoo"}),
                         [](const ::testing::TestParamInfo<Shot>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
