#pragma once
// Tuning rules of the panel's commands that need no window.

#include <string>

#include "radio/PanelInterfaces.h"

// Up and Down arrows without the channel list: 150 kHz.
constexpr Frequency kArrowStep = 15;
// Where a channel without an entry is tuned, and the hint's reference then.
constexpr Frequency kDefaultChannelFrequency = 10290;

// The next grid point above (up) or below the frequency: a 50 kHz grid when
// stepIndex is not 0, else the 25 kHz grid with endings 0, 2, 5, 7 upwards
// and 8, 5, 2, 0 downwards.
Frequency GridStep(Frequency f, int stepIndex, bool up);

// The hint line's offset of a tuned frequency from the channel's stored one:
// "" when they match, else "%+.2f" MHz.
std::string OffsetHint(Frequency tuned, Frequency stored);

// The channel a previous/next step lands on: 0 past either end of the
// stored channels (a neighbour without an entry, or one at or below 0).
int ChannelStepTarget(int channel, bool next, ChannelLookup& channels);

// The channel a tune to f leaves current: the current one while f is its
// stored frequency, else the first channel stored on f, else the current
// one (f belongs to no channel: the hint shows its offset).
int ChannelOfTune(Frequency f, int current, ChannelLookup& channels);
