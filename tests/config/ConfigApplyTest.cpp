// The pages' applies on the real TunerCard over the simulated card: what
// reaches the settings file and the card, and a card that has gone.
#include "config/ConfigPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SimFixture.h"
#include "common/Settings.h"
#include "session/CardRadio.h"

namespace {

class ConfigApplyTest : public SimCardTest {
 protected:
  void Open(CardProfile c = {}, TunerProfile t = {}) {
    card.Open(&c, &t);
    ASSERT_TRUE(card.IsOpen());
  }
  bool Sent(uint32_t i2cValue) const {
    auto values = sim->I2CValues();
    return std::find(values.begin(), values.end(), i2cValue) != values.end();
  }
  std::string Key(const char* section, const char* key) const {
    return SettingsFile().GetString(section, key, "<none>");
  }

  TunerCard card;
  // As in the program, where the panel's radio keeps "Freq" of every tune.
  CardRadio radio{card};
};

TEST_F(ConfigApplyTest, TunerApplySavesNamesReopensAndTunesBack) {
  CardProfile own;
  own.aMux0 = 0x5;  // not the default, which a fresh record would hold as well
  Open(own);
  card.SetFrequency(10290);
  TunerProfile fine;
  fine.SS_FM = 0;  // 31.25 kHz steps in the FM ranges
  SIM(*sim, SimClearTrace)();

  EXPECT_TRUE(ApplyTunerProfile(card, "Fine Steps", fine));

  std::vector<std::string> keys = SettingsFile().GetSection("Fine Steps");
  EXPECT_EQ(keys.size(), 20u);
  EXPECT_EQ(keys.front(), "I2C=0xC2");
  EXPECT_EQ(keys[4], "SS_FM=0");
  EXPECT_EQ(keys.back(), "FU2=80000");
  EXPECT_EQ(Key(kMainSection, "Tuner"), "Fine Steps");
  EXPECT_EQ(ListProfiles(kTunerMarkerKey), std::vector<std::string>{"Fine Steps"});
  // Back on 102.90 MHz with StepSize1 and factor 32: (102.9 + 10.7 + 0.03125) x 32 + 0.1.
  EXPECT_EQ(card.CurrentFrequency(), 10290);
  EXPECT_EQ(Key(kMainSection, "Freq"), "10290");
  EXPECT_TRUE(Sent(0xC28AA587));
  EXPECT_EQ(sim->I2CValues().back(), 0xC20E3487u);
  EXPECT_EQ(card.StepIndex(), 0);
  EXPECT_EQ(card.CardRecord().aMux0, 0x5) << "the card keeps its own record";
}

TEST_F(ConfigApplyTest, CardApplyKeepsTheFieldsWithoutControls) {
  SettingsFile().WriteString("Old Card", "aMux1", "0x11");
  SettingsFile().WriteString("Old Card", "vMux2", "0x33");
  SettingsFile().WriteString("Old Card", "UseRemote", "3");
  SettingsFile().WriteString("Old Card", "OutMask", "0x0");
  TunerProfile own;
  own.FU2 = 79000;  // not the default, which a fresh record would hold as well
  Open({}, own);
  card.SetFrequency(9850);
  CardProfile loaded = LoadCardProfile("Old Card");
  loaded.UseRemote = kNoRemoteChoice;  // no button selected
  loaded.Delay = 0;
  loaded.aMask = 0x000F;

  EXPECT_TRUE(ApplyCardProfile(card, "Old Card", loaded));

  EXPECT_EQ(Key("Old Card", "aMux1"), "0x11");
  EXPECT_EQ(Key("Old Card", "vMux2"), "0x33");
  EXPECT_EQ(Key("Old Card", "UseRemote"), "-1");
  EXPECT_EQ(Key("Old Card", "Delay"), "0");
  EXPECT_EQ(Key(kMainSection, "TVCard"), "Old Card");
  EXPECT_EQ(card.CurrentFrequency(), 9850);
  EXPECT_EQ(card.CardRecord().Delay, 0);
  EXPECT_EQ(card.TunerRecord().FU2, 79000) << "the card keeps its own tuner record";
  // A tune across bands: the divider follows the band bytes without a pause.
  host.waits.clear();
  card.SetFrequency(8750);
  EXPECT_EQ(sim->I2CValues().back(), 0xC20EF987u);
  EXPECT_TRUE(host.waits.empty());
}

TEST_F(ConfigApplyTest, GoneCardSkipsTheTuneBack) {
  Open();
  card.SetFrequency(10470);
  // Not the card's frequency, so that a tune back, which stores its
  // frequency before it reaches the bus, would show here too.
  SettingsFile().WriteString(kMainSection, "Freq", "9850");
  SIM(*sim, SimSetDeviceId)(0);
  SIM(*sim, SimClearTrace)();

  EXPECT_FALSE(ApplyTunerProfile(card, "Philips SECAM", TunerProfile{}));

  EXPECT_FALSE(card.IsOpen());
  EXPECT_EQ(Key(kMainSection, "Tuner"), "Philips SECAM") << "the profile is saved all the same";
  EXPECT_EQ(Key(kMainSection, "Freq"), "9850") << "kept for the next opening";
  EXPECT_TRUE(sim->Trace().empty()) << "nothing reached the card";
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ConfigApplyTest, TheCardIsSaidMissingUnlessTheDriverSaidWhy) {
  Open();
  EXPECT_FALSE(SayCardMissing(card));
  SIM(*sim, SimSetDeviceId)(0);
  ApplyTunerProfile(card, "Philips SECAM", TunerProfile{});
  EXPECT_TRUE(SayCardMissing(card));
  EXPECT_TRUE(host.boxes.empty());
  loader.failLoad = true;
  ApplyCardProfile(card, "AverMedia TV-Phone", CardProfile{});
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Error load DLL");
  EXPECT_FALSE(SayCardMissing(card)) << "after the driver's own box";
}

TEST(ProfileName, RefusesNamesNoReadWouldFind) {
  EXPECT_FALSE(ProfileNameProblem("Philips SECAM"));
  EXPECT_FALSE(ProfileNameProblem("  Tuner 2  "));
  EXPECT_FALSE(ProfileNameProblem("Etheron 2"));
  EXPECT_FALSE(ProfileNameProblem("My Channels"));
  for (const char* bad : {"", "   "}) EXPECT_EQ(ProfileNameProblem(bad), "Please enter a name for the profile.");
  const std::string kUnreadable = "A profile name cannot contain ';' or ']'. Please enter another name.";
  for (const char* bad : {"Philips; mine", "a]b", "Tab\tName", "\t", " \t ", "Bell\a", "Del\x7F", "Etheron",
                          "  etheron ", "CHANNELS", "eax", "Alarm", "timers"})
    EXPECT_EQ(ProfileNameProblem(bad), kUnreadable) << bad;
}

}  // namespace
