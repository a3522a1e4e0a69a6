#include "prop/Skin.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SkinValues, PointsRectsAndColoursReadBackAndRejectJunk) {
  struct {
    const char* text;
    SkinPoint out;
  } points[] = {{"10,20", {10, 20}}, {" -5 , 7 ", {-5, 7}}, {"123456,123456", {123456, 123456}},
                {"10", {1, 2}},      {"", {1, 2}},          {"a,b", {1, 2}},
                {"1,2,3", {1, 2}},   {"7,", {1, 2}}};
  for (const auto& c : points) EXPECT_EQ(ParsePoint(c.text, {1, 2}), c.out) << c.text;
  EXPECT_EQ(ParsePoint(FormatPoint({-300, 123456}), {}), (SkinPoint{-300, 123456}));

  struct {
    const char* text;
    SkinRect out;
  } rects[] = {{"1,2,30,40", {1, 2, 30, 40}}, {"1,2,30", {}}, {"1,2,-3,4", {}}, {"x,2,3,4", {}}, {"", {}}};
  for (const auto& c : rects) EXPECT_EQ(ParseRect(c.text), c.out) << c.text;
  EXPECT_TRUE(ParseRect("5,5,0,10").Empty());
  EXPECT_EQ(ParseRect(FormatRect({3, 4, 5, 6})), (SkinRect{3, 4, 5, 6}));

  EXPECT_EQ(ParseColor("255, 128,0", {}), (SkinColor{255, 128, 0}));
  EXPECT_EQ(ParseColor("300,-1,5", {}), (SkinColor{255, 0, 5}));
  EXPECT_EQ(ParseColor("red", {1, 2, 3}), (SkinColor{1, 2, 3}));
}

TEST(SkinValues, SkinNamesBecomeFolders) {
  EXPECT_EQ(SkinIniPath("C:\\Radio", "Amber"), "C:\\Radio\\skins\\Amber\\skin.ini");
  EXPECT_EQ(SkinIniPath("C:\\Radio\\", "Amber"), "C:\\Radio\\skins\\Amber\\skin.ini");
  EXPECT_EQ(SkinIniPath("C:\\Radio", "D:\\My skins\\Mine"), "D:\\My skins\\Mine\\skin.ini");
  EXPECT_EQ(SkinFolder("C:\\Radio\\skins\\Amber\\skin.ini"), "C:\\Radio\\skins\\Amber\\");
  EXPECT_EQ(SkinFolder("skin.ini"), "");
}

TEST(LcdText, FrequencyClockAndPlainNumbers) {
  LcdFormat freq{10, 2, 6, ' '};
  LcdFormat clock{10, 2, 5, '0'};
  struct {
    int value;
    LcdFormat format;
    char separator;
    const char* out;
  } cases[] = {
      {102900, freq, '.', "102.90"},
      {87500, freq, '.', " 87.50"},
      {9150, clock, ':', "09:15"},
      {9150, clock, ';', "09;15"},
      {0, clock, ':', "00:00"},
      {23590, clock, ':', "23:59"},
      {42, {}, '.', "42"},
      {-7, {1, 1, 4, ' '}, '.', "-0.7"},
      {5, {1, 0, 3, '0'}, '.', "005"},
      {123456, {1, 0, 3, ' '}, '.', "123456"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLcdValue(c.value, c.format, c.separator), c.out) << c.value;
}

TEST(SliderGeometry, ThumbAndPointerMapToTheRange) {
  SliderGeometry h{110, 10, false};
  SliderGeometry v{110, 10, true};
  struct {
    SliderGeometry g;
    int minimum, maximum, pos, offset;
  } cases[] = {
      {h, 0, 100, 0, 0},  {h, 0, 100, 100, 100},      {h, 0, 100, 50, 50}, {h, 0, 100, 500, 100},
      {h, 0, 100, -9, 0}, {v, 0, 100, 100, 0},        {v, 0, 100, 0, 100}, {h, -1, 1, 0, 50},
      {h, 5, 5, 5, 0},    {h, 6500, 10800, 8650, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbOffset(c.g, c.minimum, c.maximum, c.pos), c.offset) << c.pos;
    if (c.pos >= c.minimum && c.pos <= c.maximum && c.maximum > c.minimum) {
      EXPECT_EQ(PositionAt(c.g, c.minimum, c.maximum, c.offset + c.g.thumbLength / 2), c.pos) << c.pos;
    }
  }
  EXPECT_EQ(PositionAt(h, 0, 100, -50), 0);
  EXPECT_EQ(PositionAt(h, 0, 100, 5000), 100);
  EXPECT_EQ(PositionAt(h, 3, 3, 40), 3);
  EXPECT_EQ(PositionAt({10, 10, false}, 0, 9, 7), 0);  // no travel at all
  // Raw mixer ranges do not overflow.
  EXPECT_EQ(ThumbOffset(h, 0, 65535, 65535), 100);
  EXPECT_EQ(PositionAt(h, 0, 65535, 105), 65535);
}

TEST(WindowPlacement, AStoredPointOnNoMonitorCentresOnTheNearest) {
  // A laptop's screen (primary, taskbar at the bottom) and a monitor to its
  // right that is higher up.
  const std::vector<SkinMonitor> monitors = {
      {{0, 0, 1280, 1000}, {0, 0, 1280, 960}},
      {{1280, -200, 1920, 1200}, {1280, -200, 1920, 1200}},
  };
  const SkinPoint onLaptop{400, 380}, onRight{1280 + 720, -200 + 500};
  const struct {
    const char* name;
    SkinPoint stored, placed;
  } cases[] = {
      {"the unset mark: the primary's work area", {123456, 123456}, onLaptop},
      {"on the laptop", {0, 0}, {0, 0}},
      {"half off the left edge still shows", {-20, 30}, {-20, 30}},
      {"on the right monitor", {2000, -150}, {2000, -150}},
      {"one pixel of it on a monitor", {-479, -199}, {-479, -199}},
      {"just off the left edge: the laptop", {-480, 30}, onLaptop},
      {"far right, where a monitor was: the right one", {123456, 0}, onRight},
      {"far below: the laptop's is nearer", {300, 30000}, onLaptop},
      {"above the right monitor", {2500, -5000}, onRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWindow(c.stored, monitors, 480, 200), c.placed);
  }
  EXPECT_EQ(PlaceWindow({-9000, 0}, {}, 480, 200), (SkinPoint{-9000, 0})) << "no monitors known";
}

// A 150 % laptop (primary) with a 100 % screen to its right: Windows gives
// each its own DPI, and a window is made at the primary's.
const std::vector<SkinMonitor> kMixed = {
    {{0, 0, 2880, 1800}, {0, 0, 2880, 1740}, 144},
    {{2880, 0, 1920, 1080}, {2880, 0, 1920, 1040}, 96},
};
constexpr SkinPoint kPanel96{240, 100};

TEST(WindowPlacement, AWindowComesBackOnTheMonitorItWasOnAtThatMonitorsScale) {
  const struct {
    const char* name;
    SkinPoint corner;
    int scale;                          // where it stood
    std::vector<SkinMonitor> attached;  // at the next start
    int madeScale;
    WindowPlace placed;
  } cases[] = {
      {"on the 100 % screen, made on the laptop", {3200, 300}, 1, kMixed, 2, {{3200, 300}, 1}},
      {"on the laptop, made on the screen", {400, 200}, 2, kMixed, 1, {{400, 200}, 2}},
      {"the laptop now at 100 %: the same place in its own pixels",
       {400, 200},
       2,
       {{{0, 0, 2880, 1800}, {0, 0, 2880, 1740}, 96}},
       1,
       {{200, 100}, 1}},
      {"the screen unplugged: centred on the laptop at its scale",
       {3200, 300},
       1,
       {kMixed[0]},
       2,
       {{(2880 - 480) / 2, (1740 - 200) / 2}, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SkinMonitor& on = c.corner.x >= 2880 ? kMixed[1] : kMixed[0];
    WindowPlace placed = RestorePlace(StorePlace(c.corner, c.scale, on), c.attached, kPanel96, c.madeScale);
    EXPECT_EQ(placed.at, c.placed.at);
    EXPECT_EQ(placed.scale, c.placed.scale);
  }
  // A file written before: "xy" alone, read at the scale the window was made
  // with, drawn at the scale of the monitor it lands on.
  StoredPlace old;
  old.xy = {100, 50};
  WindowPlace placed = RestorePlace(old, kMixed, kPanel96, 2);
  EXPECT_EQ(placed.at, (SkinPoint{200, 100}));
  EXPECT_EQ(placed.scale, 2);
  old.xy = {3000, 100};
  placed = RestorePlace(old, kMixed, kPanel96, 1);
  EXPECT_EQ(placed.at, (SkinPoint{3000, 100}));
  EXPECT_EQ(placed.scale, 1);
  EXPECT_EQ(StorePlace({3200, 300}, 1, kMixed[1]).xy, (SkinPoint{3200, 300})) << "xy as before";
}

TEST(WindowPlacement, ADpiChangeCentresTheWholeFactorSizeOnTheSuggestedRectangleWithinItsMonitor) {
  const struct {
    const char* name;
    SkinRect now, suggested;
    SkinPoint size, placed;
  } cases[] = {
      {"dragged onto the laptop: kept off the screen it left",
       {2650, 300, 240, 100}, {2600, 300, 360, 150}, {480, 200}, {2400, 275}},
      {"dragged onto the screen", {2600, 300, 480, 200}, {2900, 300, 320, 133}, {240, 100}, {2940, 316}},
      {"144 to 192 dpi: the same factor, nothing moves", {500, 400, 480, 200}, {480, 380, 640, 267}, {480, 200},
       {500, 400}},
      {"larger than the work area: its corner", {100, 0, 240, 100}, {0, 0, 4000, 3000}, {4000, 3000}, {0, 0}},
      {"the centre on no monitor: centred only", {-900, 0, 240, 100}, {-900, 0, 360, 150}, {480, 200}, {-960, -25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceAfterDpiChange(c.now, c.suggested, c.size, kMixed), c.placed);
  }
}

TEST(SkinScale, WholeFactorsFromTheDpi) {
  struct {
    int dpi;
    int scale;
  } cases[] = {{0, 1}, {72, 1}, {96, 1}, {120, 1}, {143, 1}, {144, 2}, {168, 2},
               {192, 2}, {239, 2}, {240, 3}, {288, 3}, {384, 4}};
  for (const auto& c : cases) EXPECT_EQ(SkinScaleForDpi(c.dpi), c.scale) << c.dpi;
  EXPECT_EQ(ScaleRect({3, -4, 50, 20}, 2), (SkinRect{6, -8, 100, 40}));
  EXPECT_EQ(ScaleRect({3, 4, 50, 20}, 0), (SkinRect{3, 4, 50, 20})) << "no factor is 1";
  // The band view's ratio: 760 px at 96, 120, 144 and 192 DPI; 0 is 96.
  struct {
    int pixels, dpi, scaled;
  } ratios[] = {{760, 96, 760}, {760, 120, 950}, {11, 144, 17}, {760, 192, 1520}, {-3, 144, -5}, {16, 0, 16}};
  for (const auto& c : ratios) EXPECT_EQ(PixelsForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

TEST(SkinScale, PositionsAreStoredAt96Dpi) {
  struct {
    SkinPoint screen;
    int scale;
    SkinPoint stored;
  } cases[] = {{{200, 100}, 2, {100, 50}}, {{201, 99}, 2, {101, 50}}, {{-1921, -3}, 2, {-961, -2}},
               {{-1920, 0}, 3, {-640, 0}}, {{77, 5}, 1, {77, 5}},     {{123456, 123456}, 2, {123456, 123456}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.x);
    EXPECT_EQ(ScreenToStored(c.screen, c.scale), c.stored);
  }
  // Stored and read back at any factor, a position is where it was to
  // within the factor (a point at 96 DPI covers that many screen pixels).
  for (int scale : {1, 2, 3})
    for (SkinPoint p : {SkinPoint{0, 0}, SkinPoint{640, -300}, SkinPoint{-1281, 1023}}) {
      SkinPoint back = StoredToScreen(ScreenToStored(p, scale), scale);
      EXPECT_LE(std::abs(back.x - p.x), scale / 2) << scale;
      EXPECT_LE(std::abs(back.y - p.y), scale / 2) << scale;
    }
  EXPECT_EQ(StoredToScreen({kUnsetCoordinate, kUnsetCoordinate}, 2), (SkinPoint{kUnsetCoordinate, kUnsetCoordinate}))
      << "the unset mark still centres the window";
  EXPECT_EQ(StoredToScreen({-30, 40}, 3), (SkinPoint{-90, 120}));
}
