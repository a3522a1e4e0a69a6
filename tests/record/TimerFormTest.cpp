// The "Timers" dialog's fields: what a user types becomes the stored entry
// or the message that says what to change.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "common/Settings.h"
#include "record/TimerForm.h"

namespace {

// The tests share a fixed moment as "now" and a small channel list, since a station field is
// checked against the stored channels.
class TimerForm : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    // One channel with a name, one with a padded number and no name, and one whose key holds no
    // number.
    dir.Write("Etheron.ini", "[Channels]\r\nK5=10290 ; Europa+\r\nK07=8850\r\nKx=9000 ; bad\r\n");
  }
  void TearDown() override { SettingsFile().SetPath({}); }
  // 2026-12-25 12:00 on the wall clock.
  const int64_t now = WallSeconds({2026, 12, 25, 12, 0, 0});
  TempDir dir;
};

}  // namespace

// Input is tolerant, the stored text has one form: blanks and commas go, day names get their
// capital, 7:00 becomes 07:00, and of "K5 Europa+" only K5 is kept. "k7" is accepted because the
// stored K07 counts as channel 7.
TEST_F(TimerForm, FieldsBecomeTheEntryTheFileHolds) {
  struct Case {
    TimerFields fields;
    const char* text;
  } cases[] = {
      {{"2026-12-25", "13:50", "90", "K5 Europa+"}, "2026-12-25 13:50 ; 90 ; K5"},
      {{" mon, wed fri ", " 7:00", " 60 ", "k7"}, "Mon Wed Fri 07:00 ; 60 ; K7"},
      {{"Sun", "00:00", "1440", "10290"}, "Sun 00:00 ; 1440 ; 10290"},
      // A weekly start is never past, even earlier today.
      {{"Fri", "08:00", "1", "8750"}, "Fri 08:00 ; 1 ; 8750"},
  };
  for (const Case& c : cases) {
    TimerEntry entry;
    EXPECT_EQ(TimerOfFields(c.fields, now, entry), "") << c.text;
    EXPECT_EQ(TimerEntryText(entry), c.text);
  }
}

// The cases sit on the limits: a start equal to now is already past, 24:00 is no time of day, and
// 1440 minutes are allowed where 1441 are not. 99999999999 does not fit in 32 bits and must not
// wrap into the allowed range.
TEST_F(TimerForm, BadFieldsAreRefusedWithWhatToChange) {
  struct Case {
    TimerFields fields;
    const char* message;
  } cases[] = {
      {{"2026-12-25", "12:00", "30", "K5"}, "This start (2026-12-25 12:00) is already past."},
      {{"2026-12-24", "23:00", "30", "K5"}, "This start (2026-12-24 23:00) is already past."},
      {{"2026-02-30", "13:00", "30", "K5"}, "The start needs a date (2026-12-25) or days of the week (Mon Wed Fri)."},
      {{"", "13:00", "30", "K5"}, "The start needs a date (2026-12-25) or days of the week (Mon Wed Fri)."},
      {{"Mon", "24:00", "30", "K5"}, "The start needs a time of day from 00:00 to 23:59."},
      {{"Mon", "13:00", "0", "K5"}, "The duration is 1 to 1440 minutes."},
      {{"Mon", "13:00", "1441", "K5"}, "The duration is 1 to 1440 minutes."},
      {{"Mon", "13:00", "99999999999", "K5"}, "The duration is 1 to 1440 minutes."},
      {{"Mon", "13:00", "-5", "K5"}, "The duration is 1 to 1440 minutes."},
      {{"Mon", "13:00", "30", "K9"}, "Channel 9 is not stored."},
      {{"Mon", "13:00", "30", "Kx"}, "Channel x is not stored."},
      {{"Mon", "13:00", "30", "102.9"}, "The station is a channel (K5) or a frequency in 10 kHz (10290)."},
      {{"Mon", "13:00", "30", ""}, "The station is a channel (K5) or a frequency in 10 kHz (10290)."},
  };
  for (const Case& c : cases) {
    TimerEntry entry;
    // A value that no case contains, so that even a partly filled entry would show.
    entry.durationMinutes = 77;
    EXPECT_EQ(TimerOfFields(c.fields, now, entry), c.message) << c.fields.when << " " << c.fields.minutes;
    EXPECT_EQ(entry.durationMinutes, 77) << "a refused entry is left as it was";
  }
}

// The name in the station field is looked up for display only; saving the fields drops it again,
// so the entry's text comes back unchanged.
TEST_F(TimerForm, AStoredEntryShowsInFieldsThatSaveItAgain) {
  TimerEntry entry;
  ASSERT_TRUE(ParseTimerEntry("Tue Sat 06:05 ; 45 ; K5", entry));
  TimerFields fields = FieldsOfTimer(entry);
  EXPECT_EQ(fields.when, "Tue Sat");
  EXPECT_EQ(fields.station, "K5 Europa+");
  TimerEntry again;
  ASSERT_EQ(TimerOfFields(fields, now, again), "");
  EXPECT_EQ(TimerEntryText(again), "Tue Sat 06:05 ; 45 ; K5");
  EXPECT_EQ(TimerRowText({"T3", entry}), "T3  Tue Sat 06:05  45 min  K5 Europa+");
}

TEST_F(TimerForm, ChoicesAndProposal) {
  // K07 is offered as K7, without a name as it has none, and Kx is left out because it names no
  // channel number.
  EXPECT_EQ(TimerStationChoices(), (std::vector<std::string>{"K5 Europa+", "K7"}));
  // The proposal is the next full hour for 60 minutes: 23:20 on 31 December gives 00:00 of the new
  // year. From exactly 12:00 it is 13:00, not the current hour.
  TimerFields next = ProposedTimer(WallSeconds({2026, 12, 31, 23, 20, 0}), 5, 10290);
  EXPECT_EQ(next.when + " " + next.time + " " + next.minutes + " " + next.station, "2027-01-01 00:00 60 K5 Europa+");
  // Tuned to no stored channel: the frequency.
  next = ProposedTimer(now, 9, 9850);
  EXPECT_EQ(next.when + " " + next.time + " " + next.station, "2026-12-25 13:00 9850");
}
