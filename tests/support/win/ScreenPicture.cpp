#include "win/ScreenPicture.h"

#include <algorithm>
#include <fstream>

ScreenPicture CaptureScreen(const RECT& r, const std::string& bmpPath) {
  ScreenPicture p;
  p.at = r;
  p.w = r.right - r.left;
  p.h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, p.w, p.h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, p.w, p.h, screen, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER info{sizeof info, p.w, p.h, 1, 24, BI_RGB};
  int stride = (p.w * 3 + 3) & ~3;
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * p.h);  // bottom-up, as the file keeps them
  GetDIBits(mem, bitmap, 0, p.h, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  p.bgr.resize(static_cast<size_t>(p.w) * p.h * 3);
  for (int y = 0; y < p.h; ++y)
    std::copy_n(&rows[static_cast<size_t>(p.h - 1 - y) * stride], p.w * 3,
                &p.bgr[static_cast<size_t>(y) * p.w * 3]);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + rows.size()), 0,
                        0, sizeof(BITMAPFILEHEADER) + sizeof info};
  std::ofstream out(bmpPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return p;
}
