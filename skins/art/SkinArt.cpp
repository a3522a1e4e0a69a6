// Draws the shipped skins: every bitmap and the skin.ini of skins/Graphite
// and skins/Amber, from the layout tables below. Run from the repository:
//   etheron_skin_art skins
// Bitmaps are 24-bit BMP; magenta (255, 0, 255) is transparent.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "radio/CommandIds.h"

namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb kKey{255, 0, 255};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
          static_cast<int>(a.b + (b.b - a.b) * t)};
}

class Image {
 public:
  Image(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}
  int W() const { return w_; }
  int H() const { return h_; }
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
  }
  Rgb Get(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }
  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  void VGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int j = 0; j < h; ++j) Fill(x, y + j, w, 1, Mix(top, bottom, h > 1 ? j / double(h - 1) : 0));
  }
  // A bevelled inset or outset box.
  void Bevel(int x, int y, int w, int h, Rgb light, Rgb dark) {
    Fill(x, y, w, 1, light);
    Fill(x, y, 1, h, light);
    Fill(x, y + h - 1, w, 1, dark);
    Fill(x + w - 1, y, 1, h, dark);
  }
  // Cuts rounded corners of radius r into the key colour.
  void RoundCorners(int x, int y, int w, int h, int r) {
    for (int j = 0; j < r; ++j)
      for (int i = 0; i < r; ++i) {
        double d = std::hypot(r - i - 0.5, r - j - 0.5);
        if (d > r) {
          Set(x + i, y + j, kKey);
          Set(x + w - 1 - i, y + j, kKey);
          Set(x + i, y + h - 1 - j, kKey);
          Set(x + w - 1 - i, y + h - 1 - j, kKey);
        }
      }
  }
  void Blit(const Image& src, int x, int y) {
    for (int j = 0; j < src.H(); ++j)
      for (int i = 0; i < src.W(); ++i) Set(x + i, y + j, src.Get(i, j));
  }
  bool Save(const std::string& path) const {
    int stride = (w_ * 3 + 3) & ~3;
    uint32_t size = 54 + static_cast<uint32_t>(stride * h_);
    std::vector<uint8_t> out(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
      for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w_));
    put32(22, static_cast<uint32_t>(h_));
    out[26] = 1;
    out[28] = 24;
    put32(34, static_cast<uint32_t>(stride * h_));
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        Rgb c = Get(x, h_ - 1 - y);
        size_t at = 54 + static_cast<size_t>(y * stride + x * 3);
        out[at] = static_cast<uint8_t>(c.b);
        out[at + 1] = static_cast<uint8_t>(c.g);
        out[at + 2] = static_cast<uint8_t>(c.r);
      }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// A 5x7 font for the captions drawn into the backgrounds.
struct Glyph5x7 {
  char c;
  const char* rows[7];
};
const Glyph5x7 kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
};

void Caption(Image& img, int x, int y, const std::string& text, Rgb color, int scale = 1) {
  for (char ch : text) {
    for (const auto& g : kFont) {
      if (g.c != ch) continue;
      for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 5; ++i)
          if (g.rows[j][i] == '#') img.Fill(x + i * scale, y + j * scale, scale, scale, color);
    }
    x += 6 * scale;
  }
}

// Seven segments: a top, b upper right, c lower right, d bottom, e lower
// left, f upper left, g middle.
const char* Segments(char c) {
  switch (c) {
    case '0':
      return "abcdef";
    case '1':
      return "bc";
    case '2':
      return "abdeg";
    case '3':
      return "abcdg";
    case '4':
      return "bcfg";
    case '5':
      return "acdfg";
    case '6':
      return "acdefg";
    case '7':
      return "abc";
    case '8':
      return "abcdefg";
    case '9':
      return "abcdfg";
    case '-':
      return "g";
    default:
      return "";
  }
}

// One LCD cell: unlit segments faintly visible, lit ones in `on`.
Image LcdCell(char c, int w, int h, Rgb on, Rgb off) {
  Image cell(w, h, kKey);
  int t = std::max(2, w / 7);
  int left = t, right = w - 2 * t, top = t / 2, mid = h / 2 - t / 2, bottom = h - t - t / 2;
  auto seg = [&](char s, Rgb col) {
    switch (s) {
      case 'a':
        cell.Fill(left + t, top, right - left - t, t, col);
        break;
      case 'b':
        cell.Fill(right, top + t, t, mid - top - t, col);
        break;
      case 'c':
        cell.Fill(right, mid + t, t, bottom - mid - t, col);
        break;
      case 'd':
        cell.Fill(left + t, bottom, right - left - t, t, col);
        break;
      case 'e':
        cell.Fill(left, mid + t, t, bottom - mid - t, col);
        break;
      case 'f':
        cell.Fill(left, top + t, t, mid - top - t, col);
        break;
      case 'g':
        cell.Fill(left + t, mid, right - left - t, t, col);
        break;
    }
  };
  if (c == '.' || c == ':' || c == ';') {
    Image dot(w, h, kKey);
    int d = t + 1;
    if (c == '.') dot.Fill(w / 2 - d / 2, bottom, d, d, on);
    Rgb colon = c == ':' ? on : off;
    if (c != '.') {
      dot.Fill(w / 2 - d / 2, h / 3 - d / 2, d, d, colon);
      dot.Fill(w / 2 - d / 2, 2 * h / 3 - d / 2, d, d, colon);
    }
    return dot;
  }
  if (c == ' ' || Segments(c)[0] || c == '8') {
    for (const char* s = "abcdefg"; *s; ++s) seg(*s, off);
    for (const char* s = Segments(c); *s; ++s) seg(*s, on);
  }
  return cell;
}

// The status glyphs: "0" is a tuned station (a ring), the groups "1".."4",
// "a".."d" and "A".."D" show where the tuner stands off the station in the
// colour of their group, "/", "-" and "." mean no station.
Image StatusCell(char c, int size, Rgb on, Rgb off) {
  Image cell(size, size, kKey);
  int m = size / 2;
  const std::string groups[3] = {"1234", "abcd", "ABCD"};
  Rgb colours[3] = {on, Mix(on, {255, 255, 255}, 0.5), {80, 200, 255}};
  if (c == '0') {
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i) {
        double d = std::hypot(i - m + 0.5, j - m + 0.5);
        if (d < m - 2 && d > m - 6) cell.Set(i, j, on);
        if (d < 3) cell.Set(i, j, on);
      }
    return cell;
  }
  for (int g = 0; g < 3; ++g) {
    size_t at = groups[g].find(c);
    if (at == std::string::npos) continue;
    // Four bars, the one of the reading lit.
    for (int k = 0; k < 4; ++k) {
      int x = 2 + k * (size - 4) / 4;
      int h = 4 + k * (size - 8) / 4;
      cell.Fill(x, size - 2 - h, (size - 4) / 4 - 1, h, k == static_cast<int>(at) ? colours[g] : off);
    }
    return cell;
  }
  if (c == '/' || c == '-' || c == '.') {
    for (int k = 0; k < 4; ++k) {
      int x = 2 + k * (size - 4) / 4;
      int h = 4 + k * (size - 8) / 4;
      cell.Fill(x, size - 2 - h, (size - 4) / 4 - 1, h, off);
    }
  }
  return cell;
}

Image Strip(const std::string& chars, int w, int h, Image (*make)(char, int, int, Rgb, Rgb), Rgb on,
            Rgb off) {
  Image strip(w * static_cast<int>(chars.size()), h, kKey);
  for (size_t i = 0; i < chars.size(); ++i)
    strip.Blit(make(chars[i], w, h, on, off), static_cast<int>(i) * w, 0);
  return strip;
}

Image StatusStrip(const std::string& chars, int size, Rgb on, Rgb off) {
  Image strip(size * static_cast<int>(chars.size()), size, kKey);
  for (size_t i = 0; i < chars.size(); ++i)
    strip.Blit(StatusCell(chars[i], size, on, off), static_cast<int>(i) * size, 0);
  return strip;
}

constexpr int kRecordId = kCmdRecord;

struct Palette {
  Rgb bodyTop, bodyBottom;  // the body's gradient
  Rgb light, dark;          // bevel edges
  Rgb lcdBack, lcdOn, lcdOff;
  Rgb face, faceLit;        // button faces, plain and lit
  Rgb text;                 // button captions and list headings
  Rgb caption;              // the captions drawn into the body
  Rgb track, thumb;         // sliders
};

struct Control {
  int id;
  int x, y, w, h;
  std::string extra;  // further "<id>.<prop>=value" lines, separated by '|'
};

struct Skin {
  std::string name, next;
  int width = 0, height = 0;
  Palette p{};
  // Glyph cells: the frequency's big digits, the clock's small ones and the
  // square status glyph.
  int bigCell = 0, bigHeight = 0, smallCell = 0, smallHeight = 0, statusSize = 0;
  std::vector<Control> controls;
  struct Box {
    int x, y, w, h;
  };
  // The REC button and its caption's colour while it records.
  Box rec{};
  Rgb recLit{};
  std::vector<Box> insets;  // LCD windows drawn sunken into the body
  struct Text {
    int x, y;
    std::string text;
    int scale;
  };
  std::vector<Text> captions;
  // The channel list window: its size, docked right of the panel with the
  // top edges aligned, and its rows.
  int listWidth = 0, listHeight = 0, rowHeight = 0, listFontSize = 0;
};

// The list window's frame edges: the top one holds the Add and Close buttons.
constexpr int kFrameLeft = 6, kFrameTop = 26, kFrameRight = 6, kFrameBottom = 6;

Image ButtonFaces(const Palette& p, int w, int h) {
  Image img(w * 3, h, kKey);
  Rgb tops[3] = {Mix(p.face, {255, 255, 255}, 0.25), Mix(p.face, {0, 0, 0}, 0.3),
                 Mix(p.faceLit, {255, 255, 255}, 0.2)};
  Rgb bottoms[3] = {Mix(p.face, {0, 0, 0}, 0.35), Mix(p.face, {0, 0, 0}, 0.1),
                    Mix(p.faceLit, {0, 0, 0}, 0.3)};
  for (int f = 0; f < 3; ++f) {
    img.VGradient(f * w, 0, w, h, tops[f], bottoms[f]);
    img.Bevel(f * w, 0, w, h, f == 1 ? p.dark : p.light, f == 1 ? p.light : p.dark);
    img.RoundCorners(f * w, 0, w, h, 4);
  }
  return img;
}

void WriteSkin(const std::string& root, const Skin& s) {
  std::string dir = root + "/" + s.name + "/";
  const Palette& p = s.p;
  Image body(s.width, s.height, p.bodyTop);
  body.VGradient(0, 0, s.width, s.height, p.bodyTop, p.bodyBottom);
  body.Bevel(0, 0, s.width, s.height, p.light, p.dark);
  for (const auto& b : s.insets) {
    body.Fill(b.x, b.y, b.w, b.h, p.lcdBack);
    body.Bevel(b.x - 1, b.y - 1, b.w + 2, b.h + 2, p.dark, p.light);
  }
  for (const auto& c : s.captions) Caption(body, c.x, c.y, c.text, p.caption, c.scale);
  body.Save(dir + "panel.bmp");
  ButtonFaces(p, 24, 20).Save(dir + "button.bmp");

  // A blank cell needs no glyph: characters not in the strip stay empty.
  const std::string lcdChars = "0123456789.:;-";
  Strip(lcdChars, s.bigCell, s.bigHeight, LcdCell, p.lcdOn, p.lcdOff).Save(dir + "lcd_big.bmp");
  Strip(lcdChars, s.smallCell, s.smallHeight, LcdCell, p.lcdOn, p.lcdOff).Save(dir + "lcd_small.bmp");
  StatusStrip("01234abcdABCD/-.", s.statusSize, p.lcdOn, p.lcdOff).Save(dir + "status.bmp");

  Image trackH(24, 8, kKey), trackV(8, 24, kKey);
  trackH.Fill(0, 2, 24, 4, p.track);
  trackH.Bevel(0, 2, 24, 4, p.dark, p.light);
  trackV.Fill(2, 0, 4, 24, p.track);
  trackV.Bevel(2, 0, 4, 24, p.dark, p.light);
  trackH.Save(dir + "track_h.bmp");
  trackV.Save(dir + "track_v.bmp");
  Image thumbH(10, 18, kKey), thumbV(20, 10, kKey);
  thumbH.VGradient(0, 0, 10, 18, Mix(p.thumb, {255, 255, 255}, 0.4), p.thumb);
  thumbH.Bevel(0, 0, 10, 18, p.light, p.dark);
  thumbV.VGradient(0, 0, 20, 10, Mix(p.thumb, {255, 255, 255}, 0.4), p.thumb);
  thumbV.Bevel(0, 0, 20, 10, p.light, p.dark);
  thumbV.Fill(3, 4, 14, 2, p.dark);
  thumbH.Save(dir + "thumb_h.bmp");
  thumbV.Save(dir + "thumb_v.bmp");

  // Nine slices: every middle row and column is uniform, so that the frame
  // stretches cleanly; the list stands sunken inside it like the LCD window.
  const int fw = 64, fh = 64;
  Image frame(fw, fh, p.bodyBottom);
  frame.VGradient(0, 0, fw, kFrameTop, p.bodyTop, Mix(p.bodyTop, p.bodyBottom, 0.6));
  frame.Fill(kFrameLeft, kFrameTop, fw - kFrameLeft - kFrameRight, fh - kFrameTop - kFrameBottom, p.lcdBack);
  frame.Bevel(0, 0, fw, fh, p.light, p.dark);
  frame.Bevel(kFrameLeft - 1, kFrameTop - 1, fw - kFrameLeft - kFrameRight + 2,
              fh - kFrameTop - kFrameBottom + 2, p.dark, p.light);
  frame.Save(dir + "frame.bmp");

  std::ofstream ini(dir + "skin.ini", std::ios::binary);
  auto line = [&](const std::string& text) { ini << text << "\r\n"; };
  auto rgb = [](Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  };
  line("; Drawn by skins/art/SkinArt.cpp; edit the tables there and run it again.");
  line("[Etheron]");
  line("nextSkin=" + s.next);
  line("background=panel.bmp");
  line("button.face=button.bmp");
  line("button.edge=5");
  line("button.color=" + rgb(p.text));
  line("button.litColor=" + rgb(p.lcdOn));
  line("button.fontSize=12");
  line("button.bold=1");
  line("label.color=" + rgb(p.lcdOn));
  line("label.fontSize=12");
  line("lcd.font=lcd_small.bmp");
  line("lcd.chars=" + lcdChars);
  line("slider.edge=3");
  for (const auto& c : s.controls) {
    line(std::to_string(c.id) + "=" + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
         std::to_string(c.w) + "," + std::to_string(c.h));
    size_t start = 0;
    while (start < c.extra.size()) {
      size_t bar = c.extra.find('|', start);
      if (bar == std::string::npos) bar = c.extra.size();
      line(std::to_string(c.id) + "." + c.extra.substr(start, bar - start));
      start = bar + 1;
    }
  }
  if (s.rec.w > 0) {
    line(std::to_string(kRecordId) + "=" + std::to_string(s.rec.x) + "," + std::to_string(s.rec.y) + "," +
         std::to_string(s.rec.w) + "," + std::to_string(s.rec.h));
    line(std::to_string(kRecordId) + ".text=REC");
    line(std::to_string(kRecordId) + ".litColor=" + rgb(s.recLit));
  }
  line("[Channels]");
  line("frame=frame.bmp");
  line("frame.edges=" + std::to_string(kFrameLeft) + "," + std::to_string(kFrameTop) + "," +
       std::to_string(kFrameRight) + "," + std::to_string(kFrameBottom));
  line("wh=" + std::to_string(s.listWidth) + "," + std::to_string(s.listHeight));
  line("dock=1");
  line("dockFlags=0x14");
  line("dockDx=0");
  line("dockDy=0");
  line("back=" + rgb(p.bodyBottom));
  line("button.face=button.bmp");
  line("button.edge=5");
  line("button.color=" + rgb(p.text));
  line("button.litColor=" + rgb(p.lcdOn));
  line("button.fontSize=12");
  line("button.bold=1");
  line("list.color=" + rgb(p.lcdOn));
  line("list.back=" + rgb(p.lcdBack));
  line("list.selColor=" + rgb(p.lcdBack));
  line("list.selBack=" + rgb(p.lcdOn));
  line("list.headColor=" + rgb(p.text));
  line("list.headBack=" + rgb(p.face));
  line("list.fontSize=" + std::to_string(s.listFontSize));
  line("list.rowHeight=" + std::to_string(s.rowHeight));
  line("1004=" + std::to_string(kFrameLeft) + "," + std::to_string(kFrameTop) + "," +
       std::to_string(s.listWidth - kFrameLeft - kFrameRight) + "," +
       std::to_string(s.listHeight - kFrameTop - kFrameBottom));
  line("1027=" + std::to_string(kFrameLeft) + ",4,22,18");
  line("1027.text=+");
  line("1017=" + std::to_string(s.listWidth - kFrameRight - 56) + ",4,56,18");
  line("1017.text=Close");
  std::printf("%s: %d x %d, %zu controls\n", s.name.c_str(), s.width, s.height, s.controls.size());
}

const char* kSliderH = "track=track_h.bmp|thumb=thumb_h.bmp";
const char* kSliderV = "track=track_v.bmp|thumb=thumb_v.bmp";

std::vector<Control> Presets(int x, int y, int w, int h, int gap) {
  std::vector<Control> row;
  for (int i = 0; i <= 10; ++i)
    row.push_back({1300 + i, x + i * (w + gap), y, w, h, "text=" + std::to_string(i)});
  return row;
}

std::string Big() {
  return "font=lcd_big.bmp|divide=10|point=2|cells=6";
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = argc > 1 ? argv[1] : "skins";

  Skin graphite;
  graphite.name = "Graphite";
  graphite.next = "Amber";
  graphite.width = 480;
  graphite.height = 192;
  Palette& gp = graphite.p;
  gp.bodyTop = {70, 74, 82};
  gp.bodyBottom = {34, 36, 42};
  gp.light = {120, 126, 138};
  gp.dark = {14, 15, 18};
  gp.lcdBack = {8, 20, 14};
  gp.lcdOn = {90, 255, 160};
  gp.lcdOff = {22, 48, 34};
  gp.face = {78, 84, 96};
  gp.faceLit = {40, 120, 80};
  gp.text = {230, 234, 240};
  gp.caption = {150, 160, 175};
  gp.track = {20, 22, 26};
  gp.thumb = {170, 178, 190};
  graphite.bigCell = 24;
  graphite.bigHeight = 40;
  graphite.smallCell = 12;
  graphite.smallHeight = 20;
  graphite.statusSize = 24;
  graphite.listWidth = 250;
  graphite.listHeight = 192;
  graphite.rowHeight = 17;
  graphite.listFontSize = 13;
  graphite.insets = {{12, 28, 272, 82}};
  graphite.captions = {{12, 9, "ETHERON", 1}, {172, 62, "MHZ", 1}, {301, 18, "VOL", 1},
                       {341, 18, "TRE", 1},   {381, 18, "BAS", 1}, {421, 18, "REV", 1}};
  graphite.controls = {
      {2000, 22, 34, 144, 40, Big()},
      {2002, 252, 34, 24, 24, "font=status.bmp|chars=01234abcdABCD/-."},
      {2001, 214, 64, 60, 20, "divide=10|point=2|cells=5|pad=zero|separator=:"},
      {1012, 22, 80, 256, 14, ""},
      {1011, 22, 94, 256, 14, "color=255,230,120"},
      {kLevelMeterId, 176, 38, 68, 14, "color=90,255,160|back=22,48,34"},
      {3000, 12, 114, 272, 18, std::string(kSliderH) + "|range=6500,10800"},
      {3001, 300, 30, 22, 96, kSliderV},
      {3002, 340, 30, 22, 96, std::string(kSliderV) + "|centred=1"},
      {3003, 380, 30, 22, 96, std::string(kSliderV) + "|centred=1"},
      {3004, 420, 30, 22, 96, kSliderV},
      {1201, 12, 138, 52, 20, "text=Scan -"},
      {1202, 68, 138, 52, 20, "text=Scan +"},
      {1203, 124, 138, 44, 20, "text=Prev"},
      {1204, 172, 138, 44, 20, "text=Next"},
      {1200, 220, 138, 56, 20, "text=Mono|toggle=1"},
      {1003, 300, 138, 44, 20, "text=EAX"},
      {1001, 348, 138, 76, 20, "text=Channels"},
      {1205, 428, 138, 40, 20, "text=?"},
      {1100, 404, 2, 20, 14, "text=_"},
      {1101, 428, 2, 20, 14, "text=S"},
      {1102, 452, 2, 20, 14, "text=x"},
  };
  for (auto& c : Presets(12, 164, 32, 20, 4)) graphite.controls.push_back(c);
  graphite.rec = {352, 2, 44, 14};
  graphite.recLit = {255, 60, 50};

  Skin amber;
  amber.name = "Amber";
  amber.next = "Graphite";
  amber.width = 360;
  amber.height = 272;
  Palette& ap = amber.p;
  ap.bodyTop = {92, 58, 30};
  ap.bodyBottom = {40, 24, 12};
  ap.light = {170, 120, 70};
  ap.dark = {20, 10, 4};
  ap.lcdBack = {26, 14, 2};
  ap.lcdOn = {255, 176, 40};
  ap.lcdOff = {60, 34, 8};
  ap.face = {120, 78, 40};
  ap.faceLit = {170, 100, 20};
  ap.text = {255, 236, 200};
  ap.caption = {230, 190, 130};
  ap.track = {24, 14, 6};
  ap.thumb = {230, 170, 90};
  amber.bigCell = 30;
  amber.bigHeight = 48;
  amber.smallCell = 14;
  amber.smallHeight = 22;
  amber.statusSize = 28;
  amber.listWidth = 230;
  amber.listHeight = 272;
  amber.rowHeight = 19;
  amber.listFontSize = 13;
  amber.insets = {{12, 28, 336, 104}};
  amber.captions = {{12, 9, "ETHERON", 1}, {206, 90, "MHZ", 2},  {12, 170, "VOL", 1},
                    {12, 190, "TRE", 1},   {186, 170, "BAS", 1}, {186, 190, "REV", 1}};
  amber.controls = {
      {2000, 22, 36, 180, 48, "font=lcd_big.bmp|divide=10|point=2|cells=6"},
      {2002, 312, 36, 28, 28, "font=status.bmp|chars=01234abcdABCD/-."},
      {2001, 268, 72, 70, 22, "divide=10|point=2|cells=5|pad=zero|separator=:"},
      {1012, 22, 98, 318, 15, "fontSize=13"},
      {1011, 22, 114, 318, 15, "color=255,255,180"},
      {kLevelMeterId, 212, 40, 92, 16, "color=255,176,40|back=60,34,8"},
      {3000, 12, 140, 336, 20, std::string(kSliderH) + "|range=6500,10800"},
      {3001, 36, 166, 136, 16, kSliderH},
      {3002, 36, 186, 136, 16, std::string(kSliderH) + "|centred=1"},
      {3003, 210, 166, 138, 16, std::string(kSliderH) + "|centred=1"},
      {3004, 210, 186, 138, 16, kSliderH},
      {1201, 12, 210, 56, 22, "text=<< Scan"},
      {1202, 72, 210, 56, 22, "text=Scan >>"},
      {1203, 132, 210, 40, 22, "text=<"},
      {1204, 176, 210, 40, 22, "text=>"},
      {1200, 220, 210, 60, 22, "text=Mono|toggle=1"},
      {1003, 284, 210, 64, 22, "text=EAX"},
      {1001, 236, 5, 80, 17, "text=Channels"},
      {1205, 212, 5, 20, 17, "text=?"},
      {1100, 320, 5, 12, 17, "text=_"},
      {1101, 188, 5, 20, 17, "text=S"},
      {1102, 336, 5, 12, 17, "text=x"},
  };
  for (auto& c : Presets(12, 240, 28, 22, 2)) amber.controls.push_back(c);
  amber.rec = {140, 5, 44, 17};
  amber.recLit = {255, 70, 40};

  WriteSkin(root, graphite);
  WriteSkin(root, amber);
  return 0;
}
