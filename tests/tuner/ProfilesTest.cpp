#include "tuner/Profiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "common/FileSystem.h"
#include "common/Settings.h"
#include "tuner/TunerCard.h"

namespace {

using ::testing::ElementsAre;

class ProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsFile().SetPath(dir.File("Etheron.ini")); }
  void TearDown() override { SettingsFile().SetPath({}); }
  TempDir dir;
};

TEST_F(ProfilesTest, SaveWritesKeysInOrderAndTextForm) {
  SaveTunerProfile("Philips SECAM", TunerProfile{});
  SaveCardProfile("AverMedia TV-Phone", CardProfile{});
  EXPECT_EQ(dir.Read("Etheron.ini"),
            "[Philips SECAM]\r\nI2C=0xC2\r\nStepSize1=0x8A\r\nStepSize2=0x8C\r\nStepSize3=0x8E\r\n"
            "SS_FM=1\r\nSS_FL=0\r\nSS_FH=2\r\nSS_FU=2\r\nMono=0xA7\r\nStereo=0xA5\r\nUHF=0x30\r\n"
            "VHFH=0x90\r\nVHFL=0xA0\r\nFM1=6400\r\nFL1=7700\r\nFM2=9000\r\nFL2=11000\r\nFH=19500\r\n"
            "FU=46325\r\nFU2=80000\r\n"
            "[AverMedia TV-Phone]\r\nUseRemote=0\r\nOutEn=0xF\r\nOutMask=0x0\r\naMux0=0x4\r\naMux1=0x0\r\n"
            "aMux2=0x0\r\naMute=0x2\r\naMask=0xF\r\nvMux0=0x40\r\nvMux1=0x60\r\nvMux2=0x20\r\nvMask=0x60\r\n"
            "Delay=10\r\n");
}

TEST_F(ProfilesTest, SaveKeepsOtherKeysAndNegativeValuesRoundTrip) {
  dir.Write("Etheron.ini", "[Card]\r\nNote=mine\r\nDelay=99\r\n");
  CardProfile card;
  card.UseRemote = -1;
  card.aMask = -1;
  card.Delay = 0;
  SaveCardProfile("Card", card);
  EXPECT_EQ(SettingsFile().GetString("Card", "Note", ""), "mine");
  EXPECT_EQ(SettingsFile().GetString("Card", "aMask", ""), "0xFFFFFFFF");
  CardProfile loaded = LoadCardProfile("Card");
  EXPECT_EQ(loaded.UseRemote, -1);
  EXPECT_EQ(loaded.aMask, -1);
  EXPECT_EQ(loaded.Delay, 0);
}

TEST_F(ProfilesTest, LoadReadsNumbersAndKeepsLowBytes) {
  dir.Write("Etheron.ini", "[T]\r\nI2C=0x1C2\r\nSS_FM=2\r\nFM1=0x1900\r\nMono=300\r\nFU2=junk\r\n");
  TunerProfile t = LoadTunerProfile("T");
  EXPECT_EQ(t.I2C, 0xC2);
  EXPECT_EQ(t.SS_FM, 2);
  EXPECT_EQ(t.FM1, 0x1900);
  EXPECT_EQ(t.Mono, 300 & 0xFF);
  EXPECT_EQ(t.FU2, 0);        // a value that is not a number reads 0
  EXPECT_EQ(t.Stereo, 0xA5);  // missing: the default
}

TEST_F(ProfilesTest, MissingSectionGivesDefaults) {
  TunerProfile t = LoadTunerProfile(ReadProfileName("Tuner", kDefaultProfileName));
  CardProfile c = LoadCardProfile(ReadProfileName("TVCard", kDefaultProfileName));
  EXPECT_EQ(t.I2C, 0xC2);
  EXPECT_EQ(t.FU, 46325);
  EXPECT_EQ(c.aMux0, 0x4);
  EXPECT_EQ(c.Delay, 10);
  EXPECT_FALSE(dir.Exists("Etheron.ini"));
}

TEST_F(ProfilesTest, ProfileNameIsCutAtSemicolonAndTrimmed) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {"Tuner=   Philips SECAM ; my old one", "Philips SECAM"},
      {"Tuner=A;B;C", "A"},
      {"Tuner=; nothing", ""},
      {"Other=x", "AverMedia TV-Phone"},
  };
  for (const Case& c : cases) {
    dir.Write("Etheron.ini", std::string("[Etheron]\r\n") + c.stored + "\r\n");
    EXPECT_EQ(ReadProfileName("Tuner", kDefaultProfileName), c.expected) << c.stored;
  }
}

TEST_F(ProfilesTest, ListProfilesByMarkerKey) {
  dir.Write("Etheron.ini",
            "[Etheron]\r\nTuner=Philips SECAM\r\n"
            "[Philips SECAM]\r\nI2C=0xC2\r\n"
            "[Plain Card]\r\nOutMask=0x0\r\n"
            "[Both]\r\nI2C=0xC0\r\nOutMask=0\r\n"
            "[Marked Out]\r\nI2C=123456\r\n"
            "[Channels]\r\nK1=10290 ; Europa+\r\n");
  EXPECT_THAT(ListProfiles(kTunerMarkerKey), ElementsAre("Philips SECAM", "Both"));
  EXPECT_THAT(ListProfiles(kCardMarkerKey), ElementsAre("Plain Card", "Both"));
}

TEST_F(ProfilesTest, ListStopsAtASectionWithoutName) {
  dir.Write("Etheron.ini", "[A]\r\nI2C=1\r\n[]\r\nx=1\r\n[B]\r\nI2C=2\r\n");
  EXPECT_THAT(ListProfiles(kTunerMarkerKey), ElementsAre("A"));
}

std::string Ranges(const TunerProfile& profile) {
  std::string text;
  for (const FrequencyRange& r : FmRanges(profile))
    text += std::to_string(r.low) + "-" + std::to_string(r.high) + " ";
  return text;
}

// A file from before the chip's key probes as it always did; what the sheet
// stores reads back the same, and a hand-written value in either address
// form is taken, anything else probes.
TEST_F(ProfilesTest, TheRdsChipsAddressRoundTripsAndAnythingElseProbes) {
  dir.Write("Etheron.ini", "[Old]\r\nOutMask=0x0\r\n");
  EXPECT_EQ(LoadCardProfile("Old").RDS, kRdsProbe);
  for (int32_t choice : {kRdsNone, int32_t{0x10}, int32_t{0x11}, kRdsProbe}) {
    CardProfile card;
    card.RDS = choice;
    SaveCardProfile("Card", card);
    EXPECT_EQ(LoadCardProfile("Card").RDS, choice);
    EXPECT_EQ(LoadCardProfile("Card", kPluginCardUse).RDS, choice);
  }
  EXPECT_EQ(SettingsFile().GetString("Card", "RDS", "(missing)"), "(missing)");
  const struct {
    const char* text;
    int32_t choice;
  } kTexts[] = {{"none", kRdsNone}, {" NONE ", kRdsNone}, {"0x10", 0x10}, {"0x11", 0x11}, {"0x20", 0x10},
                {"0x21", 0x10},     {"0x22", 0x11},      {"0x23", 0x11}, {"0x12", kRdsProbe}, {"16", kRdsProbe},
                {"0x", kRdsProbe},  {"0x10z", kRdsProbe}, {"0x -1", kRdsProbe}, {"", kRdsProbe}};
  for (const auto& t : kTexts) EXPECT_EQ(RdsChoiceOf(t.text), t.choice) << t.text;
}

// The shipped settings keep the default profile as stored files know it and
// offer a tuner profile for the 87.5 to 108 MHz band beside it.
TEST_F(ProfilesTest, TheShippedSettingsHoldBothBands) {
  std::string shipped;
  ASSERT_TRUE(ReadWholeFile(SHIPPED_SETTINGS, shipped));
  dir.Write("Etheron.ini", shipped);
  EXPECT_THAT(ListProfiles(kTunerMarkerKey), ElementsAre("AverMedia TV-Phone", "TV-Phone 87.5-108 MHz"));
  EXPECT_THAT(ListProfiles(kCardMarkerKey), ElementsAre("AverMedia TV-Phone"));
  EXPECT_EQ(Ranges(LoadTunerProfile("AverMedia TV-Phone")), "6400-7700 9001-11000 ");
  EXPECT_EQ(Ranges(LoadTunerProfile("TV-Phone 87.5-108 MHz")), "8750-10800 ");
  EXPECT_EQ(ReadProfileName("Tuner", kDefaultProfileName), "AverMedia TV-Phone");
}

}  // namespace

TEST(FmRangesTest, TheBandTableRowsThatTuneInAnFmBand) {
  struct Case {
    const char* what;
    int32_t FM1, FL1, FM2, FL2, FU2;
    std::vector<std::pair<Frequency, Frequency>> ranges;
  } cases[] = {
      {"default profile", 6400, 7700, 9000, 11000, 80000, {{6400, 7700}, {9001, 11000}}},
      {"no VHF gap: one range", 8750, 9000, 9000, 10800, 80000, {{8750, 10800}}},
      {"top of the tuner inside the second", 6400, 7700, 9000, 11000, 10000, {{6400, 7700}, {9001, 10000}}},
      {"bottom of the tuner above the first", 8000, 7700, 9000, 11000, 80000, {{9001, 11000}}},
  };
  for (const Case& c : cases) {
    TunerProfile t;
    t.FM1 = c.FM1;
    t.FL1 = c.FL1;
    t.FM2 = c.FM2;
    t.FL2 = c.FL2;
    t.FU2 = c.FU2;
    std::vector<std::pair<Frequency, Frequency>> got;
    for (const FrequencyRange& r : FmRanges(t)) got.emplace_back(r.low, r.high);
    EXPECT_EQ(got, c.ranges) << c.what;
  }
}
