#include "radio/ChannelStore.h"

#include <cctype>
#include <cstdio>

#include "common/Settings.h"
#include "common/Text.h"

namespace {

std::string ChannelKey(int n) {
  return "K" + std::to_string(n);
}

// The whole section, however long: the buffer grows until the list fits
// (a full buffer reads as cut short), so that no channel beyond a fixed
// buffer is hidden from the list, the panel or a new channel's number.
std::vector<std::string> WholeSection() {
  for (size_t size = 4096;; size *= 4) {
    std::vector<char> buf(size);
    size_t n = SettingsFile().GetSection(kChannelsSection, buf.data(), size);
    if (n + 2 < size) {
      std::vector<std::string> entries;
      for (size_t at = 0; at < n;) {
        entries.emplace_back(&buf[at]);
        at += entries.back().size() + 1;
      }
      return entries;
    }
  }
}

// The entry is parsed from a copy as long as itself, so a long name is
// neither cut nor written past a fixed working buffer.
std::optional<ChannelRow> ParseEntry(const std::string& entry) {
  if (entry.empty() || (entry[0] != 'K' && entry[0] != 'k')) return std::nullopt;
  size_t equals = entry.find('=');
  if (equals == std::string::npos) return std::nullopt;
  ChannelRow row;
  row.number = TrimSpaces(entry.substr(1, equals - 1));
  std::string value = entry.substr(equals + 1);
  size_t semicolon = value.find(';');
  if (semicolon == std::string::npos) {
    row.frequency = TrimSpaces(value);
  } else {
    row.frequency = TrimSpaces(value.substr(0, semicolon));
    row.name = TrimSpaces(value.substr(semicolon + 1));
  }
  return row;
}

}  // namespace

Frequency ReadChannelFrequency(int n, Frequency fallback) {
  return static_cast<Frequency>(SettingsFile().GetInt(kChannelsSection, ChannelKey(n).c_str(), fallback));
}

ChannelName FindChannelName(int n) {
  for (const std::string& entry : WholeSection()) {
    std::optional<ChannelRow> row = ParseEntry(entry);
    if (row && TextToNumber(row->number) == n) return {true, row->name};
  }
  return {};
}

namespace {
std::vector<ChannelRow> ParseEntries(const std::vector<std::string>& entries) {
  std::vector<ChannelRow> rows;
  for (const std::string& entry : entries) {
    if (std::optional<ChannelRow> row = ParseEntry(entry)) rows.push_back(std::move(*row));
  }
  return rows;
}
}  // namespace

std::vector<ChannelRow> ReadChannelList() {
  return ParseEntries(WholeSection());
}

bool WriteChannel(int n, Frequency frequency, const std::string& name) {
  std::string value = std::to_string(frequency) + " ; " + name;
  return SettingsFile().WriteString(kChannelsSection, ChannelKey(n).c_str(), value.c_str());
}

void DeleteChannel(int n) {
  const std::string prefix = ChannelKey(n) + "=";
  std::vector<std::string> entries = WholeSection();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (StartsWithNoCase(*it, prefix)) {
      entries.erase(it);
      break;
    }
  }
  SettingsFile().WriteSection(kChannelsSection, entries);
}
