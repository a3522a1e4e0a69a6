/*
 * Checks the stored channels in the [Channels] section of the settings file: listing them, looking
 * one up by number, writing and deleting. The fixture points the shared settings file at a
 * temporary folder; a test then prepares the text there, calls the store's functions and compares
 * their answers or the file's bytes. A table sends one line at a time through the list, the
 * frequency lookup and the name lookup, because the three do not agree on which keys belong to a
 * number.
 */
#include "radio/ChannelStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "common/Settings.h"

namespace {

class ChannelStoreTest : public ::testing::Test {
 protected:
  // SettingsFile() gives the same object to the whole program, so TearDown clears the path again
  // before dir is destroyed and the next test starts without it.
  void SetUp() override { SettingsFile().SetPath(dir.File("Etheron.ini")); }
  void TearDown() override { SettingsFile().SetPath({}); }
  // Replaces the whole file. The lines need their own \r\n, and the section before them shows that
  // a scan keeps to [Channels].
  void Section(const std::string& lines) {
    dir.Write("Etheron.ini", "[Etheron]\r\nChannel=1\r\n[Channels]\r\n" + lines);
  }
  TempDir dir;
};

struct EntryCase {
  const char* label;
  const char* line;
  // The number asked of both lookups; the text after the K is expected separately in number, so
  // "07" stays "07" while n is 7.
  int n;
  const char* number;
  const char* frequency;
  bool hasName;
  const char* name;
  int frequencyOfN;  // ReadChannelFrequency(n, 10290)
  bool foundByName;
};

// GoogleTest finds this overload by the argument's type and prints the label in a failure instead
// of the struct's raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.label;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ChannelEntry : public ChannelStoreTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ChannelEntry, IsReadTolerantly) {
  const EntryCase& c = GetParam();
  Section(std::string(c.line) + "\r\n");
  std::vector<ChannelRow> rows = ReadChannelList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].number, c.number);
  EXPECT_EQ(rows[0].frequency, c.frequency);
  EXPECT_EQ(rows[0].name.has_value(), c.hasName);
  if (c.hasName) {
    EXPECT_EQ(*rows[0].name, c.name);
  }
  // The frequency comes from an exact key K<n> (case ignored), else the default: K07=9850 gives
  // 10290 for channel 7. The name lookup goes by the number read from the key, so it finds K07 as
  // 7, and "Kx" as 0.
  EXPECT_EQ(ReadChannelFrequency(c.n, 10290), c.frequencyOfN);
  ChannelName found = FindChannelName(c.n);
  EXPECT_EQ(found.found, c.foundByName);
  if (found.found) {
    EXPECT_EQ(found.name, rows[0].name);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ChannelEntry,
    ::testing::Values(
        EntryCase{"plain", "K5=10290 ; Europa+", 5, "5", "10290", true, "Europa+", 10290, true},
        EntryCase{"lower_k", "k7=9850 ; Dance", 7, "7", "9850", true, "Dance", 9850, true},
        EntryCase{"leading_zero", "K07=9850 ; Dance", 7, "07", "9850", true, "Dance", 10290, true},
        EntryCase{"no_semicolon", "K2=10290", 2, "2", "10290", false, "", 10290, true},
        EntryCase{"empty_name", "K2=10290 ;", 2, "2", "10290", true, "", 10290, true},
        EntryCase{"empty_name_space", "K2=10290 ; ", 2, "2", "10290", true, "", 10290, true},
        EntryCase{"two_semicolons", "K3=10290 ; Rock ; Pop", 3, "3", "10290", true, "Rock ; Pop", 10290,
                  true},
        // The key lookup of the INI layer does not see "K 4" as K4.
        EntryCase{"spaces_around_number", "K 4 =  9080  ;  City  ", 4, "4", "9080", true, "City", 10290,
                  true},
        EntryCase{"not_a_number", "K6=FM ; x", 6, "6", "FM", true, "x", 0, true},
        EntryCase{"number_text_not_number", "Kx=9080 ; x", 0, "x", "9080", true, "x", 10290, true}),
    [](const auto& tp) { return std::string(tp.param.label); });

TEST_F(ChannelStoreTest, EmptyOrMissingSection) {
  EXPECT_TRUE(ReadChannelList().empty());
  EXPECT_FALSE(FindChannelName(1).found);
  EXPECT_EQ(ReadChannelFrequency(1, 10290), 10290);
  EXPECT_EQ(ReadChannelFrequency(1, 0), 0);
}

// Three lines must drop out: another key letter, a K line without "=", and a commented one. K2 is
// therefore not found by name either.
TEST_F(ChannelStoreTest, ScansSkipOtherKeysAndLinesWithoutEquals) {
  Section("X1=9000 ; no\r\nK1=9080 ; City\r\nK2 just text\r\n;K3=1\r\nk4=9520 ; Retro\r\n");
  std::vector<ChannelRow> rows = ReadChannelList();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, "1");
  EXPECT_EQ(rows[1].number, "4");
  EXPECT_FALSE(FindChannelName(2).found);
}

// The second write to 5 replaces the line that the first one appended, and K1 keeps its place at
// the top. The name is stored with its own blanks, and an empty name still counts as a name, not
// as none.
TEST_F(ChannelStoreTest, WriteReplacesInPlaceOrAppends) {
  Section("K1=9080 ; City\r\nK2=9520 ; Retro\r\n");
  WriteChannel(5, 10290, "Europa+");
  WriteChannel(5, 10470, " Rock ");
  WriteChannel(1, 6680, "");
  EXPECT_EQ(dir.Read("Etheron.ini"),
            "[Etheron]\r\nChannel=1\r\n[Channels]\r\nK1=6680 ; \r\nK2=9520 ; Retro\r\nK5=10470 ;  Rock \r\n");
  ChannelName found = FindChannelName(1);
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.name, std::optional<std::string>(""));
}

TEST_F(ChannelStoreTest, WriteCreatesTheSection) {
  WriteChannel(1, 10290, "Europa+");
  EXPECT_EQ(dir.Read("Etheron.ini"), "[Channels]\r\nK1=10290 ; Europa+\r\n");
}

// Deleting goes by the key's text, ignoring case, unlike the name lookup: K7 goes first, then k7,
// and the third call finds nothing.
TEST_F(ChannelStoreTest, DeleteRemovesTheFirstMatchOnly) {
  Section("K7=9850 ; first\r\nK07=9850 ; padded\r\nk7=9000 ; second\r\nK70=1 ; longer\r\n");
  DeleteChannel(7);
  std::vector<ChannelRow> rows = ReadChannelList();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(*rows[0].name, "padded");
  EXPECT_EQ(*rows[1].name, "second");
  DeleteChannel(7);  // the lower-case key
  EXPECT_EQ(ReadChannelList().size(), 2u);
  DeleteChannel(7);  // K07 is not channel 7 here, nor is K70
  EXPECT_EQ(ReadChannelList().size(), 2u);
}

// The line without "=" has to survive too, so the raw section is compared and not the parsed rows.
TEST_F(ChannelStoreTest, DeleteOfAMissingNumberKeepsTheEntries) {
  Section("K1=9080 ; City\r\nnote\r\nK2=9520 ; Retro\r\n");
  DeleteChannel(9);
  EXPECT_THAT(SettingsFile().GetSection("Channels"),
              ::testing::ElementsAre("K1=9080 ; City", "note", "K2=9520 ; Retro"));
}

// 150 entries are far beyond the 1999 characters that once cut the list
// after about 90 of them.
TEST_F(ChannelStoreTest, EveryEntryOfALongSectionIsSeenAndKept) {
  std::string lines;
  for (int n = 1; n <= 150; ++n)
    lines += "K" + std::to_string(n) + "=10290 ; Station number " + std::to_string(n) + "\r\n";
  Section(lines);
  std::vector<ChannelRow> rows = ReadChannelList();
  ASSERT_EQ(rows.size(), 150u);
  EXPECT_EQ(rows.back().number, "150");
  EXPECT_EQ(*rows.back().name, "Station number 150");
  EXPECT_EQ(*FindChannelName(150).name, "Station number 150");
  // Deleting near the start must carry the 148 entries after it along; deleting the last one then
  // checks the far end.
  DeleteChannel(2);
  std::vector<std::string> all = SettingsFile().GetSection("Channels");
  ASSERT_EQ(all.size(), 149u);
  EXPECT_EQ(all.back(), "K150=10290 ; Station number 150");
  DeleteChannel(150);
  EXPECT_EQ(ReadChannelList().size(), 148u);
}

TEST_F(ChannelStoreTest, LongEntryIsParsedWhole) {
  std::string name(150, 'n');
  WriteChannel(3, 10290, name);
  std::vector<ChannelRow> rows = ReadChannelList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(*rows[0].name, name);
  EXPECT_EQ(*FindChannelName(3).name, name);
}

}  // namespace
