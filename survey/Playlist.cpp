#include "survey/Playlist.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "common/FileSystem.h"
#include "common/Text.h"
#include "survey/StationMerge.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A title for the player: an empty name would leave it showing the address.
std::string Title(const PlaylistEntry& entry) {
  std::string name = PlaylistSafeName(entry.name);
  return name.empty() ? FoundStationName(entry.frequency) : name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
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

std::string PlaylistSafeName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return TrimSpaces(safe);
}

std::string StationAddress(const PlaylistEntry& entry) {
  std::string address = "fm://" + std::to_string(entry.frequency);
  std::string name = PlaylistSafeName(entry.name);
  return name.empty() ? address : address + " " + name;
}

std::string PlaylistText(const std::vector<PlaylistEntry>& entries, PlaylistFormat format) {
  std::string text;
  if (format == PlaylistFormat::M3u) {
    text = std::string("#EXTM3U") + kLineEnd;
    for (const PlaylistEntry& e : entries)
      text += "#EXTINF:-1," + Title(e) + kLineEnd + StationAddress(e) + kLineEnd;
    return text;
  }
  text = std::string("[playlist]") + kLineEnd;
  int n = 0;
  for (const PlaylistEntry& e : entries) {
    std::string i = std::to_string(++n);
    text += "File" + i + "=" + StationAddress(e) + kLineEnd;
    text += "Title" + i + "=" + Title(e) + kLineEnd;
    text += "Length" + i + "=-1" + kLineEnd;
  }
  text += "NumberOfEntries=" + std::to_string(n) + kLineEnd;
  text += std::string("Version=2") + kLineEnd;
  return text;
}

PlaylistFormat PlaylistFormatOf(const std::string& path) {
  std::string lower = Lower(path);
  bool pls = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".pls") == 0;
  return pls ? PlaylistFormat::Pls : PlaylistFormat::M3u;
}

bool WritePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries,
                   PlaylistFormat format) {
  return ReplaceFileContent(path, PlaylistText(entries, format));
}

std::vector<std::string> PlaylistAddresses(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  auto first =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !TrimSpaces(l).empty(); });
  bool pls = first != lines.end() && Lower(TrimSpaces(*first)) == "[playlist]";
  std::vector<std::string> addresses;
  if (!pls) {
    for (const std::string& line : lines) {
      std::string trimmed = TrimSpaces(line);
      if (!trimmed.empty() && trimmed[0] != '#') addresses.push_back(trimmed);
    }
    return addresses;
  }
  std::map<int, std::string> files;
  for (const std::string& line : lines) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Lower(TrimSpaces(line.substr(0, equals)));
    if (key.size() > 4 && key.compare(0, 4, "file") == 0)
      files[TextToNumber(key.substr(4))] = TrimSpaces(line.substr(equals + 1));
  }
  for (auto& [n, address] : files) addresses.push_back(address);
  return addresses;
}
