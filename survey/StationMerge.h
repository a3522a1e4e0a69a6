#pragma once
// How the band survey's stations join the channel store: a station with no
// stored channel within 50 kHz becomes a new channel under the lowest free
// number, named after its frequency. A stored channel is never changed,
// renumbered or removed.

#include <string>
#include <vector>

#include "radio/ChannelStore.h"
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

// "FM 102.90" for 10290.
std::string FoundStationName(Frequency f);
// "64.00-77.00 and 90.01-110.00 MHz": the ranges a survey sweeps and an
// import keeps, as the results name them.
std::string FmRangesText(const std::vector<FrequencyRange>& ranges);

// Where new channels join: the stored channels and the write of one.
class ChannelTarget {
 public:
  virtual ~ChannelTarget() = default;
  virtual std::vector<ChannelRow> Channels() = 0;
  // False when the channel could not be written.
  virtual bool Store(int number, Frequency frequency, const std::string& name) = 0;
};

// The channel store in the settings file.
class SettingsChannels : public ChannelTarget {
 public:
  std::vector<ChannelRow> Channels() override;
  bool Store(int number, Frequency frequency, const std::string& name) override;
};

// How the stations of a survey or of a list came out, one count a status.
struct StoreTally {
  int stored = 0;
  int alreadyStored = 0;
  int noFreeNumber = 0;
  int writeFailed = 0;
  // Counts the result and hands it on.
  StoreResult Count(const StoreResult& result);
};

// Stores the station as a new channel under the lowest free number, unless
// a stored channel lies within 50 kHz; an empty name is the frequency's.
StoreResult StoreFoundStation(ChannelTarget& target, Frequency f, const std::string& name = {});
StoreResult StoreFoundStation(Frequency f, const std::string& name = {});
