#pragma once
// Which of its three icons a bit-field cell shows, from the colour at the
// cell's centre: 'L' the lit green LED, 'o' the unlit grey one, 'x' the
// yellow cross, '?' none of them.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "config/BitField.h"

inline char LedLook(COLORREF c) {
  int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
  if (green > 150 && red < 120 && blue < 120) return 'L';
  if (red > 150 && green > 150 && blue < 80) return 'x';
  if (std::abs(red - green) < 20 && std::abs(green - blue) < 20 && red < 230 && red > 60) return 'o';
  return '?';
}

// The looks of a button's cells, a space between groups of four; pixel(x, y)
// is a point of the picture relative to the button's top left corner.
inline std::string LedRow(int bitCount, const std::function<COLORREF(int x, int y)>& pixel) {
  std::string shown;
  for (int cell = 0; cell < bitCount; ++cell) {
    shown += LedLook(pixel(BitCellLeft(cell) + kBitCellWidth / 2, kBitIconTop + kBitCellWidth / 2));
    if (cell % kBitsPerGroup == kBitsPerGroup - 1 && cell + 1 < bitCount) shown += ' ';
  }
  return shown;
}
