#include "lists/StationList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "common/CodePage.h"
#include "common/Text.h"
#include "common/Utf8.h"
#include "lists/JsonReader.h"
#include "lists/XmlReader.h"
#include "radio/StationAddress.h"
#include "survey/StationMerge.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Spaces and tabs: the list formats are written by hand too.
std::string TrimBlank(const std::string& text) {
  return TrimChars(text, " \t");
}

// Lines end at CR LF, LF or a CR alone: old Mac editors and some players
// write CR only, and a CR doubled before the LF is a blank line of its own.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// A plain decimal number ("102.9", "102900000", with ',' for '.' where
// allowed): no sign, exponent, hex or infinity from the C library's parser.
bool ParseDecimal(const std::string& token, bool commaPoint, double& value) {
  std::string digits;
  bool point = false, any = false;
  for (char c : token) {
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
    } else if ((c == '.' || (commaPoint && c == ',')) && !point) {
      digits += '.';
      point = true;
    } else {
      return false;
    }
  }
  if (!any || digits.size() > 24) return false;
  value = std::strtod(digits.c_str(), nullptr);
  return true;
}

// Nearest 10 kHz; false for nothing a tuner could take (0, beyond 100 GHz).
bool ToFrequency(double tenKHzUnits, Frequency& f) {
  if (!std::isfinite(tenKHzUnits) || tenKHzUnits < 0.5 || tenKHzUnits > kMaxFrequency) return false;
  f = static_cast<Frequency>(std::llround(tenKHzUnits));
  return true;
}

// XML puts an element's text on lines of its own at will.
bool HertzText(const std::string& text, Frequency& f) {
  double hz = 0;
  return ParseDecimal(TrimChars(text, " \t\r\n"), false, hz) && ToFrequency(hz / 10000.0, f);
}

class Reader {
 public:
  explicit Reader(StationListRead& out) : out_(out) {}
  void NamesInUtf8(bool utf8) { utf8_ = utf8; }
  // A name in a UTF-8 list that is not UTF-8 (a list an older Etheron
  // wrote in the code page) is taken as it stands.
  void Add(Frequency f, const std::string& name) {
    bool convert = utf8_ && IsUtf8(name);
    out_.stations.push_back(
        {f, StationName(convert ? CurrentCodePage().FromUtf8(name, out_.replaced) : name)});
  }
  void Damaged() { ++out_.damaged; }
  void Refuse(const std::string& problem) {
    out_.isList = false;
    out_.stations.clear();
    out_.damaged = 0;
    out_.replaced = 0;
    out_.problem = problem;
  }

 private:
  StationListRead& out_;
  bool utf8_ = false;
};

// A playlist's entry: its address and the title the playlist gives it.
struct PlaylistItem {
  std::string address;
  std::string title;
};

// The lines that are no comments, each with the "#EXTINF" title before it.
std::vector<PlaylistItem> M3uItems(const std::string& text) {
  std::vector<PlaylistItem> items;
  std::string title;
  for (const std::string& raw : Lines(text)) {
    std::string line = TrimBlank(raw);
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (StartsWithNoCase(line, "#extinf:")) {
        size_t comma = line.find(',');
        title = comma == std::string::npos ? std::string() : line.substr(comma + 1);
      }
      continue;
    }
    items.push_back({line, title});
    title.clear();
  }
  return items;
}

// The "File<n>" entries by n, with their "Title<n>".
std::vector<PlaylistItem> PlsItems(const std::string& text) {
  std::map<int, std::string> files, titles;
  for (const std::string& raw : Lines(text)) {
    std::string line = TrimBlank(raw);
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = TrimBlank(line.substr(0, equals));
    std::string value = TrimBlank(line.substr(equals + 1));
    if (StartsWithNoCase(key, "file") && key.size() > 4) files[TextToNumber(key.substr(4))] = value;
    if (StartsWithNoCase(key, "title") && key.size() > 5) titles[TextToNumber(key.substr(5))] = value;
  }
  std::vector<PlaylistItem> items;
  for (const auto& [n, address] : files) items.push_back({address, titles[n]});
  return items;
}

// The address's own label names the station; else the playlist's title. A
// frequency of 0 is nothing a tuner could take, as in the other formats.
void ReadPlaylist(const std::vector<PlaylistItem>& items, Reader& r) {
  for (const PlaylistItem& item : items) {
    Frequency f = 0;
    std::string label;
    if (ReadStationAddress(item.address, f, label) && f > 0)
      r.Add(f, TrimBlank(label).empty() ? item.title : label);
    else
      r.Damaged();
  }
}

bool IsPlsStart(const std::string& line) {
  return StartsWithNoCase(line, "[playlist]");
}

std::string FirstLine(const std::vector<std::string>& lines) {
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !TrimBlank(l).empty(); });
  return first == lines.end() ? std::string() : TrimBlank(*first);
}

bool IsGqrxHeader(const std::string& line) {
  return line[0] == '#' && StartsWithNoCase(TrimBlank(line.substr(1)), "frequency");
}

// gqrx begins with its tag table's header, or (before tags) the bookmarks'.
bool IsGqrxStart(const std::string& line) {
  return line[0] == '#' && line.find(';') != std::string::npos &&
         (IsGqrxHeader(line) || StartsWithNoCase(TrimBlank(line.substr(1)), "tag name"));
}

// Tags come first ("name ; colour" lines), then the header
// "# Frequency ; Name ; Modulation ; Bandwidth ; Tags" and the bookmarks.
void ReadGqrx(const std::string& text, Reader& r) {
  std::vector<std::string> lines = Lines(text);
  auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    std::string t = TrimBlank(l);
    return !t.empty() && IsGqrxHeader(t);
  });
  // A file without the header is read as bookmarks throughout.
  auto from = header == lines.end() ? lines.begin() : header + 1;
  for (auto it = from; it != lines.end(); ++it) {
    std::string line = TrimBlank(*it);
    if (line.empty() || line[0] == '#') continue;
    size_t semicolon = line.find(';');
    Frequency f = 0;
    if (semicolon == std::string::npos || !HertzText(line.substr(0, semicolon), f)) {
      r.Damaged();
      continue;
    }
    std::string rest = line.substr(semicolon + 1);
    r.Add(f, rest.substr(0, rest.find(';')));
  }
}

void ReadSdrPlusPlusBookmarks(const JsonValue& bookmarks, Reader& r) {
  for (const auto& [name, bookmark] : bookmarks.members) {
    const JsonValue* frequency = bookmark.Member("frequency");
    Frequency f = 0;
    if (frequency && frequency->kind == JsonValue::Kind::Number && ToFrequency(frequency->number / 10000.0, f))
      r.Add(f, name);
    else
      r.Damaged();
  }
}

// SDR++'s older configuration keeps a list's bookmarks as the list's own
// members ({"lists": {"General": {"<name>": {...}}}}); what is no object
// there is a setting of the list, not a bookmark.
void ReadSdrPlusPlusOlderList(const JsonValue& list, Reader& r) {
  JsonValue bookmarks;
  bookmarks.kind = JsonValue::Kind::Object;
  for (const auto& member : list.members)
    if (member.second.kind == JsonValue::Kind::Object) bookmarks.members.push_back(member);
  ReadSdrPlusPlusBookmarks(bookmarks, r);
}

// An exported list ({"bookmarks": {...}}), the whole module configuration
// ({"lists": {"General": {"bookmarks": {...}}, ...}}) or its older layout.
void ReadSdrPlusPlus(const std::string& text, Reader& r) {
  JsonValue root;
  size_t at = 0;
  if (!ParseJson(text, root, &at)) {
    r.Refuse("The file is damaged: its JSON breaks off at byte " + std::to_string(at) + ".");
    return;
  }
  const JsonValue* bookmarks = root.Member("bookmarks");
  const JsonValue* lists = root.Member("lists");
  bool found = false;
  if (bookmarks && bookmarks->kind == JsonValue::Kind::Object) {
    ReadSdrPlusPlusBookmarks(*bookmarks, r);
    found = true;
  }
  if (lists && lists->kind == JsonValue::Kind::Object) {
    for (const auto& [listName, list] : lists->members) {
      const JsonValue* inner = list.Member("bookmarks");
      if (inner && inner->kind == JsonValue::Kind::Object) {
        ReadSdrPlusPlusBookmarks(*inner, r);
        found = true;
      } else if (list.kind == JsonValue::Kind::Object) {
        ReadSdrPlusPlusOlderList(list, r);
        found = true;
      }
    }
  }
  if (!found) r.Refuse("The file is JSON but holds no SDR++ frequency manager bookmarks.");
}

void ReadSdrSharp(const std::string& text, Reader& r) {
  XmlElement root;
  size_t at = 0;
  if (!ParseXml(text, root, &at)) {
    r.Refuse("The file is damaged: its XML breaks off at byte " + std::to_string(at) + ".");
    return;
  }
  if (root.LocalName() != "ArrayOfMemoryEntry") {
    r.Refuse("The file is XML but holds no SDR# frequencies.");
    return;
  }
  for (const XmlElement& entry : root.children) {
    if (entry.LocalName() != "MemoryEntry") continue;
    const XmlElement* frequency = entry.Child("Frequency");
    const XmlElement* name = entry.Child("Name");
    Frequency f = 0;
    if (frequency && HertzText(frequency->text, f))
      r.Add(f, name ? name->text : std::string());
    else
      r.Damaged();
  }
}

bool IsPlainComment(const std::string& line) {
  return line[0] == '#' || line[0] == ';';
}

// What a plain list may count in. A list of presets in kHz or Hz
// ("89700", "89700000") would otherwise be read as GHz.
struct PlainUnit {
  const char* name;
  double tenKHzUnits;  // one of the unit in 10 kHz units
};
constexpr PlainUnit kPlainUnits[] = {{"MHz", 100.0}, {"kHz", 0.1}, {"Hz", 0.0001}};
// Broadcast FM anywhere in the world, OIRT to CCIR: the window a number must
// fall into to tell its unit.
constexpr double kBroadcastLowest = 6400, kBroadcastHighest = 11000;

// "102.9 Europa+", "102,90;Europa+", "87.5": the number, then a name after
// blanks or one separator.
bool ReadPlainLine(const std::string& line, double& value, std::string& name) {
  size_t end = line.find_first_of(" \t;");
  if (!ParseDecimal(line.substr(0, end), true, value)) return false;
  name = end == std::string::npos ? std::string() : TrimBlank(line.substr(end));
  if (!name.empty() && name[0] == ';') name = TrimBlank(name.substr(1));
  return true;
}

std::vector<std::string> PlainEntries(const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  for (const std::string& raw : lines) {
    std::string line = TrimBlank(raw);
    if (!line.empty() && !IsPlainComment(line)) entries.push_back(line);
  }
  return entries;
}

// MHz while any number is a broadcast frequency in MHz; else the unit in
// which most of them are one. One unit for the whole list, so that a list
// written back in MHz reads the same.
const PlainUnit& PlainUnitOf(const std::vector<std::string>& entries) {
  int fits[std::size(kPlainUnits)] = {};
  for (const std::string& entry : entries) {
    double value = 0;
    std::string name;
    if (!ReadPlainLine(entry, value, name)) continue;
    for (size_t u = 0; u < std::size(kPlainUnits); ++u) {
      double f = value * kPlainUnits[u].tenKHzUnits;
      if (f >= kBroadcastLowest && f <= kBroadcastHighest) ++fits[u];
    }
  }
  if (fits[0] > 0 || (fits[1] == 0 && fits[2] == 0)) return kPlainUnits[0];
  return fits[2] > fits[1] ? kPlainUnits[2] : kPlainUnits[1];
}

void ReadPlain(const std::string& text, Reader& r, StationListRead& out) {
  std::vector<std::string> entries = PlainEntries(Lines(text));
  const PlainUnit& unit = PlainUnitOf(entries);
  if (&unit != &kPlainUnits[0]) out.unit = unit.name;
  for (const std::string& entry : entries) {
    double value = 0;
    Frequency f = 0;
    std::string name;
    if (ReadPlainLine(entry, value, name) && ToFrequency(value * unit.tenKHzUnits, f))
      r.Add(f, name);
    else
      r.Damaged();
  }
}

const char* kNotAList =
    "The file is not a station list: Etheron reads its own M3U and PLS playlists, gqrx bookmarks, SDR++ "
    "frequency manager and SDR# frequencies files, and lists of one frequency in MHz and a name a line.";

// The format by what the text begins with; the extension only for the
// M3U and CSV that may carry no header.
bool DetectFormat(const std::vector<std::string>& lines, const std::string& path, ListFormat& format) {
  std::string line = FirstLine(lines);
  if (line.empty()) return false;
  if (StartsWithNoCase(line, "#extm3u")) format = ListFormat::M3u;
  else if (IsPlsStart(line)) format = ListFormat::Pls;
  else if (line[0] == '{') format = ListFormat::SdrPlusPlus;
  else if (line[0] == '<') format = ListFormat::SdrSharp;
  else if (IsGqrxStart(line)) format = ListFormat::Gqrx;
  else if (HasAddressPrefix(line)) format = ListFormat::M3u;
  else {
    std::string ext = ListExtension(path);
    if (ext == "m3u" || ext == "m3u8") {
      format = ListFormat::M3u;
      return true;
    }
    if (ext == "csv") {
      format = ListFormat::Gqrx;
      return true;
    }
    // A plain list: its first entry must be a frequency, or any text would
    // pass as a list of damaged lines.
    std::vector<std::string> entries = PlainEntries(lines);
    double value = 0;
    Frequency f = 0;
    std::string name;
    if (entries.empty() || !ReadPlainLine(entries[0], value, name) ||
        !ToFrequency(value * PlainUnitOf(entries).tenKHzUnits, f))
      return false;
    format = ListFormat::Plain;
  }
  return true;
}

}  // namespace

std::string TooLargeProblem() {
  return "The file is larger than a station list can be (" + std::to_string(kMaxListBytes / (1024 * 1024)) +
         " MB).";
}

std::string StationName(const std::string& name) {
  return TrimSpaces(CutCharacters(OneLine(name), kMaxNameBytes));
}

bool NamesInUtf8(ListFormat format, const std::string& path) {
  switch (format) {
    case ListFormat::Gqrx:
    case ListFormat::SdrPlusPlus:
    case ListFormat::SdrSharp:
      return true;
    case ListFormat::M3u:
      return ListExtension(path) == "m3u8";
    case ListFormat::Pls:
    case ListFormat::Plain:
      return false;
  }
  return false;
}

std::vector<std::string> PlaylistAddresses(const std::string& text) {
  std::vector<PlaylistItem> items = IsPlsStart(FirstLine(Lines(text))) ? PlsItems(text) : M3uItems(text);
  std::vector<std::string> addresses;
  for (const PlaylistItem& item : items) addresses.push_back(item.address);
  return addresses;
}

std::string ListExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return LowerAscii(path.substr(dot + 1));
}

StationListRead ReadStationList(const std::string& input, const std::string& path) {
  StationListRead out;
  Reader r(out);
  if (input.size() > kMaxListBytes) {
    r.Refuse(TooLargeProblem());
    return out;
  }
  if (input.compare(0, 2, "\xFF\xFE") == 0 || input.compare(0, 2, "\xFE\xFF") == 0) {
    r.Refuse("The file is in UTF-16; save it as UTF-8 or ANSI text and import it again.");
    return out;
  }
  bool byteOrderMark = input.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::string text = byteOrderMark ? input.substr(3) : input;
  if (text.find('\0') != std::string::npos) {
    r.Refuse(kNotAList);
    return out;
  }
  if (!DetectFormat(Lines(text), path, out.format)) {
    r.Refuse(kNotAList);
    return out;
  }
  out.isList = true;
  // A byte order mark says UTF-8 of any list, a playlist or a plain list too.
  r.NamesInUtf8(byteOrderMark || NamesInUtf8(out.format, path));
  switch (out.format) {
    case ListFormat::M3u: ReadPlaylist(M3uItems(text), r); break;
    case ListFormat::Pls: ReadPlaylist(PlsItems(text), r); break;
    case ListFormat::Gqrx: ReadGqrx(text, r); break;
    case ListFormat::SdrPlusPlus: ReadSdrPlusPlus(text, r); break;
    case ListFormat::SdrSharp: ReadSdrSharp(text, r); break;
    case ListFormat::Plain: ReadPlain(text, r, out); break;
  }
  return out;
}

namespace {

// Every format but the playlists needs a name; an empty one is written as
// the survey names a station, as the playlists title it.
std::string NameOrFrequency(const PlaylistEntry& s) {
  std::string name = StationName(s.name);
  return name.empty() ? FoundStationName(s.frequency) : name;
}

// The formats of other receivers take names in UTF-8.
std::string WrittenName(const PlaylistEntry& s) {
  return CurrentCodePage().ToUtf8(NameOrFrequency(s));
}

std::string Hertz(Frequency f) {
  return std::to_string(static_cast<long long>(f) * 10000);
}

std::string GqrxText(const std::vector<PlaylistEntry>& stations) {
  std::string text = std::string("# Tag name          ;  color") + kLineEnd + "Untagged            ; #c0c0c0" +
                     kLineEnd + kLineEnd +
                     "# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags" + kLineEnd;
  for (const PlaylistEntry& s : stations) {
    std::string name = WrittenName(s);
    // The separator cannot stand in a field.
    std::replace(name.begin(), name.end(), ';', ',');
    char line[64];
    std::snprintf(line, sizeof line, "%15s", Hertz(s.frequency).c_str());
    text += std::string(line) + " ; " + name + " ; WFM (stereo) ; 160000 ; Untagged" + kLineEnd;
  }
  return text;
}

// Bookmarks are keyed by name, so equal names are told apart.
std::string SdrPlusPlusText(const std::vector<PlaylistEntry>& stations) {
  std::set<std::string> used;
  std::string text = "{\n    \"bookmarks\": {";
  const char* comma = "";
  for (const PlaylistEntry& s : stations) {
    const std::string written = WrittenName(s);
    std::string name = written;
    for (int n = 2; used.count(name); ++n) name = written + " (" + std::to_string(n) + ")";
    used.insert(name);
    text += std::string(comma) + "\n        " + JsonQuote(name) + ": {\n            \"bandwidth\": 200000.0,\n" +
            "            \"frequency\": " + Hertz(s.frequency) + ".0,\n            \"mode\": 1\n        }";
    comma = ",";
  }
  return text + "\n    }\n}\n";
}

std::string SdrSharpText(const std::vector<PlaylistEntry>& stations) {
  std::string text = std::string("<?xml version=\"1.0\"?>") + kLineEnd +
                     "<ArrayOfMemoryEntry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
                     kLineEnd;
  for (const PlaylistEntry& s : stations) {
    text += std::string("  <MemoryEntry>") + kLineEnd + "    <IsFavourite>true</IsFavourite>" + kLineEnd +
            "    <Name>" + XmlEscape(WrittenName(s)) + "</Name>" + kLineEnd + "    <GroupName>FM</GroupName>" +
            kLineEnd + "    <Frequency>" + Hertz(s.frequency) + "</Frequency>" + kLineEnd +
            "    <DetectorType>WFM</DetectorType>" + kLineEnd + "    <Shift>0</Shift>" + kLineEnd +
            "    <FilterBandwidth>180000</FilterBandwidth>" + kLineEnd + "  </MemoryEntry>" + kLineEnd;
  }
  return text + "</ArrayOfMemoryEntry>" + kLineEnd;
}

// In the code page, as a plain list is read.
std::string PlainText(const std::vector<PlaylistEntry>& stations) {
  std::string text;
  for (const PlaylistEntry& s : stations) text += MhzText(s.frequency) + " " + NameOrFrequency(s) + kLineEnd;
  return text;
}

// A playlist for the player in the code page; an ".m3u8" in UTF-8.
std::string PlaylistIn(std::vector<PlaylistEntry> stations, PlaylistFormat format, bool utf8) {
  if (utf8)
    for (PlaylistEntry& s : stations) s.name = CurrentCodePage().ToUtf8(s.name);
  return PlaylistText(stations, format);
}

}  // namespace

std::string StationListText(const std::vector<PlaylistEntry>& stations, ListFormat format,
                            const std::string& path) {
  bool utf8 = NamesInUtf8(format, path);
  switch (format) {
    case ListFormat::M3u: return PlaylistIn(stations, PlaylistFormat::M3u, utf8);
    case ListFormat::Pls: return PlaylistIn(stations, PlaylistFormat::Pls, utf8);
    case ListFormat::Gqrx: return GqrxText(stations);
    case ListFormat::SdrPlusPlus: return SdrPlusPlusText(stations);
    case ListFormat::SdrSharp: return SdrSharpText(stations);
    case ListFormat::Plain: return PlainText(stations);
  }
  return {};
}

const std::vector<ListType>& ListTypes() {
  static const std::vector<ListType> types = {
      {ListFormat::M3u, "Playlist (*.m3u)", "m3u"},
      {ListFormat::Pls, "Playlist (*.pls)", "pls"},
      {ListFormat::Gqrx, "gqrx bookmarks (*.csv)", "csv"},
      {ListFormat::SdrPlusPlus, "SDR++ frequency manager (*.json)", "json"},
      {ListFormat::SdrSharp, "SDR# frequencies (*.xml)", "xml"},
      {ListFormat::Plain, "Frequencies in MHz (*.txt)", "txt"},
  };
  return types;
}

ListFormat ListFormatOf(const std::string& path) {
  std::string ext = ListExtension(path);
  if (ext == "m3u8") return ListFormat::M3u;
  for (const ListType& t : ListTypes())
    if (ext == t.extension) return t.format;
  return ListFormat::M3u;
}
