// The band survey on the real TunerCard over the simulated card, through the
// panel's core: what it finds, how it joins the channel store, how it stops.
#include "survey/BandSurvey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PanelOnCard.h"
#include "common/Settings.h"
#include "radio/ChannelStore.h"
#include "radio/CommandIds.h"
#include "tuner/Bt848.h"

namespace {

struct Station {
  Frequency frequency;
  bool stereo;
};

// Both FM ranges of the default profile (64.00-77.00, 90.01-110.00): the
// ends of each, pairs 150 and 200 kHz apart, stations between two sweep
// points and on them, mono ones.
const Station kStations[] = {
    {6400, true}, {6690, false}, {7010, true}, {7025, true}, {7700, false}, {9005, true},
    {9500, true}, {9515, false}, {9850, true}, {9870, true}, {10290, true}, {11000, true},
};

std::vector<FoundStation> Expected() {
  std::vector<FoundStation> found;
  for (const Station& s : kStations) found.push_back({s.frequency, s.stereo});
  return found;
}

class BandSurveyTest : public PanelOnCardTest {
 protected:
  void SetUp() override {
    PanelOnCardTest::SetUp();
    SIM(*sim, SimClearStations)();
    for (const Station& s : kStations) SIM(*sim, SimSetStation)(s.frequency, s.stereo, "");
  }
  std::string ChannelsText() const {
    std::string text;
    for (const std::string& entry : SettingsFile().GetSection(kChannelsSection)) text += entry + "\n";
    return text;
  }
};

}  // namespace

TEST_F(BandSurveyTest, FindsExactlyTheStationsWithTheirStereoFlags) {
  // Surveyed in mono, the stereo bit would never show: the survey sweeps in
  // stereo and gives the mono choice back.
  SettingsFile().WriteInt(kMainSection, "Stereo", 0);
  Open();
  ASSERT_TRUE(card.IsOpen());
  card.SetFrequency(10470);
  panel.OnCommand(kCmdFindStations);

  EXPECT_EQ(LastSurvey(), Expected());
  EXPECT_EQ(counters.scanning, 0);
  EXPECT_EQ(card.Stereo(), 0);
  EXPECT_EQ(SettingsFile().GetInt(kMainSection, "Stereo", 9), 0u);
  // A completed survey tunes back to where it started.
  EXPECT_EQ(TunedOnCard(), 10470);
  ASSERT_FALSE(view.progress.empty());
  EXPECT_FALSE(view.progress.back().running);
  EXPECT_EQ(view.progress.back().reached, 11000);
  EXPECT_EQ(view.progress.back().found, 12);
  EXPECT_TRUE(view.listOpen);
  // The hint names the band the profile gave the sweep.
  EXPECT_EQ(view.hint, "12 stations found, 12 new channels; FM ranges 64.00-77.00 and 90.01-110.00 MHz");
}

// Pairs 100, 150 and 200 kHz apart at both ends of both ranges, on and off
// the 100 kHz grid (the upper range's sweep points are 90.05, 90.15, ...,
// so its stations on the 100 kHz grid all lie between two points). Each
// pair lies 350 kHz or more from the next, beyond the lock range. The
// reading between two stations follows the nearest, and a tie the first
// in the table: each table is swept in both orders.
TEST_F(BandSurveyTest, FindsBothStationsOfEveryClosePair) {
  const std::vector<std::vector<Frequency>> tables = {
      {6400, 6410, 6450, 6465, 6500, 6520, 6560, 6570, 6610, 6625, 6660, 6680, 6715, 6725},
      {6405, 6415, 7680, 7700},
      {7560, 7575, 7615, 7625, 7685, 7695},
      {7580, 7600, 7635, 7650, 7690, 7700},
      {9005, 9015, 9050, 9060, 9100, 9115, 9150, 9165, 9200, 9220, 9260, 9280},
      {9010, 9020, 9055, 9070, 9105, 9125},
      {10800, 10820, 10855, 10870, 10905, 10915, 10945, 10955, 10990, 11000},
      {10930, 10945, 10980, 11000},
      {10985, 11000},
  };
  for (const std::vector<Frequency>& table : tables) {
    for (bool reversed : {false, true}) {
      SIM(*sim, SimClearStations)();
      std::vector<Frequency> order = table;
      if (reversed) std::reverse(order.begin(), order.end());
      for (Frequency f : order) SIM(*sim, SimSetStation)(f, 1, "");
      SettingsFile().WriteSection(kChannelsSection, {});
      Open();
      panel.OnCommand(kCmdFindStations);
      std::vector<Frequency> found;
      for (const FoundStation& s : LastSurvey()) found.push_back(s.frequency);
      EXPECT_EQ(found, table) << "from " << table.front() << (reversed ? ", reversed" : "");
    }
  }
}

TEST_F(BandSurveyTest, FindsNothingInAnEmptyBandAndSweepsOnce) {
  SIM(*sim, SimClearStations)();
  Open();
  int64_t before = host.now;
  panel.OnCommand(kCmdFindStations);
  EXPECT_TRUE(LastSurvey().empty());
  EXPECT_EQ(ChannelsText(), "");
  // 64.00-77.00 and 90.05-110.00 in 100 kHz steps, plus each range's top:
  // a tune and a status read per point and the tune back, each transfer
  // holding the bus for the card profile's 10 ms (the host's clock moves
  // only by the bus's waits).
  int64_t points = 131 + 200 + 1;
  int64_t transfers = 2 * points + 2;
  EXPECT_LE(host.now - before, transfers * 10000);
  EXPECT_GT(host.now - before, (transfers - 4) * 10000);
}

TEST_F(BandSurveyTest, NewStationsTakeTheFreeNumbersAndStoredChannelsStayAsTheyAre) {
  const std::string stored =
      "K1=10290 ; Europa+\n"  // on a station: not added again
      "K3=9853 ; Mine\n"      // 30 kHz from 98.50 MHz
      "k5=7000 ; lower case key\n"
      "K07=8000 ; padded number\n"
      "K9=abc\n";
  std::string file = "[Channels]\r\n";
  for (size_t at = 0, end; (end = stored.find('\n', at)) != std::string::npos; at = end + 1)
    file += stored.substr(at, end - at) + "\r\n";
  dir.Write("Etheron.ini", file);
  Open();
  panel.OnCommand(kCmdFindStations);

  std::string expected = stored +
                         "K2=6400 ; FM 64.00\n"
                         "K4=6690 ; FM 66.90\n"
                         "K6=7010 ; FM 70.10\n"
                         "K8=7025 ; FM 70.25\n"
                         "K10=7700 ; FM 77.00\n"
                         "K11=9005 ; FM 90.05\n"
                         "K12=9500 ; FM 95.00\n"
                         "K13=9515 ; FM 95.15\n"
                         "K14=9870 ; FM 98.70\n"
                         "K15=11000 ; FM 110.00\n";
  EXPECT_EQ(ChannelsText(), expected);
  EXPECT_EQ(view.storedRows, (std::vector<int>{2, 4, 6, 8, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(view.progress.back().stored, 10);
}

TEST_F(BandSurveyTest, EscapeOrASecondFindStopsPartwayAndKeepsWhatItFound) {
  for (int stop : {kCmdEscape, kCmdFindStations}) {
    SettingsFile().WriteSection(kChannelsSection, {});
    Open();
    // The command arrives through the pump once the sweep passed 95.50 MHz.
    pump.onPass = [&](int) {
      if (card.CurrentFrequency() > 9550 && card.CurrentFrequency() < 9800) panel.OnCommand(stop);
    };
    panel.OnCommand(kCmdFindStations);
    pump.onPass = nullptr;

    std::vector<FoundStation> all = Expected();
    std::vector<FoundStation> below(all.begin(), all.begin() + 8);
    EXPECT_EQ(LastSurvey(), below) << stop;
    EXPECT_EQ(ReadChannelList().size(), 8u) << stop;
    EXPECT_EQ(counters.scanning, 0) << stop;
    EXPECT_FALSE(view.progress.back().running) << stop;
    EXPECT_EQ(view.progress.back().end, SurveyEnd::Stopped) << stop;
    EXPECT_EQ(view.hint.rfind("Stopped at ", 0), 0u) << view.hint;
    EXPECT_NE(view.hint.find(": 8 stations found, 8 new channels"), std::string::npos) << view.hint;
    // Stopped, the tuner stays where the survey stood, as a scan does.
    EXPECT_GT(card.CurrentFrequency(), 9550) << stop;
    EXPECT_LT(card.CurrentFrequency(), 9850) << stop;
    EXPECT_TRUE(view.endCodes.empty()) << stop;  // Escape stopped the survey, not the panel
  }
}

TEST_F(BandSurveyTest, WithoutACardItSaysSoAndDoesNothing) {
  SIM(*sim, SimSetDeviceId)(0);
  Open();
  SIM(*sim, SimClearTrace)();
  panel.OnCommand(kCmdFindStations);
  EXPECT_EQ(view.hint, "BT848 not found");
  EXPECT_TRUE(sim->Trace().empty());
  EXPECT_EQ(ChannelsText(), "");
  EXPECT_TRUE(view.progress.empty());
  EXPECT_FALSE(view.listOpen);
}

// What could not be stored is said, never counted as stored: channels 1 to
// 97 taken (their names carry the section past 1999 characters, where it
// was once cut), and a settings file that refuses every write.
TEST_F(BandSurveyTest, TheEndSaysWhatCouldNotBeStored) {
  std::string file = "[Channels]\r\n";
  for (int n = 1; n <= 97; ++n)
    file += "K" + std::to_string(n) + "=" + std::to_string(20000 + n) + " ; A station with a rather long name\r\n";
  dir.Write("Etheron.ini", file);
  Open();
  panel.OnCommand(kCmdFindStations);
  EXPECT_EQ(view.storedRows, (std::vector<int>{98, 99}));
  EXPECT_EQ(ReadChannelFrequency(98, 0), 6400);
  EXPECT_EQ(ReadChannelFrequency(99, 0), 6690);
  EXPECT_EQ(view.hint,
            "12 stations found, 2 new channels, 10 not stored: channels 1 to 99 are taken; FM ranges "
            "64.00-77.00 and 90.01-110.00 MHz");

  // A folder where the settings file should be: every write fails.
  view.storedRows.clear();
  std::filesystem::create_directory(dir.File("Blocked.ini"));
  SettingsFile().SetPath(dir.File("Blocked.ini"));
  Open();
  panel.OnCommand(kCmdFindStations);
  EXPECT_EQ(LastSurvey(), Expected());
  EXPECT_TRUE(view.storedRows.empty());
  EXPECT_EQ(view.hint,
            "12 stations found, 0 new channels, 12 not stored: the settings file could not be written; FM "
            "ranges 64.00-77.00 and 90.01-110.00 MHz");
}

// A bus whose I2C reads stop being acknowledged once told so.
struct DeafRead {
  static uint32_t Read(uint32_t offset) {
    uint32_t value = real(offset);
    return deaf && offset == bt848::INT_STAT ? value & ~bt848::INT_STAT_RACK : value;
  }
  static inline CardBus::MemoryReadFn real = nullptr;
  static inline bool deaf = false;
} deafRead;

// A tuner that does not answer (a wrong address in the profile, or one
// that stops answering) ends the survey at once instead of reading "no
// station" at every point and calling the band empty.
TEST_F(BandSurveyTest, ATunerThatDoesNotAnswerEndsItAndSaysSo) {
  CardProfile c;
  TunerProfile wrong;
  wrong.I2C = 0xC4;
  card.Open(&c, &wrong);
  ASSERT_TRUE(card.IsOpen());
  panel.OnCommand(kCmdFindStations);
  EXPECT_EQ(view.hint,
            "The card did not answer at 64.00 MHz: 0 stations found, 0 new channels; FM ranges 64.00-77.00 "
            "and 90.01-110.00 MHz");
  EXPECT_EQ(view.progress.back().end, SurveyEnd::CardFailed);
  EXPECT_EQ(counters.scanning, 0);

  // Then a tuner that stops answering half-way.
  deafRead.real = reinterpret_cast<CardBus::MemoryReadFn>(sim->Symbol("memoryRead"));
  deafRead.deaf = false;
  loader.replaced["memoryRead"] = reinterpret_cast<void*>(&DeafRead::Read);
  Open();
  pump.onPass = [&](int) {
    if (card.CurrentFrequency() > 9550) deafRead.deaf = true;
  };
  panel.OnCommand(kCmdFindStations);
  pump.onPass = nullptr;
  std::vector<FoundStation> all = Expected();
  EXPECT_EQ(LastSurvey(), std::vector<FoundStation>(all.begin(), all.begin() + 8));
  EXPECT_EQ(view.hint.rfind("The card did not answer at 95.", 0), 0u) << view.hint;
  EXPECT_NE(view.hint.find(": 8 stations found, 8 new channels"), std::string::npos) << view.hint;
}

// An Apply on the sheet re-opens the card, perhaps with other ranges: the
// survey stops there rather than sweep on with the old ones.
TEST_F(BandSurveyTest, ACardOpenedAgainStopsIt) {
  Open();
  pump.onPass = [&](int) {
    if (card.CurrentFrequency() > 9550 && card.CurrentFrequency() < 9800) Open();
  };
  panel.OnCommand(kCmdFindStations);
  pump.onPass = nullptr;
  std::vector<FoundStation> all = Expected();
  EXPECT_EQ(LastSurvey(), std::vector<FoundStation>(all.begin(), all.begin() + 8));
  EXPECT_EQ(view.progress.back().end, SurveyEnd::CardReopened);
  EXPECT_EQ(counters.scanning, 0);
  EXPECT_EQ(view.hint.rfind("Stopped at 95.", 0), 0u) << view.hint;
  EXPECT_NE(view.hint.find(", the card was opened again: 8 stations found, 8 new channels"), std::string::npos)
      << view.hint;
}

// After the sweep each new channel is named by its station's PS, confirmed
// within 2 s; a station without RDS keeps its frequency's name, a stored
// channel is never changed, and a card without the chip tunes nothing more.
TEST_F(BandSurveyTest, TheNamingPassNamesNewChannelsByTheirStations) {
  int64_t withoutChip = 0;
  for (bool chip : {false, true}) {
    SIM(*sim, SimClearStations)();
    SIM(*sim, SimSetStation)(9500, 1, "Retro Gold");
    SIM(*sim, SimSetStation)(10290, 1, "Europa+");
    SIM(*sim, SimSetStation)(10470, 1, "Rock Line");
    SIM(*sim, SimSetStation)(6690, 0, "Volna");
    SimRds silent{};
    SIM(*sim, SimSetRds)(6690, &silent);
    SimRds rock{};
    SIM(*sim, SimGetRds)(10470, &rock);
    rock.pty = 5;
    SIM(*sim, SimSetRds)(10470, &rock);
    SIM(*sim, SimSetRdsAddress)(chip ? 0x10 : 0);
    // The chip's blocks follow the test's clock, which the bus's pauses move.
    host.moved = [&](int64_t now) { SIM(*sim, SimSetRdsClock)(now); };
    SettingsFile().WriteSection(kChannelsSection, {"K1=10290 ; Mine"});
    Open();
    card.SetFrequency(10170);
    SIM(*sim, SimClearTrace)();
    int64_t start = host.now;
    panel.OnCommand(kCmdFindStations);

    std::string expected = chip ? "K1=10290 ; Mine\nK2=6690 ; FM 66.90\nK3=9500 ; RETRO GO\nK4=10470 ; ROCK LIN\n"
                                : "K1=10290 ; Mine\nK2=6690 ; FM 66.90\nK3=9500 ; FM 95.00\nK4=10470 ; FM 104.70\n";
    EXPECT_EQ(ChannelsText(), expected) << chip;
    EXPECT_EQ(TunedOnCard(), 10170);
    // The types heard are kept for the band view: the stored channel's
    // station is not visited, the one without RDS has none.
    EXPECT_EQ(session.LearntPty(10470), chip ? 5 : -1);
    EXPECT_EQ(session.LearntPty(9500), chip ? 0 : -1);
    EXPECT_EQ(session.LearntPty(10290), -1);
    EXPECT_EQ(session.LearntPty(6690), -1);
    // The station without RDS costs its 2 s, the others at most as much.
    if (!chip) {
      withoutChip = host.now - start;
    } else {
      EXPECT_GE(host.now - start - withoutChip, 2000000);
      EXPECT_LE(host.now - start - withoutChip, 3 * 2000000 + 100000);
    }
    host.moved = nullptr;
  }
}
