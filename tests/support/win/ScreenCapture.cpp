#include "win/ScreenCapture.h"

#include <algorithm>
#include <fstream>

Picture Capture(HWND hwnd, const std::string& bmpPath) {
  RECT r;
  GetWindowRect(hwnd, &r);
  Picture p;
  p.w = r.right - r.left;
  p.h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, p.w, p.h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, p.w, p.h, screen, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER info{sizeof info, p.w, -p.h, 1, 24, BI_RGB};
  int stride = (p.w * 3 + 3) & ~3;
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * p.h);
  GetDIBits(mem, bitmap, 0, p.h, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  p.bgr.resize(static_cast<size_t>(p.w) * p.h * 3);
  for (int y = 0; y < p.h; ++y)
    std::copy_n(&rows[static_cast<size_t>(y) * stride], p.w * 3, &p.bgr[static_cast<size_t>(y) * p.w * 3]);
  // Kept as a bottom-up BMP for people to look at.
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + rows.size()), 0,
                        0, sizeof(BITMAPFILEHEADER) + sizeof info};
  info.biHeight = p.h;
  std::vector<unsigned char> flipped(rows.size());
  for (int y = 0; y < p.h; ++y)
    std::copy_n(&rows[static_cast<size_t>(y) * stride], stride,
                &flipped[static_cast<size_t>(p.h - 1 - y) * stride]);
  std::ofstream out(bmpPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(flipped.data()), static_cast<std::streamsize>(flipped.size()));
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return p;
}
