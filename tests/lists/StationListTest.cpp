#include "lists/StationList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "TempDir.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/Utf8.h"

namespace {

// The names of these tests are in code page 1252, whatever the machine's.
class CodePage1252 : public ::testing::Environment {
 public:
  void SetUp() override { SetCodePage(page_.get()); }
  void TearDown() override { SetCodePage(nullptr); }

 private:
  std::unique_ptr<CodePage> page_ = NumberedCodePage(1252);
};
::testing::Environment* const kCodePage1252 = ::testing::AddGlobalTestEnvironment(new CodePage1252);

using Stations = std::vector<PlaylistEntry>;

std::string Sample(const std::string& name) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(std::string(LIST_SAMPLES) + "/" + name, text)) << name;
  return text;
}

std::string Show(const Stations& stations) {
  std::string text;
  for (const PlaylistEntry& s : stations) text += std::to_string(s.frequency) + " [" + s.name + "]\n";
  return text;
}

struct SampleCase {
  const char* file;
  ListFormat format;
  Stations stations;
  int damaged;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.file;
}

class SampleFile : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleFile, GivesItsStationsInFileOrder) {
  const SampleCase& c = GetParam();
  StationListRead read = ReadStationList(Sample(c.file), c.file);
  ASSERT_TRUE(read.isList) << read.problem;
  EXPECT_EQ(read.format, c.format);
  EXPECT_EQ(Show(read.stations), Show(c.stations));
  EXPECT_EQ(read.damaged, c.damaged);
}

// The samples hold what each program writes, with one damaged entry where
// the format allows one, stations outside the FM band and a frequency off
// the 10 kHz grid.
INSTANTIATE_TEST_SUITE_P(
    Formats, SampleFile,
    ::testing::Values(
        SampleCase{"etheron.m3u", ListFormat::M3u, {{10290, "Europa+"}, {7010, "FM 70.10"}, {8910, "Radio Jazz"}}, 0},
        SampleCase{"etheron.pls", ListFormat::Pls, {{10290, "Europa+"}, {7010, "FM 70.10"}, {8910, "Radio Jazz"}}, 0},
        SampleCase{"gqrx-bookmarks.csv",
                   ListFormat::Gqrx,
                   {{10290, "Europa+"}, {8910, "Radio Jazz"}, {11810, "Tower"}, {10171, "Half step"}},
                   1},
        SampleCase{"sdrpp-frequency-manager.json",
                   ListFormat::SdrPlusPlus,
                   {{10290, "Europa+"}, {8910, "Radio \"Jazz\""}, {11810, "Tower"}},
                   1},
        SampleCase{"sdrsharp-frequencies.xml",
                   ListFormat::SdrSharp,
                   {{10290, "Europa+"}, {8910, "Rock & Roll ?"}, {11810, "Tower"}},
                   1},
        SampleCase{"plain.txt",
                   ListFormat::Plain,
                   {{10290, "Europa+"}, {8910, "Radio Jazz"}, {8750, "Bottom of the band"}, {10425, ""}},
                   1}));

// Names a user's list may hold: markup and escapes of every format, letters
// of the system code page (1252 natively), a backslash, a tab (cleaned on
// the way in).
Stations Awkward() {
  return {{10290, "Europa+"},
          {8750, "Rock & Roll <live> \"quoted\" 'single'"},
          {10800, "Back\\slash / and {braces} [1]=2"},
          {9140, "Radio K\xF6ln \xC5\xE2\xF0\xEE\xEF\xE0"},
          {6600, "FM 66.00"},
          {10425, "# not a comment, ,commas,"}};
}

TEST(StationListTest, EveryFormatSurvivesTheRoundTrip) {
  for (const ListType& type : ListTypes()) {
    std::string text = StationListText(Awkward(), type.format);
    StationListRead read = ReadStationList(text, std::string("list.") + type.extension);
    ASSERT_TRUE(read.isList) << type.title << ": " << read.problem;
    EXPECT_EQ(read.format, type.format) << type.title;
    EXPECT_EQ(Show(read.stations), Show(Awkward())) << type.title << "\n" << text;
    EXPECT_EQ(read.damaged, 0) << type.title;
    // The content alone tells the format, whatever the file is called.
    EXPECT_EQ(ReadStationList(text, "list.dat").format, type.format) << type.title;
    // Other receivers' formats are UTF-8; the player's playlists and plain
    // lists keep the code page's bytes.
    bool utf8 = NamesInUtf8(type.format, std::string("list.") + type.extension);
    EXPECT_EQ(IsUtf8(text), utf8) << type.title;
    EXPECT_NE(text.find(utf8 ? "K\xC3\xB6ln" : "K\xF6ln"), std::string::npos) << type.title << "\n" << text;
  }
  // An ".m3u8" is UTF-8 by its name.
  std::string m3u8 = StationListText(Awkward(), ListFormat::M3u, "list.m3u8");
  EXPECT_TRUE(IsUtf8(m3u8));
  EXPECT_EQ(Show(ReadStationList(m3u8, "list.m3u8").stations), Show(Awkward()));
}

#ifndef _WIN32
// What other receivers read must be what a standard parser takes: python's
// strict UTF-8 decoding, json and xml.etree, which give the names back.
std::string Parsed(const std::string& script, const std::string& path) {
  std::string command = "python3 -c \"" + script + "\" '" + path + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(StationListTest, WhatOtherReceiversReadAStandardParserTakes) {
  if (std::system("python3 -c 'import json, xml.etree.ElementTree' 2>/dev/null") != 0)
    GTEST_SKIP() << "no python3 here";
  TempDir dir;
  const Stations stations = {{10290, "Radio K\xF6ln"}, {8910, "Caf\xE9 & <Jazz> \"1\""}};
  const std::string names = "Radio K\xC3\xB6ln\nCaf\xC3\xA9 & <Jazz> \"1\"\n";
  struct {
    ListFormat format;
    const char* file;
    const char* script;
  } cases[] = {
      {ListFormat::SdrPlusPlus, "list.json",
       "import json, sys; print(chr(10).join(json.load(open(sys.argv[1], encoding='utf-8'))['bookmarks']))"},
      {ListFormat::SdrSharp, "list.xml",
       "import sys, xml.etree.ElementTree as E; "
       "print(chr(10).join(e.findtext('Name') for e in E.parse(sys.argv[1]).getroot()))"},
      {ListFormat::Gqrx, "list.csv",
       "import sys; rows = open(sys.argv[1], encoding='utf-8', errors='strict').read().splitlines()[4:]; "
       "print(chr(10).join(r.split(';')[1].strip() for r in rows))"},
  };
  for (const auto& c : cases) {
    dir.Write(c.file, StationListText(stations, c.format));
    EXPECT_EQ(Parsed(c.script, dir.File(c.file)), names) << c.file;
  }
}
#endif

TEST(StationListTest, WhatAFormatCannotHoldIsWrittenSoItStillReads) {
  Stations tricky = {{10290, "A;B"}, {8910, "Same"}, {9000, "Same"}, {9500, ""}};
  // gqrx's separator becomes a comma; SDR++ keys by name, so a second
  // "Same" is told apart; an empty name is written as the survey names it.
  EXPECT_EQ(Show(ReadStationList(StationListText(tricky, ListFormat::Gqrx)).stations),
            "10290 [A,B]\n8910 [Same]\n9000 [Same]\n9500 [FM 95.00]\n");
  EXPECT_EQ(Show(ReadStationList(StationListText(tricky, ListFormat::SdrPlusPlus)).stations),
            "10290 [A;B]\n8910 [Same]\n9000 [Same (2)]\n9500 [FM 95.00]\n");
}

TEST(StationListTest, NamesAreCleanedAndCutAtTheLimit) {
  EXPECT_EQ(StationName("  Line\r\nbreak\tand\x7F" "del  "), "Line  break and del");
  std::string longName(150, 'x');
  EXPECT_EQ(StationName(longName), std::string(100, 'x'));
  // In a single-byte code page every byte is a letter and is kept to the limit.
  std::string ansi = std::string(99, 'a') + "\xC5\xE2\xF0";
  EXPECT_EQ(StationName(ansi), std::string(99, 'a') + "\xC5");
  // Cutting never leaves a trailing space.
  EXPECT_EQ(StationName(std::string(99, 'b') + " c"), std::string(99, 'b'));
  // In a double-byte code page a letter across the limit goes whole.
  std::unique_ptr<CodePage> japanese = NumberedCodePage(932);
  ASSERT_TRUE(japanese);
  CodePage* previous = SetCodePage(japanese.get());
  EXPECT_EQ(StationName(std::string(99, 'a') + "\x93\xFA"), std::string(99, 'a'));
  SetCodePage(previous);
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

struct RefusedCase {
  const char* label;
  std::string text;
  const char* path;
  const char* problemStart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.label;
}

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, WithAMessageAndNoStations) {
  const RefusedCase& c = GetParam();
  StationListRead read = ReadStationList(c.text, c.path);
  EXPECT_FALSE(read.isList);
  EXPECT_TRUE(read.stations.empty());
  EXPECT_THAT(read.problem, ::testing::StartsWith(c.problemStart));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Refused,
    ::testing::Values(
        RefusedCase{"empty", "", "a.txt", "The file is not a station list"},
        RefusedCase{"prose", "Dear user,\nthe 3 stations are...\n", "a.txt", "The file is not a station list"},
        RefusedCase{"binary", std::string("MZ\x90\0\x03\0\0\0", 8), "a.exe", "The file is not a station list"},
        RefusedCase{"a settings file", "[Channels]\r\nK1=10290 ; Europa+\r\n", "Etheron.ini",
                    "The file is not a station list"},
        RefusedCase{"utf-16", "\xFF\xFE#\0E\0X\0", "a.m3u", "The file is in UTF-16"},
        RefusedCase{"json cut short", "{\"bookmarks\": {\"A\": {\"frequency\": 1029", "a.json",
                    "The file is damaged: its JSON breaks off at byte 38"},
        RefusedCase{"json with a trailing comma", "{\"bookmarks\": {},}", "a.json", "The file is damaged"},
        RefusedCase{"json nested beyond the bound", Repeat("{\"a\":", 100000), "a.json",
                    "The file is damaged"},
        RefusedCase{"json of something else", "{\"name\": \"x\", \"version\": 3}", "a.json",
                    "The file is JSON but holds no SDR++"},
        RefusedCase{"xml with crossed tags", "<ArrayOfMemoryEntry><MemoryEntry></ArrayOfMemoryEntry>", "a.xml",
                    "The file is damaged: its XML"},
        RefusedCase{"xml with an entity declaration",
                    "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><ArrayOfMemoryEntry/>", "a.xml",
                    "The file is damaged"},
        RefusedCase{"xml nested beyond the bound", Repeat("<a>", 50000), "a.xml", "The file is damaged"},
        RefusedCase{"xml of something else", "<html><body>hi</body></html>", "a.xml",
                    "The file is XML but holds no SDR#"},
        RefusedCase{"huge", std::string(kMaxListBytes + 1, '\n'), "a.txt", "The file is larger"}));

struct DamagedCase {
  const char* label;
  const char* text;
  const char* path;
  const char* stations;
  int damaged;
  int replaced = 0;  // characters the code page lacks
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.label;
}

class DamagedEntries : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedEntries, AreSkippedAndCounted) {
  const DamagedCase& c = GetParam();
  StationListRead read = ReadStationList(c.text, c.path);
  ASSERT_TRUE(read.isList) << read.problem;
  EXPECT_EQ(Show(read.stations), c.stations);
  EXPECT_EQ(read.damaged, c.damaged);
  EXPECT_EQ(read.replaced, c.replaced);
}

// A UTF-8 list's "Köln" is the code page's "Köln" (1252 natively) in the
// channel list; a letter the code page lacks is a '?' the result counts.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DamagedEntries,
    ::testing::Values(
        DamagedCase{"sdr++ escape", "{\"bookmarks\": {\"Radio K\\u00f6ln\": {\"frequency\": 102900000.0}}}",
                    "a.json", "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"sdr++ raw", "{\"bookmarks\": {\"Radio K\xC3\xB6ln\": {\"frequency\": 102900000.0}}}", "a.json",
                    "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"sdr++ letters the code page lacks",
                    "{\"bookmarks\": {\"\\u017b\xC3\xB3\xC5\x82w\": {\"frequency\": 102900000.0}}}", "a.json",
                    "10290 [?\xF3?w]\n", 0, 2},
        DamagedCase{"sdr# raw",
                    "<ArrayOfMemoryEntry><MemoryEntry><Name>Radio K\xC3\xB6ln</Name><Frequency>102900000</Frequency>"
                    "</MemoryEntry></ArrayOfMemoryEntry>",
                    "a.xml", "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"sdr# character reference",
                    "<ArrayOfMemoryEntry><MemoryEntry><Name>Radio K&#246;ln</Name><Frequency>102900000</Frequency>"
                    "</MemoryEntry></ArrayOfMemoryEntry>",
                    "a.xml", "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"gqrx", "# Frequency ; Name\n102900000 ; Radio K\xC3\xB6ln ; WFM\n", "a.csv",
                    "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"m3u8", "#EXTM3U\nfm://10290 Radio K\xC3\xB6ln\n", "a.m3u8", "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"m3u with a byte order mark", "\xEF\xBB\xBF#EXTM3U\nfm://10290 Radio K\xC3\xB6ln\n", "a.m3u",
                    "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"m3u in the code page", "#EXTM3U\nfm://10290 Radio K\xF6ln\n", "a.m3u", "10290 [Radio K\xF6ln]\n", 0},
        DamagedCase{"plain in the code page", "102.9 Radio K\xF6ln\n", "a.txt", "10290 [Radio K\xF6ln]\n", 0},
        // A list an older Etheron wrote holds the code page's bytes: taken as they stand.
        DamagedCase{"sdr++ not in UTF-8", "{\"bookmarks\": {\"Radio K\xF6ln\": {\"frequency\": 102900000.0}}}",
                    "a.json", "10290 [Radio K\xF6ln]\n", 0}));

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedEntries,
    ::testing::Values(
        DamagedCase{"m3u with other streams and a bad address",
                    "#EXTM3U\n#EXTINF:-1,Web\nhttp://example.org/a.mp3\nfm://\nfm://10290x\nfm://10290 A\n", "a.m3u",
                    "10290 [A]\n", 3},
        DamagedCase{"m3u addresses by the one grammar",
                    "#EXTM3U\nfm://10290/%20A\nFM://9000 B\nfm://0 zero\nfm://1234567 far\nfm://8910/\n", "a.m3u",
                    "10290 [A]\n9000 [B]\n8910 []\n", 2},
        DamagedCase{"m3u without its header, by extension", "fm://10290\n#EXTINF:-1,B\nfm://9000\n", "a.m3u",
                    "10290 []\n9000 [B]\n", 0},
        DamagedCase{"pls in entry order, a foreign one", "[playlist]\nFile2=fm://9000 B\nFile1=fm://10290 A\nFile3=x\n",
                    "a.pls", "10290 [A]\n9000 [B]\n", 1},
        DamagedCase{"gqrx without its header, by extension", "102900000;A;WFM;160000;\n0 ; zero\n1e9 ; exp\n",
                    "a.csv", "10290 [A]\n", 2},
        DamagedCase{"gqrx beyond 100 GHz", "# Frequency ; Name\n999999999999999 ; far\n88000000;near\n", "a.csv",
                    "8800 [near]\n", 1},
        DamagedCase{"plain with signs, exponents and words", "102.9 A\n-88 B\n1e2 C\n0x10 D\n88.0.1 E\n95 F\n", "a.txt",
                    "10290 [A]\n9500 [F]\n", 4},
        DamagedCase{"plain whose first comment has a semicolon", "# mine; from the car\n102.9 A\n", "a.txt",
                    "10290 [A]\n", 0},
        DamagedCase{"sdr# frequency on lines of its own",
                    "<ArrayOfMemoryEntry><MemoryEntry><Name>A</Name><Frequency>\r\n  102900000\r\n</Frequency>"
                    "</MemoryEntry></ArrayOfMemoryEntry>",
                    "a.xml", "10290 [A]\n", 0},
        DamagedCase{"sdr# entry with text for a frequency",
                    "<ArrayOfMemoryEntry><MemoryEntry><Name>A</Name><Frequency>lots</Frequency></MemoryEntry>"
                    "<MemoryEntry><Name>B</Name><Frequency>90000000</Frequency></MemoryEntry></ArrayOfMemoryEntry>",
                    "a.xml", "9000 [B]\n", 1},
        DamagedCase{"sdr++ bookmark with a text for a frequency",
                    "{\"bookmarks\": {\"A\": {\"frequency\": \"1\"}, \"B\\u00e9\": {\"frequency\": 9.0e7}}}",
                    "a.json", "9000 [B\xE9]\n", 1},
        // SDR++ before its lists had settings kept the bookmarks as the list's members.
        DamagedCase{"sdr++ configuration of the older layout",
                    "{\"selectedList\": \"General\", \"lists\": {\"General\": {\"A\": {\"bandwidth\": 200000.0, "
                    "\"frequency\": 102900000.0, \"mode\": 1}, \"B\": {\"frequency\": \"x\"}}, \"Other\": "
                    "{\"showOnWaterfall\": true, \"C\": {\"frequency\": 90000000.0}}}}",
                    "a.json", "10290 [A]\n9000 [C]\n", 1},
        // Line ends of every kind: CR alone (one real PLS), CR CR LF (a
        // doubled CR before the LF is a blank line), LF, CR LF.
        DamagedCase{"pls with CR alone", "[playlist]\rFile1=fm://10290 A\rFile2=fm://9000\rNumberOfEntries=2\r",
                    "a.pls", "10290 [A]\n9000 []\n", 0},
        DamagedCase{"m3u with CR CR LF", "#EXTM3U\r\r\nfm://7010\r\r\n\r\r\n#EXTINF:-1,B\r\r\nfm://10290\r\r\n", "a.m3u",
                    "7010 []\n10290 [B]\n", 0},
        DamagedCase{"plain with CR CR LF and CR alone", "104.25\r\r\n\r\r\n89.1 B\r95 C\n101 D\r\n", "a.txt",
                    "10425 []\n8910 [B]\n9500 [C]\n10100 [D]\n", 0},
        DamagedCase{"gqrx with CR alone", "# Frequency ; Name\r102900000 ; A ; WFM\r90000000 ; B\r", "a.csv",
                    "10290 [A]\n9000 [B]\n", 0},
        // A plain list's unit by its numbers: broadcast FM in MHz, kHz or Hz.
        DamagedCase{"plain in kHz", "89700 A\n107300 B\n150000 far\n", "a.txt", "8970 [A]\n10730 [B]\n15000 [far]\n", 0},
        DamagedCase{"plain in Hz", "89700000 A\n107300000\n", "a.txt", "8970 [A]\n10730 []\n", 0},
        DamagedCase{"plain in MHz with one far value", "89.7 A\n89700 B\n", "a.txt", "8970 [A]\n8970000 [B]\n", 0}));

TEST(StationListTest, PlaylistAddressesInPlayingOrder) {
  Stations entries = {{6680, ""}, {10290, "Europa+"}, {9850, "Line\r\nbreak\tand tab"}, {7010, ""}, {10650, "Sunrise FM"}};
  std::vector<std::string> expected = {"fm://6680", "fm://10290 Europa+", "fm://9850 Line  break and tab",
                                       "fm://7010", "fm://10650 Sunrise FM"};
  for (ListFormat format : {ListFormat::M3u, ListFormat::Pls})
    EXPECT_EQ(PlaylistAddresses(StationListText(entries, format)), expected);
  // PLS entries play in the order of their numbers, not of their lines.
  EXPECT_EQ(
      PlaylistAddresses("\n[Playlist]\nFile2=fm://2\nfile10=fm://10\nFile1=fm://1\nNumberOfEntries=3\n"),
      (std::vector<std::string>{"fm://1", "fm://2", "fm://10"}));
  // Unread: what is no station address is the player's to refuse.
  EXPECT_EQ(PlaylistAddresses("fm://9850\n\n# comment\n\thttp://radio\t\nfm://10290"),
            (std::vector<std::string>{"fm://9850", "http://radio", "fm://10290"}));
  EXPECT_EQ(PlaylistAddresses("[playlist]\rFile1=fm://1\rFile2=fm://2\r\r\n"),
            (std::vector<std::string>{"fm://1", "fm://2"}));
}

TEST(StationListTest, ExportTypesFollowTheExtension) {
  EXPECT_EQ(ListFormatOf("C:\\Radio\\List.CSV"), ListFormat::Gqrx);
  EXPECT_EQ(ListFormatOf("list.json"), ListFormat::SdrPlusPlus);
  EXPECT_EQ(ListFormatOf("list.xml"), ListFormat::SdrSharp);
  EXPECT_EQ(ListFormatOf("list.m3u8"), ListFormat::M3u);
  EXPECT_EQ(ListFormatOf("list.pls"), ListFormat::Pls);
  EXPECT_EQ(ListFormatOf("list.txt"), ListFormat::Plain);
  EXPECT_EQ(ListFormatOf("C:\\my.lists\\radio"), ListFormat::M3u);
}

}  // namespace
