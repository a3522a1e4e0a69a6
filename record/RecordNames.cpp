#include "record/RecordNames.h"

#include <cstdio>
#include <cstring>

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

std::string MegahertzText(Frequency f) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d.%02d", static_cast<int>(f / 100), static_cast<int>(f % 100));
  return buf;
}

std::string StationLabel(const Station& station) {
  std::string name = TrimSpaces(station.name);
  return name.empty() ? MegahertzText(station.frequency) : name + " " + MegahertzText(station.frequency);
}

std::string RecordingFileName(const LocalTime& start, const Station& station) {
  std::string name = TrimSpaces(station.name);
  if (name.size() > kMaxNameInFile) name = TrimSpaces(name.substr(0, kMaxNameInFile));
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c)) c = '_';
  }
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d ", start.year, start.month, start.day,
                start.hour, start.minute, start.second);
  return stamp + (name.empty() ? "" : name + " ") + MegahertzText(station.frequency) + ".wav";
}

std::string NumberedFileName(const std::string& fileName, int number) {
  size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) dot = fileName.size();
  return fileName.substr(0, dot) + " (" + std::to_string(number) + ")" + fileName.substr(dot);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  if (last == '\\' || last == '/') return folder + name;
  return folder + Separator(folder) + name;
}

std::string RecordingHintText(uint64_t dataBytes, uint32_t bytesPerSec, uint64_t fileBytes) {
  uint64_t seconds = bytesPerSec ? dataBytes / bytesPerSec : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "REC %u:%02u:%02u  %.1f MB", static_cast<unsigned>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
                static_cast<double>(fileBytes) / (1024.0 * 1024.0));
  return buf;
}
