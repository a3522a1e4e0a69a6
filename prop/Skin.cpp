#include "prop/Skin.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Text.h"

namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    parts.push_back(TrimSpaces(text.substr(start, comma - start)));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

bool IsNumber(const std::string& text) {
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

}  // namespace

SkinPoint ParsePoint(const std::string& text, SkinPoint def) {
  auto parts = SplitCommas(text);
  if (parts.size() != 2 || !IsNumber(parts[0]) || !IsNumber(parts[1])) return def;
  return {TextToNumber(parts[0]), TextToNumber(parts[1])};
}

std::string FormatPoint(SkinPoint p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

SkinRect ParseRect(const std::string& text) {
  auto parts = SplitCommas(text);
  if (parts.size() != 4) return {};
  for (const auto& part : parts)
    if (!IsNumber(part)) return {};
  SkinRect r{TextToNumber(parts[0]), TextToNumber(parts[1]), TextToNumber(parts[2]), TextToNumber(parts[3])};
  if (r.w < 0 || r.h < 0) return {};
  return r;
}

std::string FormatRect(const SkinRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
         std::to_string(r.h);
}

SkinColor ParseColor(const std::string& text, SkinColor def) {
  auto parts = SplitCommas(text);
  if (parts.size() != 3) return def;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    if (!IsNumber(parts[i])) return def;
    v[i] = std::clamp(TextToNumber(parts[i]), 0, 255);
  }
  return {v[0], v[1], v[2]};
}

std::string SkinIniPath(const std::string& programDir, const std::string& skinName) {
  if (skinName.find_first_of("\\/") != std::string::npos) {
    std::string dir = skinName;
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir + "skin.ini";
  }
  std::string dir = programDir;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + "skins\\" + skinName + "\\skin.ini";
}

std::string SkinFolder(const std::string& iniPath) {
  size_t cut = iniPath.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : iniPath.substr(0, cut + 1);
}

std::string FormatLcdValue(int value, const LcdFormat& format, char separator) {
  int64_t v = format.divide > 0 ? static_cast<int64_t>(value) / format.divide : value;
  bool negative = v < 0;
  std::string digits = std::to_string(negative ? -v : v);
  if (format.point > 0) {
    size_t point = static_cast<size_t>(format.point);
    if (digits.size() < point + 1) digits.insert(0, point + 1 - digits.size(), '0');
    digits.insert(digits.size() - point, 1, separator);
  }
  if (negative) digits.insert(0, 1, '-');
  if (format.cells > 0 && digits.size() < static_cast<size_t>(format.cells))
    digits.insert(0, static_cast<size_t>(format.cells) - digits.size(), format.pad);
  return digits;
}

int ThumbOffset(const SliderGeometry& g, int minimum, int maximum, int pos) {
  int travel = std::max(0, g.trackLength - g.thumbLength);
  if (maximum <= minimum) return g.vertical ? travel : 0;
  int64_t p = std::clamp(pos, minimum, maximum);
  int offset = static_cast<int>((p - minimum) * travel / (static_cast<int64_t>(maximum) - minimum));
  return g.vertical ? travel - offset : offset;
}

int PositionAt(const SliderGeometry& g, int minimum, int maximum, int pixel) {
  int travel = std::max(0, g.trackLength - g.thumbLength);
  if (maximum <= minimum || travel == 0) return minimum;
  int64_t offset = std::clamp(pixel - g.thumbLength / 2, 0, travel);
  if (g.vertical) offset = travel - offset;
  int64_t span = static_cast<int64_t>(maximum) - minimum;
  return static_cast<int>(minimum + (offset * span + travel / 2) / travel);
}

namespace {

// The gap between two rectangles, squared; 0 when they meet.
long long GapSquared(const SkinRect& a, const SkinRect& b) {
  long long dx = std::max({0, b.x - (a.x + a.w), a.x - (b.x + b.w)});
  long long dy = std::max({0, b.y - (a.y + a.h), a.y - (b.y + b.h)});
  return dx * dx + dy * dy;
}

bool Meet(const SkinRect& a, const SkinRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SkinPoint CentredOn(const SkinRect& work, int width, int height) {
  return {work.x + (work.w - width) / 2, work.y + (work.h - height) / 2};
}

}  // namespace

SkinPoint PlaceWindow(SkinPoint stored, const std::vector<SkinMonitor>& monitors, int width, int height) {
  if (monitors.empty()) return stored;
  if (stored.x == kUnsetCoordinate && stored.y == kUnsetCoordinate)
    return CentredOn(monitors.front().work, width, height);
  SkinRect window{stored.x, stored.y, std::max(width, 1), std::max(height, 1)};
  const SkinMonitor* nearest = &monitors.front();
  for (const SkinMonitor& m : monitors) {
    if (Meet(window, m.area)) return stored;
    if (GapSquared(window, m.area) < GapSquared(window, nearest->area)) nearest = &m;
  }
  return CentredOn(nearest->work, width, height);
}

int SkinScaleForDpi(int dpi) {
  return std::max(1, (dpi + kSkinBaseDpi / 2) / kSkinBaseDpi);
}

int ScalePixels(int value, int scale) {
  return value * std::max(scale, 1);
}

int PixelsForDpi(int pixelsAt96, int dpi) {
  if (dpi <= 0) dpi = kSkinBaseDpi;
  long long scaled = static_cast<long long>(pixelsAt96) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + kSkinBaseDpi / 2) / kSkinBaseDpi
                                      : -((-scaled + kSkinBaseDpi / 2) / kSkinBaseDpi));
}

SkinRect ScaleRect(const SkinRect& r, int scale) {
  return {ScalePixels(r.x, scale), ScalePixels(r.y, scale), ScalePixels(r.w, scale), ScalePixels(r.h, scale)};
}

namespace {

bool Unset(SkinPoint p) {
  return p.x == kUnsetCoordinate && p.y == kUnsetCoordinate;
}

// Nearest whole number, halves away from zero, so that a window left of the
// primary monitor comes back where it was.
int DivideRounded(int value, int scale) {
  return value >= 0 ? (value + scale / 2) / scale : -((-value + scale / 2) / scale);
}

}  // namespace

SkinPoint StoredToScreen(SkinPoint stored, int scale) {
  if (Unset(stored)) return stored;
  return {ScalePixels(stored.x, scale), ScalePixels(stored.y, scale)};
}

SkinPoint ScreenToStored(SkinPoint screen, int scale) {
  if (Unset(screen)) return screen;
  scale = std::max(scale, 1);
  return {DivideRounded(screen.x, scale), DivideRounded(screen.y, scale)};
}

namespace {

const SkinMonitor* MonitorAt(SkinPoint p, const std::vector<SkinMonitor>& monitors) {
  for (const SkinMonitor& m : monitors)
    if (Meet({p.x, p.y, 1, 1}, m.area)) return &m;
  return nullptr;
}

int Fit(int at, int length, int from, int room) {
  if (length >= room) return from;
  return std::clamp(at, from, from + room - length);
}

}  // namespace

StoredPlace StorePlace(SkinPoint corner, int scale, const SkinMonitor& monitor) {
  StoredPlace place;
  place.xy = ScreenToStored(corner, scale);
  place.onMonitor = !monitor.area.Empty();
  place.monitor = monitor.area;
  place.monitorXy = ScreenToStored({corner.x - monitor.area.x, corner.y - monitor.area.y},
                                   SkinScaleForDpi(monitor.dpi));
  return place;
}

WindowPlace RestorePlace(const StoredPlace& stored, const std::vector<SkinMonitor>& monitors, SkinPoint baseSize,
                         int madeScale) {
  madeScale = std::max(madeScale, 1);
  if (stored.onMonitor) {
    for (const SkinMonitor& m : monitors) {
      if (!(m.area == stored.monitor)) continue;
      int scale = SkinScaleForDpi(m.dpi);
      SkinPoint at = StoredToScreen(stored.monitorXy, scale);
      at = {m.area.x + at.x, m.area.y + at.y};
      return {PlaceWindow(at, monitors, ScalePixels(baseSize.x, scale), ScalePixels(baseSize.y, scale)), scale};
    }
  }
  SkinPoint at = PlaceWindow(StoredToScreen(stored.xy, madeScale), monitors, ScalePixels(baseSize.x, madeScale),
                             ScalePixels(baseSize.y, madeScale));
  const SkinMonitor* on = MonitorAt(at, monitors);
  return {at, on ? SkinScaleForDpi(on->dpi) : madeScale};
}

SkinPoint PlaceAfterDpiChange(const SkinRect& now, const SkinRect& suggested, SkinPoint size,
                              const std::vector<SkinMonitor>& monitors) {
  if (size.x == now.w && size.y == now.h) return {now.x, now.y};
  SkinPoint centre{suggested.x + suggested.w / 2, suggested.y + suggested.h / 2};
  SkinPoint at{centre.x - size.x / 2, centre.y - size.y / 2};
  if (const SkinMonitor* m = MonitorAt(centre, monitors))
    at = {Fit(at.x, size.x, m->work.x, m->work.w), Fit(at.y, size.y, m->work.y, m->work.h)};
  return at;
}
