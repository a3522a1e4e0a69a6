#pragma once
// How the band survey's stations join the channel store: a station with no
// stored channel within 50 kHz becomes a new channel under the lowest free
// number, named after its frequency. A stored channel is never changed,
// renumbered or removed.

#include <string>

#include "radio/Frequency.h"

// A station that the band survey found.
struct FoundStation {
  Frequency frequency = 0;
  bool stereo = false;
  bool operator==(const FoundStation& o) const { return frequency == o.frequency && stereo == o.stereo; }
};

constexpr Frequency kSameStationDistance = 5;  // 50 kHz
// New channels take numbers 1 to 99, which the list shows in numeric order.
constexpr int kHighestNewChannel = 99;

// "102.90" for 10290.
std::string MhzText(Frequency f);
// "FM 102.90" for 10290.
std::string FoundStationName(Frequency f);

// Stores the station as a new channel; its number, or 0 when a stored
// channel lies within 50 kHz or no number up to 99 is free.
int StoreFoundStation(Frequency f);
