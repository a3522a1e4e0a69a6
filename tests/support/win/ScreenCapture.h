#pragma once
// A window as the screen shows it (for tests on the virtual display), kept
// as a BMP file for people to look at.
#include <windows.h>

#include <string>
#include <vector>

// The picture as 24-bit rows top-down.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> bgr;
  COLORREF At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return RGB(bgr[i + 2], bgr[i + 1], bgr[i]);
  }
};

// Copies the window's rectangle from the screen and writes it to bmpPath.
Picture Capture(HWND hwnd, const std::string& bmpPath);
