// The reverb against a fake property set: the start, the level, the stored
// environment and the menu.
#include "audio/Reverb.h"

#include <gtest/gtest.h>

#include "AudioFakes.h"
#include "TempDir.h"
#include "common/Settings.h"

namespace {

class FakeMenu : public ReverbMenu {
 public:
  bool creatable = true;
  unsigned choice = 0;
  int created = 0;
  int x = 0, y = 0;
  std::vector<std::pair<unsigned, std::string>> items;
  std::vector<unsigned> radio;  // first, last, position

  bool Create(int cx, int cy) override {
    ++created;
    x = cx;
    y = cy;
    return creatable;
  }
  void Append(unsigned command, const char* text) override { items.emplace_back(command, text); }
  void CheckRadio(unsigned first, unsigned last, unsigned position) override {
    radio = {first, last, position};
  }
  unsigned Track() override { return choice; }
};

class ReverbTest : public ::testing::Test {
 protected:
  void SetUp() override { path = dir.File("Etheron.ini"); }
  void TearDown() override { SettingsFile().SetPath({}); }
  // Starts with the fake; the settings path is resolved only by the start.
  void Start() {
    reverb.InitReverb(std::make_unique<FakeReverb>(log), [this] { SettingsFile().SetPath(path); });
  }

  TempDir dir;
  std::string path;
  RecordingHost host;
  FakeReverb::Log log;
  Reverb reverb;
  FakeMenu menu;
};

TEST_F(ReverbTest, WithoutEaxTheReverbIsAbsent) {
  const struct {
    const char* name;
    uint32_t support;
    long result;
  } cards[] = {{"no set-only", kSupportGet, 0}, {"no get", kSupportSet, 0}, {"query fails", 3, -1}};
  for (const auto& card : cards) {
    SCOPED_TRACE(card.name);
    FakeReverb::Log cardLog;
    cardLog.support = card.support;
    cardLog.supportResult = card.result;
    bool resolved = false;
    Reverb absent;
    absent.InitReverb(std::make_unique<FakeReverb>(cardLog), [&] { resolved = true; });
    EXPECT_FALSE(absent.Available());
    EXPECT_TRUE(cardLog.released);
    EXPECT_FALSE(resolved);
    EXPECT_FALSE(absent.ApplyReverb(50));
    absent.ShowReverbMenu(menu, 150);
    EXPECT_EQ(menu.created, 0);
    EXPECT_TRUE(cardLog.environments.empty());
  }
  Reverb none;
  none.InitReverb(nullptr, [] { FAIL() << "no path without a reverb"; });
  EXPECT_FALSE(none.ApplyReverb(1));
  EXPECT_FALSE(dir.Exists("Etheron.ini"));
}

TEST_F(ReverbTest, AFirstStartAppliesConcertHallAtFifteenAndStoresTheLevel) {
  Start();
  ASSERT_TRUE(reverb.Available());
  EXPECT_EQ(log.environments, std::vector<uint32_t>{7});
  EXPECT_EQ(log.volumes, std::vector<float>{0.15f});
  EXPECT_EQ(dir.Read("Etheron.ini"), "[EAX]\r\nReverb=15\r\n");
}

TEST_F(ReverbTest, TheStoredEnvironmentReachesTheDriverAsItStands) {
  const struct {
    const char* env;
    uint32_t applied;
  } stored[] = {{"22 ; Underwater", 22}, {"Hall", 0}, {"31 ; beyond the table", 31}, {"0x3", 3}};
  for (const auto& s : stored) {
    SCOPED_TRACE(s.env);
    dir.Write("Etheron.ini", std::string("[EAX]\r\nEnv=") + s.env + "\r\nReverb=100\r\n");
    log = {};
    Start();
    EXPECT_EQ(log.environments, std::vector<uint32_t>{s.applied});
    EXPECT_EQ(log.volumes, std::vector<float>{1.0f});
    EXPECT_EQ(reverb.Level(), 100);
  }
}

TEST_F(ReverbTest, ChoosingFromTheMenuStoresAndAppliesTheEnvironment) {
  Start();
  reverb.ApplyReverb(40);
  log.driverEnvironment = 5;
  menu.choice = 23;  // "Underwater"
  reverb.ShowReverbMenu(menu, (0u << 16) | 150u);
  EXPECT_EQ(menu.x, 150);
  EXPECT_EQ(menu.y, 0);
  ASSERT_EQ(menu.items.size(), 26u);
  for (unsigned i = 0; i < 26; ++i) {
    EXPECT_EQ(menu.items[i].first, i + 1);
    EXPECT_EQ(menu.items[i].second, kEnvironmentTable[i]);
  }
  EXPECT_EQ(menu.items[7].second, "Concert Hall");
  EXPECT_EQ(menu.items[25].second, "Psychotic");
  // The group spans the 26 items, positions 0 to 25.
  EXPECT_EQ(menu.radio, (std::vector<unsigned>{0, 25, 5}));
  EXPECT_EQ(SettingsFile().GetString(kEaxSection, "Env", ""), "22 ; Underwater");
  EXPECT_EQ(log.environments.back(), 22u);
  EXPECT_EQ(log.volumes.back(), 0.40f);
  EXPECT_EQ(SettingsFile().GetInt(kEaxSection, "Reverb", 0), 40u);
}

TEST_F(ReverbTest, ADismissedMenuChangesNothing) {
  Start();
  std::string before = dir.Read("Etheron.ini");
  size_t applied = log.environments.size();
  for (unsigned outcome : {0u, 27u}) {
    menu.choice = outcome;
    reverb.ShowReverbMenu(menu, 150);
  }
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
  EXPECT_EQ(log.environments.size(), applied);
}

TEST_F(ReverbTest, TheCheckFollowsTheDriverAndFallsBackToGeneric) {
  dir.Write("Etheron.ini", "[EAX]\r\nEnv=3 ; Bath Room\r\n");
  Start();
  log.driverEnvironment = 12;
  reverb.ShowReverbMenu(menu, 0);
  EXPECT_EQ(menu.radio[2], 12u);
  log.getFails = true;
  reverb.ShowReverbMenu(menu, 0);
  EXPECT_EQ(menu.radio[2], 0u);
}

TEST_F(ReverbTest, NoMenuGivesThe123BoxAndNothingElse) {
  Start();
  menu.creatable = false;
  menu.choice = 5;
  reverb.ShowReverbMenu(menu, 0xFFF6FF38u);  // (-200, -10)
  EXPECT_EQ(menu.x, -200);
  EXPECT_EQ(menu.y, -10);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "123");
  EXPECT_EQ(host.boxes[0].caption, "123");
  EXPECT_EQ(host.boxes[0].style, kBoxOk);
  EXPECT_TRUE(menu.items.empty());
  EXPECT_EQ(SettingsFile().GetString(kEaxSection, "Env", "none"), "none");
}

}  // namespace

namespace {

// Whether the stage still sounds 600 ms after a burst of tone.
bool RingsOn(ReverbStage& stage) {
  std::vector<int16_t> samples(2 * 44100, 0);
  for (size_t f = 0; f < 4410; ++f)
    samples[2 * f] = samples[2 * f + 1] = static_cast<int16_t>(8000 * ((f / 50) % 2 ? 1 : -1));
  for (size_t at = 0; at < samples.size(); at += 882) stage.Process(samples.data() + at, 441, 44100);
  int late = 0;
  for (size_t i = 2 * 30870; i < samples.size(); ++i) late = std::max(late, std::abs(int{samples[i]}));
  return late > 30;
}

TEST_F(ReverbTest, WithoutEaxTheMenuAndTheLevelDriveTheSoftwareReverb) {
  ReverbStage stage;
  Reverb software;
  bool resolved = false;
  software.InitReverb(nullptr, [&] { resolved = true, SettingsFile().SetPath(path); }, &stage);
  EXPECT_TRUE(resolved);
  EXPECT_TRUE(software.Available());
  EXPECT_FALSE(software.HasEax());
  EXPECT_EQ(software.Level(), 15);
  EXPECT_TRUE(RingsOn(stage)) << "Concert Hall at 15";
  EXPECT_FALSE(dir.Exists("Etheron.ini")) << "a start writes nothing";

  // The menu checks the stored environment and stores the choice.
  menu.choice = 2;  // Padded Cell
  software.ShowReverbMenu(menu, 150);
  ASSERT_EQ(menu.items.size(), 26u);
  EXPECT_EQ(menu.radio, (std::vector<unsigned>{0, 25, 7}));
  EXPECT_EQ(SettingsFile().GetString(kEaxSection, "Env", "", 64), "1 ; Padded Cell");
  EXPECT_FALSE(RingsOn(stage)) << "a padded cell is dead at 15";
  menu.choice = 11;  // Hangar
  software.ShowReverbMenu(menu, 150);
  EXPECT_EQ(menu.radio[2], 1u);
  EXPECT_TRUE(RingsOn(stage));

  EXPECT_TRUE(software.ApplyReverb(0));
  EXPECT_FALSE(RingsOn(stage)) << "off";
  EXPECT_EQ(SettingsFile().GetInt(kEaxSection, "Reverb", 99), 0u);
  // A stored number past the table sounds as the default environment.
  SettingsFile().WriteString(kEaxSection, "Env", "40");
  EXPECT_TRUE(software.ApplyReverb(15));
  EXPECT_TRUE(RingsOn(stage));
}

}  // namespace
