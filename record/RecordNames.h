#pragma once
// What a recording is called and what the panel says about it.

#include <cstdint>
#include <optional>
#include <string>

#include "common/Clock.h"
#include "radio/Frequency.h"

// What is on the air: the frequency, and the station's name when the
// frequency is a stored channel's (empty otherwise).
struct Station {
  Frequency frequency = 0;
  std::string name;
};

// The name counts only while the card stands on the channel's frequency.
Station StationOf(Frequency tuned, Frequency channelFrequency, const std::optional<std::string>& channelName);

// "Europa+ 102.90", or "102.90" without a name: the label of a cue.
std::string StationLabel(const Station& station);
// "2026-12-25 13-50-07 Europa+ 102.90.wav"; characters a Windows file name
// cannot hold become '_'. The name always begins with the date, so it is
// never a reserved device name such as CON.
std::string RecordingFileName(const LocalTime& start, const Station& station);
// The same name with " (2)" ... before the extension, for a name taken.
std::string NumberedFileName(const std::string& fileName, int number);
// A recording's next file when one WAV file cannot hold it:
// "... Europa+ 102.90_2.wav" for number 2.
std::string NextRecordingFileName(const std::string& firstPath, int number);
std::string JoinPath(const std::string& folder, const std::string& name);

// "1.4 s": sound the capture dropped.
std::string LostSoundText(uint64_t lostBytes, uint32_t bytesPerSec);
// "REC 1:02:03  10.6 MB": elapsed time of the sound written and the size of
// its files; "  1.4 s lost" after it when the capture dropped sound.
std::string RecordingHintText(uint64_t dataBytes, uint32_t bytesPerSec, uint64_t fileBytes, uint64_t lostBytes = 0);
