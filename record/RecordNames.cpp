#include "record/RecordNames.h"

#include <cstdio>
#include <cstring>

#include "common/CodePage.h"
#include "common/Text.h"

namespace {

constexpr size_t kMaxNameInFile = 64;

char Separator(const std::string& path) {
  return path.find('\\') != std::string::npos || path.find('/') == std::string::npos ? '\\' : '/';
}

}  // namespace

Station StationOf(Frequency tuned, Frequency channelFrequency, const std::optional<std::string>& channelName) {
  Station s;
  s.frequency = tuned;
  if (channelName && channelFrequency == tuned) s.name = TrimSpaces(*channelName);
  return s;
}

std::string StationLabel(const Station& station) {
  std::string name = TrimSpaces(station.name);
  return name.empty() ? MhzText(station.frequency) : name + " " + MhzText(station.frequency);
}

std::string RecordingFileName(const LocalTime& start, const Station& station) {
  std::string name = TrimSpaces(station.name);
  name = TrimSpaces(CutCharacters(name, kMaxNameInFile));
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c)) c = '_';
  }
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d ", start.year, start.month, start.day,
                start.hour, start.minute, start.second);
  return stamp + (name.empty() ? "" : name + " ") + MhzText(station.frequency) + ".wav";
}

namespace {

std::string BeforeExtension(const std::string& fileName, const std::string& insert) {
  size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) dot = fileName.size();
  return fileName.substr(0, dot) + insert + fileName.substr(dot);
}

}  // namespace

std::string NumberedFileName(const std::string& fileName, int number) {
  return BeforeExtension(fileName, " (" + std::to_string(number) + ")");
}

std::string NextRecordingFileName(const std::string& firstPath, int number) {
  return BeforeExtension(firstPath, "_" + std::to_string(number));
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  if (last == '\\' || last == '/') return folder + name;
  return folder + Separator(folder) + name;
}

std::string LostSoundText(uint64_t lostBytes, uint32_t bytesPerSec) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", bytesPerSec ? static_cast<double>(lostBytes) / bytesPerSec : 0.0);
  return buf;
}

std::string RecordingHintText(uint64_t dataBytes, uint32_t bytesPerSec, uint64_t fileBytes, uint64_t lostBytes) {
  uint64_t seconds = bytesPerSec ? dataBytes / bytesPerSec : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "REC %u:%02u:%02u  %.1f MB", static_cast<unsigned>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
                static_cast<double>(fileBytes) / (1024.0 * 1024.0));
  if (lostBytes == 0) return buf;
  return buf + ("  " + LostSoundText(lostBytes, bytesPerSec) + " lost");
}
