#include "survey/BandChart.h"

#include <gtest/gtest.h>

namespace {

const std::vector<FrequencyRange> kRanges = {{6400, 7700}, {9001, 11000}};

BandGeometry Geometry() {
  BandGeometry g;
  g.width = 1000;
  g.margin = 10;
  g.gap = 30;
  g.labelWidth = 40;
  g.channelLabelWidth = 52;
  return g;
}

}  // namespace

TEST(BandChartTest, EachRangeTakesItsShareOfTheAxisAndFrequenciesFallInside) {
  BandChart chart = LayOutBand(kRanges, {}, {}, Geometry());
  ASSERT_EQ(chart.segments.size(), 2u);
  // 950 pixels shared 1300 : 1999.
  EXPECT_EQ(chart.segments[0].left, 10);
  EXPECT_EQ(chart.segments[0].right, 10 + 374);
  EXPECT_EQ(chart.segments[1].left, 10 + 374 + 30);
  EXPECT_EQ(chart.segments[1].right, 10 + 374 + 30 + 575);
  struct {
    Frequency f;
    int x;
  } cases[] = {{6400, 10},   {7700, 384}, {7050, 197}, {9001, 414},
               {11000, 989}, {8000, -1},  {6399, -1},  {11001, -1}};
  for (const auto& c : cases) EXPECT_EQ(BandX(chart, c.f), c.x) << c.f;
}

TEST(BandChartTest, StationsAndChannelsWithTheirTextsAndRowsThatDoNotOverlap) {
  std::vector<FoundStation> stations = {
      {10290, true}, {9500, true}, {9515, false}, {9530, true}, {7700, false}};
  std::vector<ChannelRow> channels = {{"5", "10290", std::string("Europa+")},
                                      {"12", "8000", std::nullopt},  // in the gap: not shown
                                      {"x", "junk", std::nullopt},
                                      {"02", "9500", std::nullopt}};
  BandChart chart = LayOutBand(kRanges, stations, channels, Geometry());
  std::vector<std::string> texts;
  std::vector<int> rows;
  for (const BandMark& m : chart.marks) {
    texts.push_back(m.text);
    rows.push_back(m.row);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"77.00", "95.00", "95.15", "95.30", "102.90", "02 95.00",
                                             "05 102.90"}));
  // 150 kHz apart is about four pixels here: the close three take three rows.
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 2, 0, 0, 0}));
  EXPECT_TRUE(chart.marks[3].stereo);
  EXPECT_FALSE(chart.marks[2].stereo);
  EXPECT_TRUE(chart.marks[6].channel);
  EXPECT_EQ(chart.marks[6].number, 5);
  EXPECT_EQ(chart.marks[6].x, BandX(chart, 10290));
}

TEST(BandChartTest, AStationsTypeTakesTheRowAboveItsLabel) {
  // 95.00 and 95.15 overlap; 102.90 stands alone.
  std::vector<FoundStation> stations = {{9500, true}, {9515, false}, {9530, true}, {10290, true}};
  auto types = [](Frequency f) { return f == 9515 || f == 10290 ? std::string("Pop Music") : std::string(); };
  BandChart chart = LayOutBand(kRanges, stations, {{"01", "9515", std::nullopt}}, Geometry(), types);
  std::vector<std::string> texts;
  std::vector<int> rows;
  for (const BandMark& m : chart.marks) {
    texts.push_back(m.type);
    rows.push_back(m.row);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Pop Music", "", "Pop Music", ""}));  // the channel has none
  // 95.15 takes rows 1 and 2 above 95.00, so 95.30 goes up to row 3;
  // 102.90 fits in rows 0 and 1.
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 3, 0, 0}));
}
