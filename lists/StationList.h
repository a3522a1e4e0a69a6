#pragma once
// Station lists of other receivers and of Etheron itself: which format a
// file holds, its stations, and the same lists written back, so that a list
// survives the round trip. Frequencies are held as Frequency (10 kHz units):
// the formats that count in hertz are rounded to the nearest 10 kHz.

#include <cstddef>
#include <string>
#include <vector>

#include "survey/Playlist.h"

enum class ListFormat {
  M3u,          // extended M3U with "fm://" entries, as Etheron exports
  Pls,          // PLS with "fm://" entries, as Etheron exports
  Gqrx,         // gqrx bookmarks: CSV, ';' separated, hertz
  SdrPlusPlus,  // SDR++ frequency manager: JSON, hertz
  SdrSharp,     // SDR# frequencies: XML, hertz
  Plain,        // one frequency in MHz and a name a line
};

// What a file may hold before it is refused unread: ten thousand stations
// are 1.3 MB in SDR++'s format and 2.8 MB in SDR#'s, and the readers take
// such a list in a few milliseconds.
constexpr size_t kMaxListBytes = 16 * 1024 * 1024;
// The message for a file beyond that.
std::string TooLargeProblem();
// The name a channel keeps, in bytes of the system code page; the list
// window and the panel show no more.
constexpr size_t kMaxNameBytes = 100;

struct StationListRead {
  bool isList = false;  // false: not a station list, or damaged as a whole
  ListFormat format = ListFormat::Plain;
  std::vector<PlaylistEntry> stations;  // file order; names cleaned and cut
  int damaged = 0;                      // entries skipped
  int replaced = 0;                     // characters the code page lacks, now '?'
  const char* unit = nullptr;           // a plain list counted in "kHz" or "Hz"
  std::string problem;                  // why it is no list, for the message
};

// The list a text holds. The content decides; the path's extension only
// chooses between readers when the content carries no mark of its format.
// Names come out in the system code page (common/CodePage.h).
StationListRead ReadStationList(const std::string& text, const std::string& path = {});

// A name as a channel holds it: control characters as spaces, the spaces
// around it gone, at most kMaxNameBytes and never half a character.
std::string StationName(const std::string& name);

// Whether a list's names are UTF-8 on disk: gqrx's, SDR++'s and SDR#'s
// formats define it, an ".m3u8" says it; Etheron's M3U and PLS, which the
// player's plug-in reads, and plain lists are in the system code page.
bool NamesInUtf8(ListFormat format, const std::string& path);

// The addresses of a playlist's text as a player plays them, unread: an
// M3U's lines that are not comments, a PLS's "File<n>" entries by n.
std::vector<std::string> PlaylistAddresses(const std::string& text);

// The path's extension only tells an ".m3u8" from an ".m3u".
std::string StationListText(const std::vector<PlaylistEntry>& stations, ListFormat format,
                            const std::string& path = {});

// One row of the export dialog's types.
struct ListType {
  ListFormat format;
  const char* title;      // "gqrx bookmarks (*.csv)"
  const char* extension;  // "csv"
};
const std::vector<ListType>& ListTypes();
// The format for a path by its extension (any letter case); M3U for an
// unknown one, as the playlist export chose.
ListFormat ListFormatOf(const std::string& path);
// The extension of the path's file name in lower case; "" when it has none.
std::string ListExtension(const std::string& path);
