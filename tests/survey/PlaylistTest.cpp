#include "survey/Playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TempDir.h"
#include "common/Settings.h"

namespace {

// Channel order is numeric, whatever the file order or the zero padding.
std::vector<ChannelRow> Rows() {
  return {
      {"10", "10650", std::string("Sunrise FM")},
      {"02", "10290", std::string("Europa+")},
      {"5", "9850", std::string("Line\r\nbreak\tand tab")},
      {"7", "7010", std::nullopt},  // a value without ';'
      {"8", "not a number", std::string("gone")},
      {"1", "6680", std::string("  ")},  // blank name
  };
}

}  // namespace

TEST(PlaylistTest, ExtendedM3uInChannelOrderWithSafeNames) {
  EXPECT_EQ(PlaylistText(ChannelPlaylist(Rows()), PlaylistFormat::M3u),
            "#EXTM3U\r\n"
            "#EXTINF:-1,FM 66.80\r\n"
            "fm://6680\r\n"
            "#EXTINF:-1,Europa+\r\n"
            "fm://10290 Europa+\r\n"
            "#EXTINF:-1,Line  break and tab\r\n"
            "fm://9850 Line  break and tab\r\n"
            "#EXTINF:-1,FM 70.10\r\n"
            "fm://7010\r\n"
            "#EXTINF:-1,Sunrise FM\r\n"
            "fm://10650 Sunrise FM\r\n");
}

TEST(PlaylistTest, PlsWithTitlesAndCount) {
  std::vector<PlaylistEntry> entries = {{10290, "Europa+"}, {7010, ""}};
  EXPECT_EQ(PlaylistText(entries, PlaylistFormat::Pls),
            "[playlist]\r\n"
            "File1=fm://10290 Europa+\r\n"
            "Title1=Europa+\r\n"
            "Length1=-1\r\n"
            "File2=fm://7010\r\n"
            "Title2=FM 70.10\r\n"
            "Length2=-1\r\n"
            "NumberOfEntries=2\r\n"
            "Version=2\r\n");
}

TEST(PlaylistTest, NamesKeepTheCodePagesBytes) {
  // Names are written as the program holds them, in the system code page:
  // no conversion of bytes above 0x7F.
  std::string name = "Radio \xC5\xE2\xF0\xEE\xEF\xE0";
  EXPECT_EQ(PlaylistText({{10290, name}}, PlaylistFormat::M3u),
            "#EXTM3U\r\n#EXTINF:-1," + name + "\r\nfm://10290 " + name + "\r\n");
}

TEST(PlaylistTest, FormatFollowsTheExtension) {
  EXPECT_EQ(PlaylistFormatOf("C:\\x\\Radio.PLS"), PlaylistFormat::Pls);
  EXPECT_EQ(PlaylistFormatOf("radio.m3u"), PlaylistFormat::M3u);
  EXPECT_EQ(PlaylistFormatOf("pls"), PlaylistFormat::M3u);
}

TEST(PlaylistTest, AFailedWriteLeavesWhatWasThereAndNoPartialFile) {
  TempDir dir;
  std::vector<PlaylistEntry> entries = {{10290, "Europa+"}};
  ASSERT_TRUE(WritePlaylist(dir.File("radio.m3u"), entries, PlaylistFormat::M3u));
  EXPECT_EQ(dir.Read("radio.m3u"), "#EXTM3U\r\n#EXTINF:-1,Europa+\r\nfm://10290 Europa+\r\n");

  // Into a folder that does not exist, and over a folder of the name.
  EXPECT_FALSE(WritePlaylist(dir.File("missing/radio.m3u"), entries, PlaylistFormat::M3u));
  std::filesystem::create_directory(dir.File("taken"));
  dir.Write("taken/keep", "x");
  EXPECT_FALSE(WritePlaylist(dir.File("taken"), entries, PlaylistFormat::Pls));
  EXPECT_EQ(dir.Read("taken/keep"), "x");

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"radio.m3u", "taken"}));
}
