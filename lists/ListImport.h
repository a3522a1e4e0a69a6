#pragma once
// Station lists into the channel store and the store out as a list. What the
// channel list's "Import channels…" and "Export playlist…" and the command
// line's /import call; the shell only picks the file and shows the message.
//
// The import keeps the survey's rule: a station within 50 kHz of a stored
// channel is already stored, stored channels are never changed, new ones
// take the lowest free numbers (1 to 99) and are written one by one as they
// are taken.

#include <string>
#include <vector>

#include "lists/StationList.h"
#include "radio/Frequency.h"
#include "survey/StationMerge.h"

struct ImportCounts {
  int imported = 0;
  int outsideRanges = 0;
  int alreadyStored = 0;
  int damaged = 0;       // entries of the file skipped
  int replaced = 0;      // characters of names the system code page lacks, written as '?'
  int noFreeNumber = 0;  // in the ranges and new, but channels 1 to 99 are taken
  bool writeFailed = false;
  int notImported = 0;  // after a failed write: that station and every later one
};

// The stations in file order. Stops at the first failed write.
ImportCounts ImportStations(const std::vector<PlaylistEntry>& stations,
                            const std::vector<FrequencyRange>& fmRanges, ChannelTarget& target);

// "14 imported, 3 outside 64.00-77.00 and 90.01-110.00 MHz, 2 already
// stored", then what else happened; after a failed write what was stored
// and what was not.
std::string ImportResultText(const ImportCounts& counts, const std::vector<FrequencyRange>& fmRanges);

struct ImportOutcome {
  bool read = false;  // the file was read as a station list
  ImportCounts counts;
  std::string message;  // for the box, the command line's standard error
};

// The whole import of a file: read (bounded), recognise, import. fmRanges
// are the tuner profile's (FmRanges in tuner/TunerCard.h).
ImportOutcome ImportChannelsFromFile(const std::string& path, const std::vector<FrequencyRange>& fmRanges,
                                     ChannelTarget& target);
ImportOutcome ImportChannelsFromFile(const std::string& path, const std::vector<FrequencyRange>& fmRanges);

// The stored channels in channel order, written beside the file and moved
// over it: false when that failed, and then an old file stays as it was.
bool ExportChannels(const std::string& path, ListFormat format);
