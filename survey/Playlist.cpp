#include "survey/Playlist.h"

#include <algorithm>

#include "common/FileSystem.h"
#include "common/Text.h"
#include "radio/StationAddress.h"
#include "survey/StationMerge.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// A title for the player: an empty name would leave it showing the address.
std::string Title(const PlaylistEntry& entry) {
  std::string name = OneLine(entry.name);
  return name.empty() ? FoundStationName(entry.frequency) : name;
}

}  // namespace

std::vector<PlaylistEntry> ChannelPlaylist(const std::vector<ChannelRow>& rows) {
  std::vector<std::pair<int, PlaylistEntry>> numbered;
  for (const ChannelRow& row : rows) {
    Frequency f = TextToNumber(row.frequency);
    if (f <= 0) continue;
    numbered.push_back({TextToNumber(row.number), {f, row.name.value_or("")}});
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PlaylistEntry> entries;
  for (auto& [number, entry] : numbered) entries.push_back(std::move(entry));
  return entries;
}

std::string PlaylistText(const std::vector<PlaylistEntry>& entries, PlaylistFormat format) {
  std::string text;
  if (format == PlaylistFormat::M3u) {
    text = std::string("#EXTM3U") + kLineEnd;
    for (const PlaylistEntry& e : entries)
      text += "#EXTINF:-1," + Title(e) + kLineEnd + StationAddress(e.frequency, e.name) + kLineEnd;
    return text;
  }
  text = std::string("[playlist]") + kLineEnd;
  int n = 0;
  for (const PlaylistEntry& e : entries) {
    std::string i = std::to_string(++n);
    text += "File" + i + "=" + StationAddress(e.frequency, e.name) + kLineEnd;
    text += "Title" + i + "=" + Title(e) + kLineEnd;
    text += "Length" + i + "=-1" + kLineEnd;
  }
  text += "NumberOfEntries=" + std::to_string(n) + kLineEnd;
  text += std::string("Version=2") + kLineEnd;
  return text;
}

PlaylistFormat PlaylistFormatOf(const std::string& path) {
  return EndsWithNoCase(path, ".pls") ? PlaylistFormat::Pls : PlaylistFormat::M3u;
}

bool WritePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries,
                   PlaylistFormat format) {
  return ReplaceFileContent(path, PlaylistText(entries, format));
}
