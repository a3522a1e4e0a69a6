#pragma once
// The band view's picture without a window: a frequency axis across the
// tuner's FM ranges (each range its share of the width by its span, a gap
// between two), the last survey's stations above it and the stored channels
// below it, each with a label placed in the first row where it does not
// cover its neighbour. A station whose programme type is known shows its
// name in the row above its label: it takes both rows.

#include <functional>
#include <string>
#include <vector>

#include "radio/ChannelStore.h"
#include "radio/Frequency.h"
#include "survey/StationMerge.h"

struct BandSegment {
  FrequencyRange range;
  int left = 0;  // pixels of range.low and range.high
  int right = 0;
};

struct BandMark {
  bool channel = false;  // a stored channel, else a surveyed station
  Frequency frequency = 0;
  bool stereo = false;
  int number = 0;    // a channel's number
  std::string text;  // "102.90" for a station, "05 102.90" for a channel
  std::string type;  // a station's programme type, "" unknown
  int x = 0;         // on the axis
  int row = 0;       // 0 next to the axis
};

struct BandChart {
  std::vector<BandSegment> segments;
  std::vector<BandMark> marks;  // stations, then channels, each by frequency
};

struct BandGeometry {
  int width = 0;
  int margin = 16;      // left and right of the axis
  int gap = 24;         // between two ranges
  int labelWidth = 48;  // a station's label, centred on its mark
  int channelLabelWidth = 60;
};

// Channels outside every range, and rows whose frequency is no number, are
// not on the axis and are left out. typeOf names a station's programme type
// ("" none).
using StationTypes = std::function<std::string(Frequency)>;
BandChart LayOutBand(const std::vector<FrequencyRange>& ranges, const std::vector<FoundStation>& stations,
                     const std::vector<ChannelRow>& channels, const BandGeometry& geometry,
                     const StationTypes& typeOf = nullptr);

// The pixel of f on the axis; -1 outside every range.
int BandX(const BandChart& chart, Frequency f);
