// The radio session over fakes of the card and the store: which commands
// are the radio's, the alarm's rule, and the boxes one after another.
#include "session/RadioSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PanelFakes.h"
#include "TempDir.h"
#include "TestClock.h"
#include "common/Settings.h"
#include "radio/CommandIds.h"

namespace {

class RadioSessionTest : public testing::Test {
 protected:
  RadioSessionTest() {
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    channels.Store(1, 10290, "Europa+");
    session.Listen(&view);
  }
  ~RadioSessionTest() override { SettingsFile().SetPath(""); }

  TempDir dir;
  HostRecorder host;
  FakeRadio radio;
  FakeChannels channels;
  FakeView view;
  TestClock clock{LocalTime{2026, 12, 25, 12, 0, 0}};
  RadioSession session{radio, channels, SettingsFile(), clock};
};

// A box whose loop runs the status timer, as Windows' boxes do: the first
// box asks for a second one while it is open.
class BoxView : public RadioEvents {
 public:
  explicit BoxView(RadioSession& session) : session_(session) {}
  void MessageDue(const std::string& text) override {
    shown.push_back(text);
    ++open_;
    deepest = std::max(deepest, open_);
    if (shown.size() == 1) session_.Execute(kCmdRecord);
    --open_;
  }
  std::vector<std::string> shown;
  int deepest = 0;

 private:
  RadioSession& session_;
  int open_ = 0;
};

}  // namespace

TEST_F(RadioSessionTest, TheRadiosCommandsRunAndThePanelsAreLeftToIt) {
  for (int id : {kCmdPresetFirst + 1, kCmdNextChannel, kCmdPreviousChannel, kCmdGridUp, kCmdGridDown, kCmdMute,
                 kCmdRecord, kCmdSleep, kCmdSnooze})
    EXPECT_TRUE(session.Execute(id)) << id;
  for (int id : {kCmdDigitFirst + 1, kCmdArrowUp, kCmdStereo, kCmdPressStereo, kCmdClose, kCmdNextSkin, kCmdOk,
                 kCmdCancel, kCmdChannelList, kCmdVolumeUp, kCmdRestore, kCmdAlarm})
    EXPECT_FALSE(session.Execute(id)) << id;
  // Escape is the radio's only while it stops a sweep.
  EXPECT_FALSE(session.Execute(kCmdEscape));
  session.Sweeps().scanning = 1;
  EXPECT_TRUE(session.Execute(kCmdEscape));
  EXPECT_EQ(session.Sweeps().scanning, 0);
}

TEST_F(RadioSessionTest, AnyCommandButSnoozeRestoreAndAlarmEndsTheAlarm) {
  for (int command : {kCmdNextChannel, kCmdMute, kCmdVolumeUp, kCmdSleep, kCmdPresetFirst + 3, kCmdEscape})
    EXPECT_TRUE(DismissesAlarm(command)) << command;
  for (int command : {kCmdSnooze, kCmdRestore, kCmdAlarm}) EXPECT_FALSE(DismissesAlarm(command)) << command;
}

TEST_F(RadioSessionTest, ATuneIsToldWithItsOffsetAndAChannelWithItsEntry) {
  session.SelectChannel(1, true);
  EXPECT_EQ(view.channelLine, "1. Europa+");
  EXPECT_EQ(view.hint, "");
  session.Tune(10305);
  EXPECT_EQ(radio.frequency, 10305);
  EXPECT_EQ(view.hint, "+0.15");
  EXPECT_EQ(view.channelLine, "1. Europa+") << "a tune keeps the channel line";
}

TEST_F(RadioSessionTest, ABoxAskedForInsideABoxWaitsForItToClose) {
  BoxView boxes(session);
  session.Listen(&boxes);
  // Without a recorder, the REC command's refusal is a box.
  session.Execute(kCmdRecord);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{kNoRecorderText, kNoRecorderText}));
  EXPECT_EQ(boxes.deepest, 1) << "the second box opened after the first closed";
}
