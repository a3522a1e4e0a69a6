#include "lists/ListImport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "common/Host.h"
#include "common/Settings.h"

namespace {

// The FM ranges of a profile with a gap: OIRT and CCIR.
const std::vector<FrequencyRange> kRanges = {{6580, 7400}, {8750, 10800}};

// The settings engine's warnings are noted, not shown: under Wine a real box
// would wait for a user who never comes.
class BoxHost : public Host {
 public:
  int ShowMessage(const std::string& text, const std::string&, unsigned) override {
    boxes.push_back(text);
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned) override {}
  std::vector<std::string> boxes;
};

class ListImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHost = SetHost(&host);
    SettingsFile().SetPath(dir.File("Etheron.ini"));
  }
  void TearDown() override {
    SettingsFile().SetPath({});
    SetHost(previousHost);
  }
  void Store(const std::string& lines) { dir.Write("Etheron.ini", "[Etheron]\r\nChannel=1\r\n[Channels]\r\n" + lines); }
  std::string List(const std::string& name, const std::string& text) {
    dir.Write(name, text);
    return dir.File(name);
  }
  TempDir dir;
  BoxHost host;
  Host* previousHost = nullptr;
};

TEST_F(ListImportTest, NewStationsTakeTheLowestFreeNumbersAndStoredOnesStay) {
  // K2 is written without padding and K05 with: both numbers are taken. A
  // hand-edited entry keeps its bytes.
  Store("K02=10290 ; Europa+\r\nK5=8910;Jazz  \r\nK7=9000 ; \r\n");
  std::string path = List("list.txt",
                          "102.93 Europa again\n"  // 30 kHz from K2
                          "89.05 Jazz again\n"     // 50 kHz from K5: still the same station
                          "89.16 Near jazz\n"      // 60 kHz: a station of its own
                          "70.10 OIRT one\n"
                          "75.00 In the gap\n"
                          "120.00 Air\n"
                          "89.20 Twin\n"           // 40 kHz from the one just imported
                          "106.60\n");
  ImportOutcome outcome = ImportChannelsFromFile(path, kRanges);
  ASSERT_TRUE(outcome.read);
  EXPECT_EQ(outcome.message, "3 imported, 2 outside 65.80-74.00 and 87.50-108.00 MHz, 3 already stored");
  EXPECT_EQ(dir.Read("Etheron.ini"),
            "[Etheron]\r\nChannel=1\r\n[Channels]\r\n"
            "K02=10290 ; Europa+\r\nK5=8910;Jazz  \r\nK7=9000 ; \r\n"
            "K1=8916 ; Near jazz\r\nK3=7010 ; OIRT one\r\nK4=10660 ; FM 106.60\r\n");
}

TEST_F(ListImportTest, ResultTextSaysWhatElseHappened) {
  ImportCounts c;
  c.imported = 14;
  c.outsideRanges = 3;
  c.alreadyStored = 2;
  EXPECT_EQ(ImportResultText(c, kRanges),
            "14 imported, 3 outside 65.80-74.00 and 87.50-108.00 MHz, 2 already stored");
  c.damaged = 1;
  EXPECT_EQ(
      ImportResultText(c, kRanges),
      "14 imported, 3 outside 65.80-74.00 and 87.50-108.00 MHz, 2 already stored, 1 damaged entry skipped");
  c.damaged = 4;
  c.noFreeNumber = 6;
  EXPECT_EQ(ImportResultText(c, kRanges),
            "14 imported, 3 outside 65.80-74.00 and 87.50-108.00 MHz, 2 already stored, 4 damaged entries "
            "skipped, 6 left out: "
            "channels 1 to 99 are taken");
}

TEST_F(ListImportTest, AFullStoreLeavesNewStationsOut) {
  std::string lines;
  for (int n = 1; n <= 99; ++n) lines += "K" + std::to_string(n) + "=" + std::to_string(6600 + n * 40) + "\r\n";
  Store(lines);
  std::string before = dir.Read("Etheron.ini");
  ImportOutcome outcome = ImportChannelsFromFile(List("l.txt", "66.40 Stored\n107.99 New\n65.90 New too\n"), kRanges);
  EXPECT_EQ(outcome.message,
            "0 imported, 0 outside 65.80-74.00 and 87.50-108.00 MHz, 1 already stored, 2 left out: channels "
            "1 to 99 are taken");
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
}

// A store whose writes fail from the given one on, as a full disk does.
class FailingStore : public ChannelTarget {
 public:
  explicit FailingStore(int failAt) : failAt_(failAt) {}
  std::vector<ChannelRow> Channels() override {
    std::vector<ChannelRow> rows = {{"1", "10290", std::string("Europa+")}};
    for (const auto& [n, f] : stored) rows.push_back({std::to_string(n), std::to_string(f), std::string("new")});
    return rows;
  }
  bool Store(int number, Frequency frequency, const std::string&) override {
    if (++writes_ >= failAt_) return false;
    stored.push_back({number, frequency});
    return true;
  }
  std::vector<std::pair<int, Frequency>> stored;

 private:
  int failAt_;
  int writes_ = 0;
};

// A store that counts how often its channels are read.
class CountingStore : public ChannelTarget {
 public:
  std::vector<ChannelRow> Channels() override {
    ++reads;
    return {{"1", "10290", std::string("Europa+")}};
  }
  bool Store(int number, Frequency frequency, const std::string&) override {
    stored.push_back({number, frequency});
    return true;
  }
  int reads = 0;
  std::vector<std::pair<int, Frequency>> stored;
};

TEST_F(ListImportTest, TheStoreIsReadOncePerImport) {
  // The channels this import wrote still count as stored for the stations after them.
  std::vector<PlaylistEntry> list = {
      {9000, "A"}, {9002, "A again"}, {10291, "dup"}, {9100, "B"}, {12000, "out"}};
  CountingStore store;
  ImportCounts counts = ImportStations(list, kRanges, store);
  EXPECT_EQ(store.reads, 1);
  EXPECT_EQ(store.stored, (std::vector<std::pair<int, Frequency>>{{2, 9000}, {3, 9100}}));
  EXPECT_EQ(counts.alreadyStored, 2);
}

TEST_F(ListImportTest, AListOfTenThousandStationsIsRead) {
  // 10,000 SDR# entries are 2.8 MB: beyond what a station list could be before.
  std::string xml = "<?xml version=\"1.0\"?>\r\n<ArrayOfMemoryEntry>\r\n";
  for (int i = 0; i < 10000; ++i)
    xml += "  <MemoryEntry>\r\n    <IsFavourite>true</IsFavourite>\r\n    <Name>Station number " +
           std::to_string(i) +
           "</Name>\r\n    <GroupName>Stations of the whole wide world</GroupName>\r\n    <Frequency>" +
           std::to_string(200000000 + i * 10000) +
           "</Frequency>\r\n    <DetectorType>WFM</DetectorType>\r\n    <Shift>0</Shift>\r\n"
           "    <FilterBandwidth>180000</FilterBandwidth>\r\n    <StepSize>100000</StepSize>\r\n"
           "    <AudioLatency>0</AudioLatency>\r\n  </MemoryEntry>\r\n";
  xml += "</ArrayOfMemoryEntry>\r\n";
  ASSERT_GT(xml.size(), 2u * 1024 * 1024);
  Store("");
  ImportOutcome outcome = ImportChannelsFromFile(List("big.xml", xml), kRanges);
  EXPECT_TRUE(outcome.read) << outcome.message;
  EXPECT_EQ(outcome.counts.outsideRanges, 10000);
}

TEST_F(ListImportTest, TheResultSaysWhatWasConvertedAndInWhichUnit) {
  Store("");
  // "Żółw": Ż and ł are not in code page 1252.
  ImportOutcome utf8 = ImportChannelsFromFile(
      List("l.json", "{\"bookmarks\": {\"\xC5\xBB\xC3\xB3\xC5\x82w\": {\"frequency\": 90000000.0}}}"), kRanges);
  EXPECT_EQ(
      utf8.message,
      "1 imported, 0 outside 65.80-74.00 and 87.50-108.00 MHz, 0 already stored, 2 characters not in the "
      "system's code page written as \"?\"");
  EXPECT_NE(dir.Read("Etheron.ini").find("K1=9000 ; ?\xF3?w\r\n"), std::string::npos);
  ImportOutcome kilohertz = ImportChannelsFromFile(List("presets.txt", "89700\n107300\n"), kRanges);
  EXPECT_EQ(
      kilohertz.message,
      "2 imported, 0 outside 65.80-74.00 and 87.50-108.00 MHz, 0 already stored; the list's frequencies were "
      "read in kHz");
}

TEST_F(ListImportTest, AFailedWriteStopsAndSaysWhatWasStored) {
  std::vector<PlaylistEntry> list = {{9000, "A"}, {12000, "out"}, {10290, "dup"}, {9100, "B"}, {9200, "C"}, {9300, "D"}};
  FailingStore store(3);
  ImportCounts counts = ImportStations(list, kRanges, store);
  EXPECT_EQ(store.stored, (std::vector<std::pair<int, Frequency>>{{2, 9000}, {3, 9100}}));
  EXPECT_TRUE(counts.writeFailed);
  EXPECT_EQ(counts.imported, 2);
  EXPECT_EQ(counts.notImported, 2);
  EXPECT_EQ(ImportResultText(counts, kRanges),
            "2 imported, 1 outside 65.80-74.00 and 87.50-108.00 MHz, 1 already stored; then the settings "
            "file could not be written, "
            "so the other 2 of the list were not imported");
}

TEST_F(ListImportTest, AnUnwritableSettingsFileImportsNothingAndSaysSo) {
  // A folder where the settings file should be: the engine's write fails.
  std::filesystem::create_directory(dir.File("Blocked.ini"));
  SettingsFile().SetPath(dir.File("Blocked.ini"));
  ImportOutcome outcome = ImportChannelsFromFile(List("l.m3u", "#EXTM3U\nfm://10290 A\nfm://9000 B\n"), kRanges);
  EXPECT_EQ(outcome.counts.imported, 0);
  EXPECT_THAT(outcome.message,
              ::testing::StartsWith(
                  "0 imported, 0 outside 65.80-74.00 and 87.50-108.00 MHz, 0 already stored; then"));
  EXPECT_THAT(outcome.message, ::testing::EndsWith("the other 2 of the list were not imported"));
  EXPECT_EQ(host.boxes.size(), 1u) << "the engine names the file once";
}

TEST_F(ListImportTest, FilesThatAreNoListChangeNothing) {
  Store("K1=10290 ; Europa+\r\n");
  std::string before = dir.Read("Etheron.ini");
  // A huge file is refused by its size, before it is read.
  std::string huge = dir.File("huge.txt");
  { std::ofstream(huge) << "102.9 A\n"; }
  std::filesystem::resize_file(huge, 64ull * 1024 * 1024);
  struct {
    std::string path;
    const char* message;
  } cases[] = {
      {huge, "The file is larger than a station list can be (16 MB)."},
      {dir.File("missing.m3u"), "could not be read."},
      {List("prose.txt", "Hello\n"), "The file is not a station list"},
      {List("bad.json", "{\"bookmarks\": [}"), "The file is damaged"},
  };
  for (const auto& c : cases) {
    ImportOutcome outcome = ImportChannelsFromFile(c.path, kRanges);
    EXPECT_FALSE(outcome.read) << c.path;
    EXPECT_THAT(outcome.message, ::testing::HasSubstr(c.message)) << c.path;
  }
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
}

TEST_F(ListImportTest, AnExportImportedIntoAnEmptyStoreGivesTheSameChannels) {
  // Numbers 1 to n in channel order, so that the import's numbering gives
  // them back; names with what each format escapes.
  const std::string channels =
      "K1=6680 ; Radio & <Co>\r\nK2=8750 ; \"Quoted\" \\ back\r\nK3=10290 ; Europa+\r\n"
      "K4=10800 ; Radio \xC5\xE2\xF0\xEE\xEF\xE0\r\nK5=9140 ; FM 91.40\r\n";
  for (const ListType& type : ListTypes()) {
    Store(channels);
    std::string path = dir.File(std::string("export.") + type.extension);
    ASSERT_TRUE(ExportChannels(path, type.format)) << type.title;
    Store("");
    ImportOutcome outcome = ImportChannelsFromFile(path, kRanges);
    EXPECT_EQ(outcome.message, "5 imported, 0 outside 65.80-74.00 and 87.50-108.00 MHz, 0 already stored")
        << type.title;
    EXPECT_EQ(dir.Read("Etheron.ini"), "[Etheron]\r\nChannel=1\r\n[Channels]\r\n" + channels) << type.title;
  }
}

TEST_F(ListImportTest, AFailedExportLeavesTheOldFile) {
  Store("K1=10290 ; Europa+\r\n");
  std::filesystem::create_directory(dir.File("folder.csv"));
  EXPECT_FALSE(ExportChannels(dir.File("folder.csv"), ListFormat::Gqrx));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.csv")));
}

}  // namespace
