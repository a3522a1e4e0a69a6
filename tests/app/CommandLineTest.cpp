// The command line's grammar and the running radio's checks, as tables.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

struct Good {
  Args args;
  RadioAction action;
  Frequency frequency;
  int channel;
  std::string path;
};

TEST(CommandLine, ReadsEachForm) {
  const Good cases[] = {
      {{}, RadioAction::None, 0, 0, ""},
      {{"fm://10290"}, RadioAction::Tune, 10290, 0, ""},
      {{"fm://10290 Europa+"}, RadioAction::Tune, 10290, 0, ""},
      {{"fm://10290/"}, RadioAction::Tune, 10290, 0, ""},           // as a browser hands it over
      {{"fm://10290/%20Europa+"}, RadioAction::Tune, 10290, 0, ""},  // the name escaped
      {{"/tune", "102.9"}, RadioAction::Tune, 10290, 0, ""},
      {{"/TUNE", "89,10"}, RadioAction::Tune, 8910, 0, ""},
      {{"-tune", "100"}, RadioAction::Tune, 10000, 0, ""},
      {{"/channel", "3"}, RadioAction::Channel, 0, 3, ""},
      {{"/mute"}, RadioAction::Mute, 0, 0, ""},
      {{"/unmute"}, RadioAction::Unmute, 0, 0, ""},
      {{"/scan", "up"}, RadioAction::ScanUp, 0, 0, ""},
      {{"/scan", "Down"}, RadioAction::ScanDown, 0, 0, ""},
      {{"/survey"}, RadioAction::Survey, 0, 0, ""},
      {{"/scan", "STOP"}, RadioAction::StopSweep, 0, 0, ""},
      {{"/record"}, RadioAction::Record, 0, 0, ""},
      {{"/record", "stop"}, RadioAction::StopRecording, 0, 0, ""},
      {{"/import", "lists\\my stations.csv"}, RadioAction::Import, 0, 0, "lists\\my stations.csv"},
      {{"/remote", "on"}, RadioAction::RemoteOn, 0, 0, ""},
      {{"/Remote", "OFF"}, RadioAction::RemoteOff, 0, 0, ""},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    CommandLineRead read = ReadCommandLine(c.args);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.command.action, c.action);
    EXPECT_EQ(read.command.frequency, c.frequency);
    EXPECT_EQ(read.command.channel, c.channel);
    EXPECT_EQ(read.command.path, c.path);
    // What the running radio is handed reads back as the same command.
    CommandLineRead again = ReadCommandLine(CommandArguments(read.command));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.command.action, c.action);
    EXPECT_EQ(again.command.frequency, c.frequency);
    EXPECT_EQ(again.command.channel, c.channel);
    EXPECT_EQ(again.command.path, c.path);
  }
}

// A start by a link takes the settings beside the program.
TEST(CommandLine, OnlyAnAddressIsALink) {
  EXPECT_TRUE(ReadCommandLine({"fm://10290 Europa+"}).command.link);
  EXPECT_FALSE(ReadCommandLine({"/tune", "102.9"}).command.link);
  EXPECT_FALSE(ReadCommandLine({"/remote", "on"}).command.link);
  EXPECT_FALSE(ReadCommandLine({}).command.link);
}

TEST(CommandLine, RefusesWithWhichAndWhatIsAllowed) {
  const char* kUsage =
      "Etheron takes one of: fm://FREQ (10 kHz units, as fm://10290), /tune MHz (as /tune 102.9), "
      "/channel N, /mute, /unmute, /scan up|down|stop, /survey, /record [stop], /import FILE, /remote on|off.";
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"/volume", "3"}, std::string("Unknown option \"/volume\". ") + kUsage},
      {{"tune"}, std::string("Unknown argument \"tune\". ") + kUsage},
      {{"/"}, std::string("Unknown argument \"/\". ") + kUsage},
      {{"/tune"}, std::string("/tune needs a value. ") + kUsage},
      {{"/mute", "/unmute"}, std::string("One command at a time: \"/unmute\" is one too many. ") + kUsage},
      {{"/tune", "102.905"}, "\"102.905\" is no frequency: /tune takes MHz with up to two decimals, as /tune 102.9."},
      {{"/tune", "-5"}, "\"-5\" is no frequency: /tune takes MHz with up to two decimals, as /tune 102.9."},
      {{"/tune", "1e2"}, "\"1e2\" is no frequency: /tune takes MHz with up to two decimals, as /tune 102.9."},
      {{"/tune", "99999"}, "\"99999\" is no frequency: /tune takes MHz with up to two decimals, as /tune 102.9."},
      {{"/channel", "x"}, "\"x\" is no channel number: /channel takes a stored channel's number, as /channel 3."},
      {{"/channel", "12345"},
       "\"12345\" is no channel number: /channel takes a stored channel's number, as /channel 3."},
      {{"/scan", "left"}, "\"left\" is no direction: /scan takes up or down, or stop."},
      {{"/remote"}, std::string("/remote needs a value. ") + kUsage},
      {{"/remote", "1"}, "\"1\" is not for /remote: /remote on starts the remote control, /remote off ends it."},
      {{"/record", "start"}, "\"start\" is not for /record: /record starts a recording, /record stop ends it."},
      {{"/record", "stop", "now"}, std::string("One command at a time: \"now\" is one too many. ") + kUsage},
      {{"/import", ""}, std::string("/import needs a file. ") + kUsage},
      {{"fm://"}, "\"fm://\" is no station address: fm:// takes the frequency in 10 kHz units, as fm://10290 "
                  "for 102.90 MHz."},
      {{"fm://1029O"}, "\"fm://1029O\" is no station address: fm:// takes the frequency in 10 kHz units, as "
                       "fm://10290 for 102.90 MHz."},
      {{"fm://1234567"}, "\"fm://1234567\" is no station address: fm:// takes the frequency in 10 kHz units, as "
                         "fm://10290 for 102.90 MHz."},
      // A link never carries more than a station: not split, not an import.
      {{"fm://10290", "/import", "C:\\x.m3u"},
       "\"fm://10290\" is no station address: a link is one argument, as fm://10290 Europa+."},
      {{"fm:10290"}, "\"fm:10290\" is no station address: a link is one argument, as fm://10290 Europa+."},
      {{"/tune", "\x01\x1b[2J"}, "\"??[2J\" is no frequency: /tune takes MHz with up to two decimals, as /tune 102.9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CommandLineRead read = ReadCommandLine(c.args);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.error);
  }
  CommandLineRead longOne = ReadCommandLine({"/" + std::string(300, 'x')});
  EXPECT_EQ(longOne.error.rfind("Unknown option \"/" + std::string(39, 'x') + "...\". Etheron takes", 0), 0u)
      << longOne.error;
}

TEST(CommandLine, TheRunningRadioRefusesWhatItCannotDo) {
  const std::vector<FrequencyRange> ranges = {{8750, 10800}, {6400, 7400}};
  const std::vector<int> stored = {1, 2, 3, 5, 9, 10, 11};
  auto tune = [](Frequency f) {
    RadioCommand c;
    c.action = RadioAction::Tune;
    c.frequency = f;
    return c;
  };
  auto channel = [](int n) {
    RadioCommand c;
    c.action = RadioAction::Channel;
    c.channel = n;
    return c;
  };
  auto import = [](const std::string& path) {
    RadioCommand c;
    c.action = RadioAction::Import;
    c.path = path;
    return c;
  };
  const struct {
    RadioCommand command;
    std::vector<int> stored;
    std::string refusal;
  } cases[] = {
      {tune(10290), stored, ""},
      {tune(10800), stored, ""},
      {tune(6400), stored, ""},
      {tune(10801), stored,
       "108.01 MHz is outside the FM ranges of the tuner profile: 87.50-108.00 and 64.00-74.00 MHz."},
      {tune(0), stored, "0.00 MHz is outside the FM ranges of the tuner profile: 87.50-108.00 and 64.00-74.00 MHz."},
      {channel(3), stored, ""},
      {channel(4), stored, "Channel 4 is not stored; the stored channels are 1 to 3, 5, 9 to 11."},
      {channel(0), stored, "Channel 0 is not stored; the stored channels are 1 to 3, 5, 9 to 11."},
      {channel(1), {}, "Channel 1 is not stored: no channel is."},
      {import("C:\\lists\\a.csv"), stored, ""},
      {import("\\\\server\\share\\a.csv"), stored, ""},
      {import("a.csv"), stored, "The list's path \"a.csv\" is not a full path."},
      {import("\\a.csv"), stored, "The list's path \"\\a.csv\" is not a full path."},
      {import("C:a.csv"), stored, "The list's path \"C:a.csv\" is not a full path."},
      // Past the file system's names: a pipe or a console would feed the
      // import without end.
      {import("\\\\.\\pipe\\x"), stored,
       "The list's path \"\\\\.\\pipe\\x\" names a device: give the file's drive or share path."},
      {import("\\\\.\\CON"), stored,
       "The list's path \"\\\\.\\CON\" names a device: give the file's drive or share path."},
      {import("\\\\?\\C:\\a.csv"), stored,
       "The list's path \"\\\\?\\C:\\a.csv\" names a device: give the file's drive or share path."},
      {import("//./pipe/x"), stored, "The list's path \"//./pipe/x\" names a device: give the file's drive or share path."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    EXPECT_EQ(CommandRefusal(c.command, ranges, c.stored), c.refusal);
  }
  RadioCommand mute;
  mute.action = RadioAction::Mute;
  EXPECT_EQ(CommandRefusal(mute, {}, {}), "");
}

// The sweeps and the recording as the radio finds them: a command that would
// toggle is said instead of undoing what runs, and one that cannot run says why.
TEST(CommandLine, SweepsAndRecordingsAreStartedAndStoppedOnlyAsAsked) {
  auto command = [](RadioAction action) {
    RadioCommand c;
    c.action = action;
    return c;
  };
  const RadioNow idle{true, false, false}, sweeping{true, true, false}, recording{true, false, true},
      noCard{false, false, false};
  const std::string busy = "A scan or survey runs already; /scan stop ends it.";
  const std::string needsCard = "BT848 not found: a scan or survey needs the card.";
  const struct {
    RadioAction action;
    RadioNow now;
    std::string refusal;
  } cases[] = {
      {RadioAction::ScanUp, idle, ""},
      {RadioAction::ScanDown, sweeping, busy},
      {RadioAction::Survey, sweeping, busy},
      {RadioAction::ScanUp, noCard, needsCard},
      {RadioAction::Survey, noCard, needsCard},
      {RadioAction::StopSweep, sweeping, ""},
      {RadioAction::StopSweep, idle, "No scan or survey runs."},
      {RadioAction::Record, idle, ""},
      {RadioAction::Record, noCard, ""},  // the recording says itself what it lacks
      {RadioAction::Record, recording, "A recording runs already; /record stop ends it."},
      {RadioAction::StopRecording, recording, ""},
      {RadioAction::StopRecording, idle, "No recording runs."},
      {RadioAction::Mute, noCard, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CommandArguments(command(c.action))[0] + " " + c.refusal);
    EXPECT_EQ(StateRefusal(command(c.action), c.now), c.refusal);
  }
}

}  // namespace
