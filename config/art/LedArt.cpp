// Draws the three 8 x 8 LED icons of the bit-field buttons: 142 a lit green
// LED, 143 an unlit grey one, 145 a small yellow cross. Run from the
// repository:
//   etheron_led_art config/win/leds

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 8;
constexpr int kSamples = 4;  // per pixel and axis, for smooth edges

struct Rgba {
  double r, g, b, a;
};

// A picture from a shader giving the colour at a point (alpha 0 = outside).
using Shader = std::function<Rgba(double x, double y)>;

std::vector<Rgba> Render(const Shader& shade) {
  std::vector<Rgba> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgba sum{0, 0, 0, 0};
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          Rgba c = shade(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      double n = kSamples * kSamples;
      Rgba& out = px[static_cast<size_t>(y * kSize + x)];
      out.a = sum.a / n;
      if (sum.a > 0) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, out.a};
    }
  return px;
}

Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A round LED: a darker rim, the body lighter towards a highlight up left.
Shader Led(Rgba rim, Rgba body, Rgba centre) {
  return [=](double x, double y) -> Rgba {
    double d = std::hypot(x - 4.0, y - 4.0);
    if (d > 3.6) return {0, 0, 0, 0};
    if (d > 2.9) return rim;
    double h = std::hypot(x - 3.3, y - 3.3) / 2.9;
    return Mix(centre, body, std::min(1.0, h));
  };
}

Shader Cross(Rgba colour) {
  return [=](double x, double y) -> Rgba {
    bool onBar = std::fabs((x - 4.0) - (y - 4.0)) < 0.6 || std::fabs((x - 4.0) + (y - 4.0)) < 0.6;
    bool inside = x > 1.5 && x < 6.5 && y > 1.5 && y < 6.5;
    return onBar && inside ? colour : Rgba{0, 0, 0, 0};
  };
}

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 256-colour icon with a plain AND mask: palette icons draw the same on
// every display depth. A pixel at least half covered is drawn, in its
// colour; the rest is transparent.
std::string Icon(const std::vector<Rgba>& px) {
  constexpr uint32_t kHeader = 40, kPalette = 256 * 4, kXor = kSize * kSize, kAnd = kSize * 4;
  auto byte = [](double v) {
    return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
  };
  std::vector<uint32_t> palette{0};  // 0: black, under the transparent pixels
  std::vector<uint8_t> index(px.size(), 0);
  for (size_t i = 0; i < px.size(); ++i) {
    if (px[i].a < 0.5) continue;
    uint32_t rgb = (uint32_t{byte(px[i].r)} << 16) | (uint32_t{byte(px[i].g)} << 8) | byte(px[i].b);
    size_t k = 0;
    while (k < palette.size() && palette[k] != rgb) ++k;
    if (k == palette.size()) palette.push_back(rgb);
    index[i] = static_cast<uint8_t>(k);
  }
  std::string s;
  Put16(s, 0);  // ICONDIR
  Put16(s, 1);
  Put16(s, 1);
  s += static_cast<char>(kSize);  // ICONDIRENTRY
  s += static_cast<char>(kSize);
  s += '\0';  // 256 colours
  s += '\0';
  Put16(s, 1);
  Put16(s, 8);
  Put32(s, kHeader + kPalette + kXor + kAnd);
  Put32(s, 6 + 16);
  Put32(s, kHeader);  // BITMAPINFOHEADER: height counts image and mask
  Put32(s, kSize);
  Put32(s, kSize * 2);
  Put16(s, 1);
  Put16(s, 8);
  Put32(s, 0);
  Put32(s, kXor + kAnd);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
  for (size_t k = 0; k < 256; ++k) Put32(s, k < palette.size() ? palette[k] : 0);  // B, G, R, 0
  for (int y = kSize - 1; y >= 0; --y)  // bottom-up; 8 pixels make a whole row of 4-byte units
    for (int x = 0; x < kSize; ++x) s += static_cast<char>(index[static_cast<size_t>(y * kSize + x)]);
  for (int y = kSize - 1; y >= 0; --y) {  // AND mask: 1 = transparent
    unsigned bits = 0;
    for (int x = 0; x < kSize; ++x)
      if (px[static_cast<size_t>(y * kSize + x)].a < 0.5) bits |= 0x80u >> x;
    s += static_cast<char>(bits);
    s += std::string(3, '\0');
  }
  return s;
}

Rgba Rgb(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0, 1};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  struct {
    const char* file;
    Shader shader;
  } icons[] = {
      {"led-lit.ico", Led(Rgb(0, 96, 0), Rgb(0, 200, 0), Rgb(190, 255, 190))},
      {"led-unlit.ico", Led(Rgb(72, 72, 72), Rgb(128, 128, 128), Rgb(196, 196, 196))},
      {"led-unused.ico", Cross(Rgb(232, 200, 0))},
  };
  for (const auto& icon : icons) {
    std::ofstream out(dir + icon.file, std::ios::binary);
    out << Icon(Render(icon.shader));
    if (!out) {
      std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), icon.file);
      return 1;
    }
  }
  return 0;
}
