#pragma once
// What the screen shows within a rectangle, read back as pixels and kept as
// a BMP file for people to look at.
#include <windows.h>

#include <string>
#include <vector>

struct ScreenPicture {
  RECT at{};
  int w = 0, h = 0;
  std::vector<unsigned char> bgr;  // 24-bit rows, top-down
  // A pixel, in coordinates relative to the rectangle's top left corner.
  COLORREF At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return RGB(bgr[i + 2], bgr[i + 1], bgr[i]);
  }
  // A pixel at screen coordinates.
  COLORREF AtScreen(int x, int y) const { return At(x - at.left, y - at.top); }
};

ScreenPicture CaptureScreen(const RECT& r, const std::string& bmpPath);
