#pragma once
// Drawing shared by the skinned windows and controls: skin bitmaps (loaded
// once per file), nine-slice faces with magenta as the transparent colour,
// fonts, and flicker-free painting through a memory bitmap.

#include <windows.h>

#include <functional>
#include <string>

#include "prop/Skin.h"

constexpr COLORREF kSkinTransparent = RGB(255, 0, 255);

// Null when the file is missing or not a bitmap; enlarged by a whole
// factor with nearest neighbour (each kept once per file and factor).
HBITMAP LoadSkinBitmap(const std::string& path, int scale = 1);
SIZE BitmapSize(HBITMAP bitmap);
// Draws frame `frame` of `frames` side-by-side frames of `bitmap` into dst,
// keeping `edge` pixels of each border unstretched; the transparent colour
// leaves dst as it was. The bitmap's mask is kept for the program's life:
// pass only bitmaps that live as long (LoadSkinBitmap's).
void DrawNineSlice(HDC dc, const RECT& dst, HBITMAP bitmap, int frame, int frames, int edge);
// The same with each border's own width (a window frame's edge images).
struct SliceEdges {
  int left, top, right, bottom;
};
void DrawNineSlice(HDC dc, const RECT& dst, HBITMAP bitmap, int frame, int frames, SliceEdges edges);
HFONT SkinFont(const std::string& face, int pixelHeight, bool bold);
// The DPI a window is drawn at: its monitor's where the system tells it per
// window (GetDpiForWindow, Windows 10 1607 and Wine), else per monitor
// (MonitorDpi), else the screen's.
int WindowDpi(HWND hwnd);
// A monitor's effective DPI (GetDpiForMonitor, Windows 8.1 and later, from
// shcore.dll loaded at run time); else the screen's.
int MonitorDpi(HMONITOR monitor);
// The monitor a window stands on (the nearest), with its DPI.
SkinMonitor MonitorOfWindow(HWND hwnd);
SkinMonitor MonitorOf(HMONITOR monitor);
inline COLORREF ToColorRef(SkinColor c) {
  return RGB(c.r, c.g, c.b);
}
// Paints the parent's background under `child` into dc (the parent answers
// WM_ERASEBKGND for an offset device context).
void PaintParentBackground(HWND child, HDC dc);
// Runs draw(dc, client) on a memory bitmap and copies it to the window.
void PaintBuffered(HWND hwnd, const std::function<void(HDC, const RECT&)>& draw);

// A picture kept between paints: drawn once on a canvas of the transparent
// colour, then shown with a single transparent copy (a mask and the picture,
// both made when it is drawn), so that a face made of many pieces (a
// nine-slice track, a row of LCD glyphs) costs one copy per paint. It is
// drawn again when its size or key changes.
class TransparentLayer {
 public:
  TransparentLayer() = default;
  ~TransparentLayer();
  TransparentLayer(const TransparentLayer&) = delete;
  TransparentLayer& operator=(const TransparentLayer&) = delete;

  void Update(HDC like, SIZE size, const std::string& key, const std::function<void(HDC)>& draw);
  void Show(HDC dc, int x, int y) const;
  void Reset();

 private:
  HBITMAP bitmap_ = nullptr;  // the picture, its transparent colour made black
  HBITMAP mask_ = nullptr;    // 1 where the picture is transparent
  SIZE size_{0, 0};
  std::string key_;
};
