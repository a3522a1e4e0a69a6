#include "plugin/RadioPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <set>
#include <thread>
#include <chrono>

#include "FailingAllocations.h"
#include "PluginFakes.h"
#include "RdsBroadcast.h"
#include "common/Settings.h"
#include "radio/StationAddress.h"

namespace {

// Directories as texts ("C:\\Program Files\\Etheron"), each with its files;
// the registry's "Directory" under each root.
class FakePlatform : public PluginPlatform {
 public:
  std::string current = "C:\\Player";
  std::map<std::string, std::set<std::string>> dirs = {{"C:\\Player", {}}};
  std::map<RegistryRoot, std::string> registry;
  std::vector<RegistryRoot> registryReads;
  bool timerRefused = false;
  int timerDepth = 0;  // raises not yet restored
  bool outOfMemory = false;

  std::string CurrentDirectory() override {
    if (outOfMemory) throw std::bad_alloc();
    return current;
  }
  bool FileExists(const std::string& path) override {
    size_t cut = path.rfind('\\');
    auto dir = dirs.find(path.substr(0, cut));
    return cut != std::string::npos && dir != dirs.end() && dir->second.count(path.substr(cut + 1)) > 0;
  }
  bool FolderExists(const std::string& path) override { return dirs.count(path) > 0; }
  bool RaiseTimerResolution() override {
    if (timerRefused) return false;
    ++timerDepth;
    return true;
  }
  void RestoreTimerResolution() override { --timerDepth; }
  bool ProgramRunning() override { return programRunning; }
  std::atomic<bool> programRunning{false};
  bool ReadProgramDirectory(RegistryRoot root, std::string& dir) override {
    registryReads.push_back(root);
    auto value = registry.find(root);
    if (value == registry.end()) return false;
    dir = value->second;
    return true;
  }
  void RecordProgram(const std::string& dir) { registry[RegistryRoot::CurrentUser] = dir; }
};

// What the card's RDS chip sends, read on the stream's poll thread: a read
// outside the time between the tune and the mute is a fault.
struct FakeRds {
  std::vector<RdsReading> blocks;
  std::atomic<size_t> next{0};
  std::atomic<int> reads{0};
  std::atomic<bool> tuned{false}, muted{false};
  std::atomic<int> readsOffTune{0};
};

class FakeCard : public RadioCard {
 public:
  FakeCard(EventLog& log, bool open, FakeRds& rds) : log_(log), open_(open), rds_(rds) {}
  ~FakeCard() override { log_.Add("CardReleased"); }
  bool IsOpen() const override { return open_; }
  bool Tune(int f) override {
    log_.Add(Call("Tune", {f}));
    rds_.tuned = true;
    return open_;
  }
  void Mute() override {
    rds_.muted = true;
    log_.Add("Mute");
  }
  int ReadRds(RdsReading blocks[2]) override {
    ++rds_.reads;
    if (!rds_.tuned || rds_.muted) ++rds_.readsOffTune;
    size_t at = rds_.next++;
    if (at >= rds_.blocks.size()) return 0;
    blocks[0] = rds_.blocks[at];
    return 1;
  }

 private:
  EventLog& log_;
  bool open_;
  FakeRds& rds_;
};

class FakeCapture : public StreamCapture {
 public:
  explicit FakeCapture(EventLog& log) : log_(log) {}
  bool startResult = true;
  bool Start(int rate, int ch, int bits) override {
    log_.Add(Call("CaptureStart", {rate, ch, bits}));
    return startResult;
  }
  void Shutdown() override { log_.Add("CaptureShutdown"); }

 private:
  EventLog& log_;
};

struct PluginFixture : ::testing::Test {
  EventLog log;
  FakePlatform platform;
  RecordingEntries entries{log};
  FakeCapture capture{log};
  RecordingHost host;
  bool cardOpens = true;
  bool outOfMemory = false;
  std::string driverWhenCardMade;
  int timerDepthWhenCardMade = -1;
  std::function<void()> whileCardOpens;  // the player calling in while the card's box waits
  PlayerStream stream{entries};
  FakeRds rds;
  RadioPlugin plugin{platform, entries, capture, stream, [this](const std::string& driver) -> std::unique_ptr<RadioCard> {
                       if (outOfMemory) throw std::bad_alloc();
                       if (whileCardOpens) whileCardOpens();
                       driverWhenCardMade = driver;
                       timerDepthWhenCardMade = platform.timerDepth;
                       log.Add("CardOpened");
                       return std::make_unique<FakeCard>(log, cardOpens, rds);
                     }};

  std::vector<std::string> PlayAndLog(const char* address, int expected) {
    log.Clear();
    EXPECT_EQ(plugin.Play(address), expected);
    return log.Events();
  }
};

const std::vector<std::string> kPlaySequence = {
    "CardOpened",          "Tune 10290",         "OutputOpen 44100 2 16 -1 -1", "SetInfo 0 44 2 1",
    "SAVSAInit 123 44100", "VSASetInfo 44100 2", "OutputSetVolume -666",        "CaptureStart 44100 2 16"};
const std::vector<std::string> kStopSequence = {"CaptureShutdown", "OutputClose", "SAVSADeInit", "Mute",
                                                "CardReleased"};

TEST_F(PluginFixture, PlayTunesAndStreamsStopReleases) {
  EXPECT_EQ(PlayAndLog("fm://10290 Europa+", 0), kPlaySequence);
  EXPECT_EQ(plugin.IsPaused(), 0);
  EXPECT_TRUE(plugin.HasCard());
  EXPECT_TRUE(host.Boxes().empty());

  log.Clear();
  plugin.Stop();
  EXPECT_EQ(log.Events(), kStopSequence);
  EXPECT_FALSE(plugin.HasCard());
}

TEST_F(PluginFixture, FailedPlayReleasesWhatItSetUp) {
  struct Case {
    const char* name;
    int openResult;
    bool captureStarts;
    std::vector<std::string> tail;
    const char* box;
  } cases[] = {
      {"output does not open", -1, true, {"OutputOpen 44100 2 16 -1 -1", "Mute", "CardReleased"}, nullptr},
      {"capture does not start",
       100,
       false,
       {"CaptureStart 44100 2 16", "CaptureShutdown", "OutputClose", "SAVSADeInit", "Mute", "CardReleased"},
       "OpenStream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost caseHost;
    entries.openResult = c.openResult;
    capture.startResult = c.captureStarts;
    auto events = PlayAndLog("fm://10290", 1);
    ASSERT_GE(events.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(events.end() - static_cast<long>(c.tail.size()), events.end()),
              c.tail);
    EXPECT_FALSE(plugin.HasCard());
    auto boxes = caseHost.Boxes();
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text.rfind(c.box, 0), 0u) << boxes[0].text;
      EXPECT_NE(boxes[0].text.find("\"Let desktop apps access your microphone\""), std::string::npos);
      EXPECT_EQ(boxes[0].caption, "Error");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    }
}

TEST_F(PluginFixture, TimerResolutionIsRaisedForTheCardsBurstOnlyOnEveryPath) {
  struct Case {
    const char* name;
    int openResult;
    bool captureStarts;
    bool outOfMemory;
    bool refused;
    int played;
  } cases[] = {
      {"played", 100, true, false, false, 0},
      {"output does not open", -1, true, false, false, 1},
      {"capture does not start", 100, false, false, false, 1},
      {"out of memory", 100, true, true, false, 1},
      {"system refuses", 100, true, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost caseHost;
    entries.openResult = c.openResult;
    capture.startResult = c.captureStarts;
    outOfMemory = c.outOfMemory;
    platform.timerRefused = c.refused;
    timerDepthWhenCardMade = -1;
    EXPECT_EQ(plugin.Play("fm://10290"), c.played);
    if (!c.outOfMemory) {
      EXPECT_EQ(timerDepthWhenCardMade, c.refused ? 0 : 1);
    }
    EXPECT_EQ(platform.timerDepth, 0) << "not held while the stream plays";
    if (c.played == 0) plugin.Stop();
    plugin.Stop();  // a Stop too many restores nothing
    EXPECT_EQ(platform.timerDepth, 0);
  }
}

TEST_F(PluginFixture, PlayWhilePlayingEndsTheFirstStream) {
  PlayAndLog("fm://10290", 0);
  std::vector<std::string> expected = kStopSequence;
  expected.insert(expected.end(), kPlaySequence.begin(), kPlaySequence.end());
  expected[kStopSequence.size() + 1] = "Tune 8750";
  EXPECT_EQ(PlayAndLog("fm://8750 Other", 0), expected);
  EXPECT_EQ(platform.timerDepth, 0);
  EXPECT_EQ(plugin.CurrentAddress(), "fm://8750 Other");
  log.Clear();
  plugin.Stop();
  EXPECT_EQ(log.Events(), kStopSequence);
  EXPECT_EQ(platform.timerDepth, 0);
}

TEST_F(PluginFixture, CardThatDidNotOpenStreamsUntunedAndIsNotMuted) {
  cardOpens = false;
  EXPECT_EQ(PlayAndLog("fm://10290", 0), kPlaySequence);
  log.Clear();
  plugin.Stop();
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"CaptureShutdown", "OutputClose", "SAVSADeInit", "CardReleased"}));
}

TEST_F(PluginFixture, OutOfMemoryFails) {
  outOfMemory = true;
  platform.dirs["C:\\Etheron"] = {"hwiodrv.dll"};
  platform.RecordProgram("C:\\Etheron");
  EXPECT_TRUE(PlayAndLog("fm://10290", 1).empty());
  EXPECT_FALSE(plugin.HasCard());
}

// The player's window stays live while the card's box waits: what the user
// does there is carried out when the box closes, the latest request winning.
TEST_F(PluginFixture, PlayAndStopFromWithinAPlayAreKept) {
  struct Case {
    const char* name;
    std::vector<const char*> calls;  // nullptr: Stop, else Play(address)
    int played;                      // the outer Play
    int tuned;                       // the frequency that streams; 0: none
  } cases[] = {
      {"stop", {nullptr}, 1, 0},
      {"a newer play", {"fm://8750"}, 0, 8750},
      {"play, then stop", {"fm://8750", nullptr}, 1, 0},
      {"stop, then play", {nullptr, "fm://9850"}, 0, 9850},
      {"two plays", {"fm://8750", "fm://9850"}, 0, 9850},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayAndLog("fm://10290", 0);  // a stream plays before
    std::vector<int> nested;
    int boxes = 0;
    whileCardOpens = [&] {
      if (boxes++ > 0) return;  // the newer Play's card opens without a box
      for (const char* call : c.calls) {
        if (call) {
          nested.push_back(plugin.Play(call));
        } else {
          plugin.Stop();
        }
      }
    };
    auto events = PlayAndLog("fm://9000", c.played);
    for (int n : nested) EXPECT_EQ(n, 0) << "a Play from within is taken";
    // The outer stream was never started, and what plays is the latest Play.
    EXPECT_EQ(std::count(events.begin(), events.end(), "CaptureStart 44100 2 16"), c.tuned ? 1 : 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Tune 9000"), 0);
    if (c.tuned) {
      std::vector<std::string> tail(kPlaySequence);
      tail[1] = Call("Tune", {c.tuned});
      ASSERT_GE(events.size(), tail.size());
      EXPECT_EQ(std::vector<std::string>(events.end() - tail.size(), events.end()), tail);
      EXPECT_EQ(platform.timerDepth, 0);
    } else {
      EXPECT_EQ(events.back(), "CardReleased");
      EXPECT_FALSE(plugin.HasCard());
      EXPECT_EQ(platform.timerDepth, 0);
    }
    whileCardOpens = nullptr;
    log.Clear();
    plugin.Stop();
    EXPECT_EQ(log.Events(), c.tuned ? kStopSequence : std::vector<std::string>{});
    EXPECT_EQ(platform.timerDepth, 0);
  }
}

TEST_F(PluginFixture, OutOfMemoryNeverReachesThePlayer) {
  platform.dirs["C:\\Etheron"] = {"hwiodrv.dll"};
  platform.RecordProgram("C:\\Etheron");
  {
    SCOPED_TRACE("reading the directory");
    platform.outOfMemory = true;
    int played = -1;
    EXPECT_NO_THROW(played = plugin.Play("fm://10290"));
    EXPECT_EQ(played, 1);
    platform.outOfMemory = false;
    EXPECT_EQ(platform.timerDepth, 0);
  }
  {
    SCOPED_TRACE("keeping the address");
    std::string address = "fm://10290 " + std::string(5000, 'n');
    log.Clear();
    int played = -1;
    {
      FailingAllocations failing(4000);
      EXPECT_NO_THROW(played = plugin.Play(address.c_str()));
    }
    EXPECT_EQ(played, 1);
    EXPECT_EQ(log.Events().back(), "CardReleased");
    EXPECT_FALSE(plugin.HasCard());
    EXPECT_EQ(platform.timerDepth, 0);
    }
  {
    SCOPED_TRACE("the title");
    char title[kTitleBufferSize] = "";
    FailingAllocations failing(0);
    EXPECT_NO_THROW(plugin.GetFileInfo("fm://10290 Europa+", title, sizeof title, nullptr));
    EXPECT_STREQ(title, "Europa+ (102.90 MHz)");
  }
}

// The driver by its full path and the settings beside it, found without
// changing the player's directory; the current user's record (a portable
// copy's) before the machine's (the installer's).
TEST_F(PluginFixture, DirectoryStep) {
  using Root = RegistryRoot;
  const Root user = Root::CurrentUser, machine = Root::LocalMachine;
  struct Case {
    const char* name;
    std::set<std::string> playerFiles;
    std::map<Root, std::string> registry;
    std::map<std::string, std::set<std::string>> dirs;
    const char* dir;
    const char* driver;
    std::vector<Root> reads;
  } cases[] = {
      {"driver beside the player",
       {"hwiodrv.dll"},
       {{user, "C:\\Etheron"}},
       {{"C:\\Etheron", {"hwiodrv.dll"}}},
       "C:\\Player",
       "C:\\Player\\hwiodrv.dll",
       {}},
      {"the user's record", {}, {{user, "E:\\Etheron"}}, {{"E:\\Etheron", {"hwiodrv.dll"}}}, "E:\\Etheron",
       "E:\\Etheron\\hwiodrv.dll", {user}},
      {"the user's record before the machine's",
       {},
       {{user, "E:\\Etheron"}, {machine, "C:\\Etheron"}},
       {{"E:\\Etheron", {"hwiodrv.dll"}}, {"C:\\Etheron", {"hwiodrv.dll"}}},
       "E:\\Etheron",
       "E:\\Etheron\\hwiodrv.dll",
       {user}},
      {"the machine's record", {}, {{machine, "C:\\Etheron"}}, {{"C:\\Etheron", {"hwiodrv.dll"}}},
       "C:\\Etheron", "C:\\Etheron\\hwiodrv.dll", {user, machine}},
      {"the user's copy removed",
       {},
       {{user, "E:\\Gone"}, {machine, "C:\\Etheron"}},
       {{"C:\\Etheron", {"hwiodrv.dll"}}},
       "C:\\Etheron",
       "C:\\Etheron\\hwiodrv.dll",
       {user, machine}},
      {"parent of the recorded directory",
       {},
       {{user, "C:\\Etheron\\bin"}},
       {{"C:\\Etheron\\bin", {}}, {"C:\\Etheron", {}}},
       "C:\\Etheron",
       "C:\\Etheron\\hwiodrv.dll",
       {user}},
      {"nothing recorded", {}, {}, {}, "C:\\Player", "hwiodrv.dll", {user, machine}},
      {"every record gone", {}, {{user, "E:\\Gone"}, {machine, "D:\\Gone"}}, {}, "C:\\Player", "hwiodrv.dll",
       {user, machine}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform.dirs = c.dirs;
    platform.dirs["C:\\Player"] = c.playerFiles;
    platform.registry = c.registry;
    platform.registryReads.clear();
    PlayAndLog("fm://10290", 0);
    EXPECT_EQ(driverWhenCardMade, c.driver);
    EXPECT_EQ(SettingsFile().Path(), std::string(c.dir) + "\\Etheron.ini");
    EXPECT_EQ(platform.registryReads, c.reads);
    plugin.Stop();
  }
}

TEST_F(PluginFixture, OverlongSettingsPathReadsDefaults) {
  std::string deep = "C:\\" + std::string(300, 'd');
  platform.dirs[deep] = {"hwiodrv.dll"};
  platform.RecordProgram(deep);
  PlayAndLog("fm://10290", 0);
  EXPECT_EQ(driverWhenCardMade, deep + "\\hwiodrv.dll");
  EXPECT_EQ(SettingsFile().Path(), "");
  plugin.Stop();
  EXPECT_EQ(PluginSettingsPath(std::string(247, 'd')).size(), 259u);
  EXPECT_EQ(PluginSettingsPath(std::string(248, 'd')), "");
  // The limit counts what the system counts (UTF-16 units), not UTF-8 bytes:
  // "д" is two bytes but one unit, "𝄞" four bytes and two units.
  const std::string cyrillic = "\xD0\xB4", beyondPlane = "\xF0\x9D\x84\x9E";
  std::string deepCyrillic;
  for (int i = 0; i < 247; ++i) deepCyrillic += cyrillic;
  EXPECT_EQ(PluginSettingsPath(deepCyrillic), deepCyrillic + "\\Etheron.ini");
  EXPECT_EQ(PluginSettingsPath(deepCyrillic + cyrillic), "");
  std::string pairs = std::string(245, 'd') + beyondPlane;  // 247 units
  EXPECT_NE(PluginSettingsPath(pairs), "");
  EXPECT_EQ(PluginSettingsPath(pairs + "d"), "");
}

TEST_F(PluginFixture, FileInfoUsesTheCurrentAddressWhenNoneIsGiven) {
  char title[kTitleBufferSize] = "unchanged";
  int length = 0;
  plugin.GetFileInfo(nullptr, title, sizeof title, &length);
  EXPECT_STREQ(title, "0.00 MHz");
  EXPECT_EQ(length, -1000);

  std::string longAddress = "fm://10290 " + std::string(400, 'n');  // beyond 263 characters
  EXPECT_EQ(PlayAndLog(longAddress.c_str(), 0)[1], "Tune 10290");
  EXPECT_EQ(plugin.CurrentAddress(), longAddress);
  plugin.GetFileInfo("", title, sizeof title, nullptr);
  EXPECT_EQ(title, std::string(400, 'n') + " (102.90 MHz)");
  plugin.GetFileInfo("fm://8750 Other", nullptr, 0, &length);
  plugin.GetFileInfo("fm://8750 Other", title, sizeof title, nullptr);
  EXPECT_STREQ(title, "Other (87.50 MHz)");
  plugin.Stop();
}

TEST(StationTitleTest, TheStationsNameAndTextInThePlaceOfTheAddresssName) {
  const struct {
    const char *address, *name, *text, *title;
  } kCases[] = {
      {"fm://10290 Europa+", "", "", "Europa+ (102.90 MHz)"},
      {"fm://10290 Europa+", "EUROPA+", "", "EUROPA+ (102.90 MHz)"},
      {"fm://10290 Europa+", "EUROPA+", "Rock Line", "EUROPA+ - Rock Line (102.90 MHz)"},
      {"fm://10290 Europa+", "", "Rock Line", "Europa+ - Rock Line (102.90 MHz)"},
      {"fm://10290", "EUROPA+", "", "EUROPA+ (102.90 MHz)"},
      {"fm://10290", "", "Rock Line", "Rock Line (102.90 MHz)"},
  };
  for (const auto& c : kCases) {
    char title[kTitleBufferSize] = "";
    StationTitle(c.address, c.name, c.text, title, sizeof title);
    EXPECT_STREQ(title, c.title) << c.name << "|" << c.text;
  }
  char small[8] = "";
  StationTitle("fm://10290", "EUROPA+", "Rock Line", small, sizeof small);
  EXPECT_STREQ(small, "EUROPA+");
}

// The stream polls the card's chip itself between its tune and its mute,
// and the player's title follows what the station says while it plays.
TEST_F(PluginFixture, ThePlayersTitleIsTheStationsNameAndTextWhileItPlays) {
  rds.blocks = RdsBroadcast("EUROPA+ ", "Rock Line");
  ASSERT_EQ(plugin.Play("fm://10290 Europa+"), 0);
  char title[kTitleBufferSize] = "";
  auto titleIs = [&](const char* address, const std::string& expected) {
    for (int i = 0; i < 1000; ++i) {
      plugin.GetFileInfo(address, title, sizeof title, nullptr);
      if (title == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  EXPECT_TRUE(titleIs(nullptr, "EUROPA+ - Rock Line (102.90 MHz)")) << title;
  EXPECT_TRUE(titleIs("fm://10290 Europa+", "EUROPA+ - Rock Line (102.90 MHz)")) << title;
  // Another address is titled by itself.
  plugin.GetFileInfo("fm://8750 Other", title, sizeof title, nullptr);
  EXPECT_STREQ(title, "Other (87.50 MHz)");
  plugin.Stop();
  int reads = rds.reads;
  EXPECT_GT(reads, 0);
  EXPECT_EQ(rds.readsOffTune, 0);
  plugin.GetFileInfo(nullptr, title, sizeof title, nullptr);
  EXPECT_STREQ(title, "Europa+ (102.90 MHz)");
  EXPECT_EQ(rds.reads, reads);  // the poll thread ended with the stream
}

TEST_F(PluginFixture, ACardThatDidNotOpenOrWhoseProgramRunsIsNeverPolled) {
  cardOpens = false;
  rds.blocks = RdsBroadcast("EUROPA+ ", "Rock Line");
  ASSERT_EQ(plugin.Play("fm://10290 Europa+"), 0);
  plugin.Stop();
  EXPECT_EQ(rds.reads, 0);

  // The program polls the chip itself; the plug-in keeps off its bus.
  cardOpens = true;
  platform.programRunning = true;
  ASSERT_EQ(plugin.Play("fm://10290 Europa+"), 0);
  char title[kTitleBufferSize] = "";
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    plugin.GetFileInfo(nullptr, title, sizeof title, nullptr);
    EXPECT_STREQ(title, "Europa+ (102.90 MHz)");
  }
  plugin.Stop();
  EXPECT_EQ(rds.reads, 0);
}

// Pause, position and seeks belong to the timeshift while a stream plays;
// without one the player sees a stream of no length.
TEST_F(PluginFixture, PauseAndTheSeekBarGoToTheTimeshift) {
  EXPECT_EQ(plugin.GetLength(), kStreamLengthMs);
  PlayAndLog("fm://10290", 0);
  log.Clear();
  plugin.Pause();
  EXPECT_EQ(plugin.IsPaused(), 1);
  plugin.UnPause();
  EXPECT_EQ(plugin.IsPaused(), 0);
  EXPECT_EQ(plugin.GetLength(), 0);  // nothing captured yet
  EXPECT_EQ(plugin.GetOutputTime(), 0);
  plugin.SetOutputTime(5000);
  plugin.SetVolume(200);
  plugin.SetPan(-20);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"OutputPause 1", "OutputPause 0", "OutputFlush 0",
                                                    "OutputSetVolume 200", "OutputSetPan -20"}));
  plugin.Stop();
  EXPECT_EQ(plugin.GetLength(), kStreamLengthMs);
  EXPECT_EQ(plugin.GetOutputTime(), 4321);
}

TEST(TimeshiftSetting, WholeMinutesFrom1To120ElseTheDefault) {
  struct Case {
    unsigned stored;
    int minutes;
  } cases[] = {{1, 1}, {30, 30}, {120, 120}, {0, 30}, {121, 30}, {static_cast<unsigned>(-5), 30}};
  for (const Case& c : cases) EXPECT_EQ(TimeshiftMinutes(c.stored), c.minutes) << c.stored;
}

}  // namespace
