#include "prop/win/SkinPaint.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "common/win/WideText.h"

namespace {

// Each pixel becomes a scale x scale block: COLORONCOLOR drops no pixel and
// mixes none, so the pixel art and its magenta key stay exact.
HBITMAP Enlarged(HBITMAP bitmap, int scale) {
  SIZE size = BitmapSize(bitmap);
  HDC screen = GetDC(nullptr);
  HBITMAP big = CreateCompatibleBitmap(screen, size.cx * scale, size.cy * scale);
  ReleaseDC(nullptr, screen);
  if (!big) return nullptr;
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = SelectObject(src, bitmap), oldDst = SelectObject(dst, big);
  SetStretchBltMode(dst, COLORONCOLOR);
  StretchBlt(dst, 0, 0, size.cx * scale, size.cy * scale, src, 0, 0, size.cx, size.cy, SRCCOPY);
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  DeleteDC(src);
  DeleteDC(dst);
  return big;
}

// The transparent copy as two plain copies, the classic way: a monochrome
// mask that is 1 where the picture has the transparent colour, and the
// picture with that colour made black. TransparentBlt does the same with
// bitmaps it makes for every call, 0.4 ms a call under Wine, and a skinned
// button's nine pieces are nine calls.
void MakeMask(HDC picture, HBITMAP mask, SIZE size) {
  HDC m = CreateCompatibleDC(picture);
  HGDIOBJ old = SelectObject(m, mask);
  COLORREF back = SetBkColor(picture, kSkinTransparent);
  BitBlt(m, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
  SetBkColor(picture, back);
  SelectObject(m, old);
  DeleteDC(m);
}

void BlackenTransparent(HDC picture, HBITMAP mask, SIZE size) {
  HDC m = CreateCompatibleDC(picture);
  HGDIOBJ old = SelectObject(m, mask);
  COLORREF back = SetBkColor(picture, RGB(0, 0, 0)), text = SetTextColor(picture, RGB(255, 255, 255));
  BitBlt(picture, 0, 0, size.cx, size.cy, m, 0, 0, SRCAND);
  SetBkColor(picture, back);
  SetTextColor(picture, text);
  SelectObject(m, old);
  DeleteDC(m);
}

// As TransparentBlt, which stretches as COLORONCOLOR does.
void MaskedCopy(HDC dc, int x, int y, int w, int h, HDC mask, HDC picture, int sx, int sy, int sw, int sh) {
  COLORREF back = SetBkColor(dc, RGB(255, 255, 255)), text = SetTextColor(dc, RGB(0, 0, 0));
  int mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, x, y, w, h, mask, sx, sy, sw, sh, SRCAND);
  StretchBlt(dc, x, y, w, h, picture, sx, sy, sw, sh, SRCPAINT);
  SetStretchBltMode(dc, mode);
  SetBkColor(dc, back);
  SetTextColor(dc, text);
}

// The mask and the blackened copy of a skin's bitmap, made at its first
// transparent copy and kept as long as the bitmap (the skins' cache keeps
// every bitmap for the program's life).
struct MaskedBitmap {
  HBITMAP mask = nullptr;
  HBITMAP picture = nullptr;
};

const MaskedBitmap& Masked(HBITMAP bitmap) {
  static std::map<HBITMAP, MaskedBitmap> cache;
  auto it = cache.find(bitmap);
  if (it != cache.end()) return it->second;
  MaskedBitmap made;
  SIZE size = BitmapSize(bitmap);
  HDC screen = GetDC(nullptr);
  made.mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  made.picture = CreateCompatibleBitmap(screen, size.cx, size.cy);
  ReleaseDC(nullptr, screen);
  if (made.mask && made.picture) {
    HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = SelectObject(src, bitmap), oldDst = SelectObject(dst, made.picture);
    BitBlt(dst, 0, 0, size.cx, size.cy, src, 0, 0, SRCCOPY);
    MakeMask(src, made.mask, size);
    BlackenTransparent(dst, made.mask, size);
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
  } else {
    if (made.mask) DeleteObject(made.mask);
    if (made.picture) DeleteObject(made.picture);
    made = {};
  }
  return cache[bitmap] = made;
}

}  // namespace

HBITMAP LoadSkinBitmap(const std::string& path, int scale) {
  static std::map<std::pair<std::string, int>, HBITMAP> cache;
  scale = std::max(scale, 1);
  auto it = cache.find({path, scale});
  if (it != cache.end()) return it->second;
  HBITMAP bitmap = nullptr;
  if (scale == 1) {
    bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, WideFromUtf8(path).c_str(), IMAGE_BITMAP, 0, 0,
                                             LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  } else if (HBITMAP original = LoadSkinBitmap(path, 1)) {
    bitmap = Enlarged(original, scale);
  }
  cache[{path, scale}] = bitmap;
  return bitmap;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

void DrawNineSlice(HDC dc, const RECT& dst, HBITMAP bitmap, int frame, int frames, int edge) {
  DrawNineSlice(dc, dst, bitmap, frame, frames, SliceEdges{edge, edge, edge, edge});
}

void DrawNineSlice(HDC dc, const RECT& dst, HBITMAP bitmap, int frame, int frames, SliceEdges edges) {
  SIZE size = BitmapSize(bitmap);
  if (size.cx == 0 || frames <= 0) return;
  int fw = size.cx / frames;
  int sx = fw * frame;
  int dw = dst.right - dst.left;
  int dh = dst.bottom - dst.top;
  int sh = static_cast<int>(size.cy);
  // A border never takes more than half of the source or of the target.
  int l = std::min({edges.left, fw / 2, dw / 2}), r = std::min({edges.right, fw / 2, dw / 2});
  int t = std::min({edges.top, sh / 2, dh / 2}), b = std::min({edges.bottom, sh / 2, dh / 2});
  const MaskedBitmap& masked = Masked(bitmap);
  if (!masked.mask) return;
  HDC mask = CreateCompatibleDC(dc), picture = CreateCompatibleDC(dc);
  HGDIOBJ oldMask = SelectObject(mask, masked.mask), oldPicture = SelectObject(picture, masked.picture);
  // Columns and rows: border, middle, border, in source and destination.
  int sxs[3] = {sx, sx + l, sx + fw - r}, sws[3] = {l, fw - l - r, r};
  int sys[3] = {0, t, sh - b}, shs[3] = {t, sh - t - b, b};
  int dxs[3] = {static_cast<int>(dst.left), static_cast<int>(dst.left) + l, static_cast<int>(dst.right) - r};
  int dws[3] = {l, dw - l - r, r};
  int dys[3] = {static_cast<int>(dst.top), static_cast<int>(dst.top) + t, static_cast<int>(dst.bottom) - b};
  int dhs[3] = {t, dh - t - b, b};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (sws[col] > 0 && shs[row] > 0 && dws[col] > 0 && dhs[row] > 0)
        MaskedCopy(dc, dxs[col], dys[row], dws[col], dhs[row], mask, picture, sxs[col], sys[row], sws[col],
                   shs[row]);
  SelectObject(mask, oldMask);
  SelectObject(picture, oldPicture);
  DeleteDC(mask);
  DeleteDC(picture);
}

HFONT SkinFont(const std::string& face, int pixelHeight, bool bold) {
  static std::map<std::tuple<std::string, int, bool>, HFONT> cache;
  auto key = std::make_tuple(face, pixelHeight, bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  HFONT font =
      CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face.c_str());
  cache[key] = font;
  return font;
}

namespace {
int ScreenDpi(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(hwnd, dc);
  return dpi > 0 ? dpi : kSkinBaseDpi;
}
}  // namespace

int MonitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static auto getDpiForMonitor = [] {
    HMODULE shcore = LoadLibraryA("shcore.dll");
    return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  UINT x = 0, y = 0;
  if (getDpiForMonitor && monitor && getDpiForMonitor(monitor, kEffectiveDpi, &x, &y) == S_OK && y > 0)
    return static_cast<int>(y);
  return ScreenDpi(nullptr);
}

int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow && hwnd)
    if (UINT dpi = getDpiForWindow(hwnd)) return static_cast<int>(dpi);
  if (hwnd) return MonitorDpi(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
  return ScreenDpi(hwnd);
}

SkinMonitor MonitorOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoA(monitor, &info)) return {};
  auto rect = [](const RECT& r) { return SkinRect{r.left, r.top, r.right - r.left, r.bottom - r.top}; };
  return {rect(info.rcMonitor), rect(info.rcWork), MonitorDpi(monitor)};
}

SkinMonitor MonitorOfWindow(HWND hwnd) {
  return MonitorOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

void PaintParentBackground(HWND child, HDC dc) {
  HWND parent = GetParent(child);
  if (!parent) return;
  POINT origin{0, 0};
  MapWindowPoints(child, parent, &origin, 1);
  POINT old;
  OffsetWindowOrgEx(dc, origin.x, origin.y, &old);
  SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SetWindowOrgEx(dc, old.x, old.y, nullptr);
}

namespace {

// One back buffer for the paints of the interface's thread, grown to the
// largest control seen: under Wine making a bitmap like the screen costs
// about 0.3 ms, more than most controls' drawing, and a scan paints a few
// controls at every pump.
class BackBuffer {
 public:
  // The buffer's DC holding at least the size, or nullptr when this paint
  // must make its own (another thread, a paint inside a paint, no memory).
  HDC Take(HDC like, LONG width, LONG height) {
    if (busy_ || (thread_ && thread_ != GetCurrentThreadId())) return nullptr;
    if (!dc_) {
      dc_ = CreateCompatibleDC(like);
      if (!dc_) return nullptr;
      thread_ = GetCurrentThreadId();
    }
    if (width > size_.cx || height > size_.cy) {
      SIZE grown{std::max(width, size_.cx), std::max(height, size_.cy)};
      HBITMAP bitmap = CreateCompatibleBitmap(like, grown.cx, grown.cy);
      if (!bitmap) return nullptr;
      SelectObject(dc_, bitmap);
      if (bitmap_) DeleteObject(bitmap_);
      bitmap_ = bitmap;
      size_ = grown;
    }
    busy_ = true;
    return dc_;
  }
  void Give() { busy_ = false; }

 private:
  DWORD thread_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  SIZE size_{0, 0};
  bool busy_ = false;
};

BackBuffer& TheBackBuffer() {
  static BackBuffer buffer;
  return buffer;
}

}  // namespace

void PaintBuffered(HWND hwnd, const std::function<void(HDC, const RECT&)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  if (client.right > 0 && client.bottom > 0) {
    BackBuffer& buffer = TheBackBuffer();
    if (HDC mem = buffer.Take(dc, client.right, client.bottom)) {
      // The buffer is larger than the control: nothing is drawn beyond it,
      // and what one control's drawing left in the DC's state is undone.
      int saved = SaveDC(mem);
      IntersectClipRect(mem, 0, 0, client.right, client.bottom);
      draw(mem, client);
      RestoreDC(mem, saved);
      BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
      buffer.Give();
    } else {
      HDC own = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
      HGDIOBJ old = SelectObject(own, bitmap);
      draw(own, client);
      BitBlt(dc, 0, 0, client.right, client.bottom, own, 0, 0, SRCCOPY);
      SelectObject(own, old);
      DeleteObject(bitmap);
      DeleteDC(own);
    }
  }
  EndPaint(hwnd, &ps);
}

TransparentLayer::~TransparentLayer() {
  Reset();
}

void TransparentLayer::Reset() {
  if (bitmap_) DeleteObject(bitmap_);
  if (mask_) DeleteObject(mask_);
  bitmap_ = nullptr;
  mask_ = nullptr;
  size_ = {0, 0};
  key_.clear();
}

void TransparentLayer::Update(HDC like, SIZE size, const std::string& key,
                              const std::function<void(HDC)>& draw) {
  const bool sameSize = bitmap_ && size.cx == size_.cx && size.cy == size_.cy;
  if (sameSize && key == key_) return;
  // A new text on the same face (the LCD at every tune) is drawn again on
  // the bitmap it has: making one costs more than the drawing.
  if (!sameSize) {
    Reset();
    if (size.cx <= 0 || size.cy <= 0) return;
    bitmap_ = CreateCompatibleBitmap(like, size.cx, size.cy);
    mask_ = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    if (!bitmap_ || !mask_) {
      Reset();
      return;
    }
    size_ = size;
  }
  key_ = key;
  HDC mem = CreateCompatibleDC(like);
  HGDIOBJ old = SelectObject(mem, bitmap_);
  RECT all{0, 0, size.cx, size.cy};
  HBRUSH clear = CreateSolidBrush(kSkinTransparent);
  FillRect(mem, &all, clear);
  DeleteObject(clear);
  draw(mem);
  MakeMask(mem, mask_, size);
  BlackenTransparent(mem, mask_, size);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void TransparentLayer::Show(HDC dc, int x, int y) const {
  if (!bitmap_) return;
  HDC mask = CreateCompatibleDC(dc), picture = CreateCompatibleDC(dc);
  HGDIOBJ oldMask = SelectObject(mask, mask_), oldPicture = SelectObject(picture, bitmap_);
  MaskedCopy(dc, x, y, size_.cx, size_.cy, mask, picture, 0, 0, size_.cx, size_.cy);
  SelectObject(mask, oldMask);
  SelectObject(picture, oldPicture);
  DeleteDC(mask);
  DeleteDC(picture);
}
