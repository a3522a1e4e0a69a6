#pragma once
// The stored channels as a playlist for the media player: extended M3U
// ("#EXTM3U", then "#EXTINF:-1,Name" and "fm://FREQ Name" per channel) or
// PLS, in channel order (lists/StationList.h reads them). Texts stay in the
// system code page, as the program holds them.

#include <string>
#include <vector>

#include "radio/ChannelStore.h"
#include "radio/Frequency.h"

enum class PlaylistFormat { M3u, Pls };

struct PlaylistEntry {
  Frequency frequency = 0;
  std::string name;  // as stored; made safe when written
};

// The rows in channel order (equal numbers keep their file order); rows
// whose frequency is not a positive number are left out.
std::vector<PlaylistEntry> ChannelPlaylist(const std::vector<ChannelRow>& rows);

std::string PlaylistText(const std::vector<PlaylistEntry>& entries, PlaylistFormat format);

// PLS for a path ending ".pls" (any letter case), else M3U.
PlaylistFormat PlaylistFormatOf(const std::string& path);

// Writes the whole playlist beside the file and moves it over; false when
// that failed, and then no partial file is left and an old file stays.
bool WritePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries, PlaylistFormat format);
