#include "survey/BandChart.h"

#include <algorithm>
#include <cstdio>

#include "common/Text.h"

int BandX(const BandChart& chart, Frequency f) {
  for (const BandSegment& s : chart.segments) {
    if (f < s.range.low || f > s.range.high) continue;
    Frequency span = s.range.high - s.range.low;
    if (span == 0) return s.left;
    return s.left + static_cast<int>(static_cast<long long>(f - s.range.low) * (s.right - s.left) / span);
  }
  return -1;
}

namespace {

// Rows fill from the axis outwards; a label takes the first row where the
// one before it ends short of its start, a label with a type the first two
// such rows in a row.
void AssignRows(std::vector<BandMark>& marks, size_t from, int labelWidth) {
  std::vector<int> rowEnds;
  for (size_t i = from; i < marks.size(); ++i) {
    int left = marks[i].x - labelWidth / 2;
    size_t rows = marks[i].type.empty() ? 1 : 2;
    auto free = [&](size_t r) { return r >= rowEnds.size() || rowEnds[r] <= left; };
    size_t row = 0;
    while (!free(row) || (rows == 2 && !free(row + 1))) ++row;
    if (rowEnds.size() < row + rows) rowEnds.resize(row + rows, 0);
    for (size_t r = row; r < row + rows; ++r) rowEnds[r] = left + labelWidth + 2;
    marks[i].row = static_cast<int>(row);
  }
}

}  // namespace

BandChart LayOutBand(const std::vector<FrequencyRange>& ranges, const std::vector<FoundStation>& stations,
                     const std::vector<ChannelRow>& channels, const BandGeometry& g, const StationTypes& typeOf) {
  BandChart chart;
  long long span = 0;
  for (const FrequencyRange& r : ranges) span += std::max(1, r.high - r.low);
  int gaps = ranges.empty() ? 0 : static_cast<int>(ranges.size()) - 1;
  int usable = std::max(0, g.width - 2 * g.margin - gaps * g.gap);
  int x = g.margin;
  for (const FrequencyRange& r : ranges) {
    int w = span ? static_cast<int>(usable * std::max(1, r.high - r.low) / span) : 0;
    chart.segments.push_back({r, x, x + w});
    x += w + g.gap;
  }

  std::vector<FoundStation> sortedStations = stations;
  std::sort(sortedStations.begin(), sortedStations.end(),
            [](const FoundStation& a, const FoundStation& b) { return a.frequency < b.frequency; });
  for (const FoundStation& s : sortedStations) {
    int at = BandX(chart, s.frequency);
    if (at >= 0)
      chart.marks.push_back(
          {false, s.frequency, s.stereo, 0, MhzText(s.frequency), typeOf ? typeOf(s.frequency) : "", at, 0});
  }
  AssignRows(chart.marks, 0, g.labelWidth);

  size_t firstChannel = chart.marks.size();
  for (const ChannelRow& row : channels) {
    Frequency f = TextToNumber(row.frequency);
    int at = f > 0 ? BandX(chart, f) : -1;
    if (at < 0) continue;
    int number = TextToNumber(row.number);
    std::string text = ZeroPad(std::to_string(number), 2) + " " + MhzText(f);
    chart.marks.push_back({true, f, false, number, text, "", at, 0});
  }
  std::sort(chart.marks.begin() + static_cast<long>(firstChannel), chart.marks.end(),
            [](const BandMark& a, const BandMark& b) { return a.frequency < b.frequency; });
  AssignRows(chart.marks, firstChannel, g.channelLabelWidth);
  return chart;
}
