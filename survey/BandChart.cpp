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
// one before it ends short of its start.
void AssignRows(std::vector<BandMark>& marks, size_t from, int labelWidth) {
  std::vector<int> rowEnds;
  for (size_t i = from; i < marks.size(); ++i) {
    int left = marks[i].x - labelWidth / 2;
    size_t row = 0;
    while (row < rowEnds.size() && rowEnds[row] > left) ++row;
    if (row == rowEnds.size()) rowEnds.push_back(0);
    rowEnds[row] = left + labelWidth + 2;
    marks[i].row = static_cast<int>(row);
  }
}

}  // namespace

BandChart LayOutBand(const std::vector<FrequencyRange>& ranges, const std::vector<FoundStation>& stations,
                     const std::vector<ChannelRow>& channels, const BandGeometry& g) {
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
    if (at >= 0) chart.marks.push_back({false, s.frequency, s.stereo, 0, MhzText(s.frequency), at, 0});
  }
  AssignRows(chart.marks, 0, g.labelWidth);

  size_t firstChannel = chart.marks.size();
  for (const ChannelRow& row : channels) {
    Frequency f = TextToNumber(row.frequency);
    int at = f > 0 ? BandX(chart, f) : -1;
    if (at < 0) continue;
    int number = TextToNumber(row.number);
    std::string text = ZeroPad(std::to_string(number), 2) + " " + MhzText(f);
    chart.marks.push_back({true, f, false, number, text, at, 0});
  }
  std::sort(chart.marks.begin() + static_cast<long>(firstChannel), chart.marks.end(),
            [](const BandMark& a, const BandMark& b) { return a.frequency < b.frequency; });
  AssignRows(chart.marks, firstChannel, g.channelLabelWidth);
  return chart;
}
