#pragma once
// The skin format's values and the layout rules that need no window: points,
// rectangles and colours as the skin file writes them, the LCD's text, the
// slider's geometry and where a window opens.
//
// A skin is a folder with "skin.ini" and its bitmaps. Each skinned window has
// a section named after its property object ("Etheron" for the front panel);
// in it "<id>=x,y,w,h" places control <id> in client pixels, "<id>.<prop>"
// styles it, and "<kind>.<prop>" (kind: button, label, lcd, slider, list)
// gives the default for every control of that kind.

#include <string>
#include <vector>

struct SkinPoint {
  int x = 0;
  int y = 0;
  bool operator==(const SkinPoint& o) const { return x == o.x && y == o.y; }
};

struct SkinRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const SkinRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct SkinColor {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const SkinColor& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The point that says "never stored": a window with it opens centred on the
// work area.
constexpr int kUnsetCoordinate = 123456;

// "x,y" (blanks allowed around the numbers). Text without a comma gives def.
SkinPoint ParsePoint(const std::string& text, SkinPoint def);
std::string FormatPoint(SkinPoint p);
// "x,y,w,h"; fewer than four fields give an empty rectangle.
SkinRect ParseRect(const std::string& text);
std::string FormatRect(const SkinRect& r);
// "r,g,b" with each part clamped to 0..255; anything else gives def.
SkinColor ParseColor(const std::string& text, SkinColor def);

// The skin file of a skin name: a bare name is a folder under "skins" beside
// the program; a name with a path separator is the skin's folder itself.
std::string SkinIniPath(const std::string& programDir, const std::string& skinName);
// The folder of a skin file, with its trailing separator, for its bitmaps.
std::string SkinFolder(const std::string& iniPath);

// How an LCD shows a number: divided by `divide`, the last `point` digits
// after the separator, padded on the left with `pad` to `cells` characters.
struct LcdFormat {
  int divide = 1;
  int point = 0;
  int cells = 0;
  char pad = ' ';
};
std::string FormatLcdValue(int value, const LcdFormat& format, char separator);

// A slider's thumb travels along a track of trackLength pixels; a vertical
// slider has its maximum at the top. Equal bounds keep the thumb at the start.
struct SliderGeometry {
  int trackLength = 0;
  int thumbLength = 0;
  bool vertical = false;
};
// Offset of the thumb's leading edge from the track's start (top or left).
int ThumbOffset(const SliderGeometry& g, int minimum, int maximum, int pos);
// The position under a pointer at `pixel` along the track, for a thumb
// grabbed at its middle; clamped to the range.
int PositionAt(const SliderGeometry& g, int minimum, int maximum, int pixel);

// A display: its whole area and its work area (without the taskbar), in
// virtual-screen pixels.
struct SkinMonitor {
  SkinRect area;
  SkinRect work;
  int dpi = 96;  // its own (GetDpiForMonitor), or the screen's
};

// Where a window of the given size opens for a stored point: the point
// itself while the window there meets a monitor; else, since a skinned
// window has no caption to drag it back by, centred on the work area of the
// nearest monitor (a laptop undocked from the screen it was on). The unset
// mark centres it on the primary monitor, monitors[0].
SkinPoint PlaceWindow(SkinPoint stored, const std::vector<SkinMonitor>& monitors, int width, int height);

// High DPI: a skin is pixel art drawn for 96 DPI, so it is enlarged by a
// whole factor (nearest neighbour keeps every pixel sharp), never by 1.5.
// 150 % takes 2: the nearer whole size by ratio (a third too large rather
// than a third too small) and what a user who asked for larger text wants.
constexpr int kSkinBaseDpi = 96;
int SkinScaleForDpi(int dpi);
int ScalePixels(int value, int scale);
// A window that is not pixel art (the band view, its text in a scalable
// font) scales by the DPI's own ratio, rounded to the nearest pixel.
int PixelsForDpi(int pixelsAt96, int dpi);
SkinRect ScaleRect(const SkinRect& r, int scale);
// A window's position is stored at 96 DPI, so a settings file moves between
// screens of any density; the unset mark passes through both ways unchanged.
SkinPoint StoredToScreen(SkinPoint stored, int scale);
SkinPoint ScreenToStored(SkinPoint screen, int scale);

// Where a window stood, with the monitor it belongs to: with a 150 % laptop
// beside a 100 % screen no one scale turns a corner into 96 DPI pixels and
// back. "monitor" is that monitor's area and "monitorXy" the corner within it
// in 96 DPI pixels of its own scale; "xy", the corner divided by the
// window's scale, stays beside them for a file written before.
struct StoredPlace {
  SkinPoint xy{kUnsetCoordinate, kUnsetCoordinate};
  bool onMonitor = false;
  SkinRect monitor;
  SkinPoint monitorXy;
};
StoredPlace StorePlace(SkinPoint corner, int scale, const SkinMonitor& monitor);

// Where to open a window whose 96 DPI size is baseSize, and the whole factor
// it is drawn at there: on the stored monitor at that monitor's scale while
// it is attached; else the old "xy" at the scale the window was made with,
// drawn at the scale of the monitor it lands on (PlaceWindow's rules).
struct WindowPlace {
  SkinPoint at;
  int scale = 1;
};
WindowPlace RestorePlace(const StoredPlace& stored, const std::vector<SkinMonitor>& monitors, SkinPoint baseSize,
                         int madeScale);

// After WM_DPICHANGED: the window's new size is a whole factor of the skin,
// not the suggested rectangle's, so it is centred on that rectangle and kept
// inside the work area of the monitor the rectangle's centre lies on; a
// corner kept with a larger size could reach back onto the monitor it left
// and flip the DPI back. A size that did not change moves nothing.
SkinPoint PlaceAfterDpiChange(const SkinRect& now, const SkinRect& suggested, SkinPoint size,
                              const std::vector<SkinMonitor>& monitors);
