#include "lists/StationList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/FileSystem.h"

namespace {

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
                   {{10290, "Europa+"}, {8910, "Rock & Roll \xE2\x98\xBA"}, {11810, "Tower"}},
                   1},
        SampleCase{"plain.txt",
                   ListFormat::Plain,
                   {{10290, "Europa+"}, {8910, "Radio Jazz"}, {8750, "Bottom of the band"}, {10425, ""}},
                   1}));

// Names a user's list may hold: markup and escapes of every format, bytes
// of the system code page, a backslash, a tab (cleaned on the way in).
Stations Awkward() {
  return {{10290, "Europa+"},
          {8750, "Rock & Roll <live> \"quoted\" 'single'"},
          {10800, "Back\\slash / and {braces} [1]=2"},
          {9140, "Radio \xC5\xE2\xF0\xEE\xEF\xE0"},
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
  }
}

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
  // 99 ASCII bytes and a two-byte character: the character goes whole.
  std::string utf8 = std::string(99, 'a') + "\xC3\xA9" + "tail";
  EXPECT_EQ(StationName(utf8), std::string(99, 'a'));
  // In the system code page every byte is a letter and is kept to the limit.
  std::string ansi = std::string(99, 'a') + "\xC5\xE2\xF0";
  EXPECT_EQ(StationName(ansi), std::string(99, 'a') + "\xC5");
  // Cutting never leaves a trailing space.
  EXPECT_EQ(StationName(std::string(99, 'b') + " c"), std::string(99, 'b'));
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
}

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
                    "a.json", "9000 [B\xC3\xA9]\n", 1}));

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
