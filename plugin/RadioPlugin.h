#pragma once
// The plug-in's behaviour behind the player's entries: addresses, titles and
// the play and stop sequence. Registry, current directory, card, capture and
// the player's own entries reach it through small interfaces, so that the
// whole sequence runs natively against fakes.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/LineInCapture.h"
#include "plugin/PlayerEntries.h"
#include "plugin/PlayerStream.h"
#include "radio/RdsReading.h"
#include "rds/RdsDecoder.h"

constexpr const char* kDriverFileName = "hwiodrv.dll";
constexpr const char* kPluginDescription = "Etheron v1.0 (x86)";

// Where a program records its directory for the plug-in: the current
// user's key, which a standard user may write (a portable copy), then the
// machine's, which the installer writes.
enum class RegistryRoot { CurrentUser, LocalMachine };
constexpr RegistryRoot kProgramDirectoryRoots[] = {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine};

// Where the driver and the settings file are looked for.
class PluginPlatform {
 public:
  virtual ~PluginPlatform() = default;
  // Empty when it cannot be read.
  virtual std::string CurrentDirectory() = 0;
  // Full paths.
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  // The program's "Directory" value under that root; false when the key or
  // the value cannot be read.
  virtual bool ReadProgramDirectory(RegistryRoot root, std::string& dir) = 0;
  // The card's fixed 5 ms pause after each transfer needs a finer system
  // timer than Windows' default 15.6 ms tick. Raise returns false when the
  // system refused; only a raise that succeeded is restored.
  virtual bool RaiseTimerResolution() = 0;
  virtual void RestoreTimerResolution() = 0;
  // Whether the program itself runs: it polls the card's RDS chip then, and
  // the plug-in's transactions would clash with its own (a sweep's above
  // all). Any thread.
  virtual bool ProgramRunning() { return false; }
};

// The plug-in's tuner, as far as the play sequence uses it.
class RadioCard {
 public:
  virtual ~RadioCard() = default;  // releases the card and the driver
  virtual bool IsOpen() const = 0;
  // False when the hardware refused (a card that did not open).
  virtual bool Tune(int frequency) = 0;
  virtual void Mute() = 0;
  // One transaction with the card's RDS chip: the blocks since the last
  // (0 to 2). Never raises; a card without a chip gives none.
  virtual int ReadRds(RdsReading blocks[2]) {
    (void)blocks;
    return 0;
  }
};

// The title while a station plays: its RDS name and text, "EUROPA+ - Rock
// Line (102.90 MHz)", the address's own title while it has sent neither,
// the address's name in the place of a name not yet heard. Written into the
// caller's buffer without allocating, cut short when it does not fit.
void StationTitle(const char* address, const char* name, const char* text, char* title, size_t size);

// Reads the two profile names and records from the settings file, builds a
// card and opens it; the card reports its own failures and may stay closed.
// Throws std::bad_alloc when memory runs out.
// `driver` names the driver library, by its full path where it was found.
using CardMaker = std::function<std::unique_ptr<RadioCard>(const std::string& driver)>;

// Where the driver and the settings file are: the folder, and the driver
// as the card loads it.
struct DriverPlace {
  std::string dir;
  std::string driver;
};
// The directory step, which changes no directory of the player's: the
// current directory when it holds the driver; else the first recorded
// program directory (kProgramDirectoryRoots in order) that exists, or its
// parent when it holds no driver; else the current directory, with the
// driver by its bare name for the system's search.
DriverPlace FindDriverPlace(PluginPlatform& platform);

// The timeshift's length, in the main section of the settings file: whole
// minutes from 1 to 120; anything else (missing, not a number, 0, negative,
// more) is the default, so that a typo never costs the feature or the
// player's memory.
constexpr const char* kTimeshiftKey = "TimeshiftMinutes";
constexpr int kDefaultTimeshiftMinutes = 30;
constexpr int kMaxTimeshiftMinutes = 120;
int TimeshiftMinutes(unsigned stored);

// dir + "\Etheron.ini"; empty when that is longer than a settings path may
// be, so that every setting reads as its default instead of from a file
// with a cut-off name.
std::string PluginSettingsPath(const std::string& dir);

class RadioPlugin {
 public:
  RadioPlugin(PluginPlatform& platform, PlayerEntries& entries, StreamCapture& capture, PlayerStream& stream,
              CardMaker makeCard);

  // 0 on success, 1 on failure; a failed Play leaves nothing set up, since
  // the player calls Stop only after a Play that returned 0. A Play while a
  // stream plays ends that stream first. Play and Stop called from within a
  // Play (while one of its boxes waits) are kept, the latest winning: a Stop
  // makes the outer Play end what it set up and return 1; a Play returns 0
  // and the outer Play plays its address instead. No exception leaves.
  int Play(const char* address);
  void Stop();
  // Pause keeps capturing into the timeshift; UnPause plays on from there.
  void Pause();
  void UnPause();
  int IsPaused() const { return paused_; }
  // While a stream plays, the span the timeshift keeps, the position heard
  // in it, and a seek within it (at the end: live).
  int GetLength();
  int GetOutputTime();
  void SetOutputTime(int ms);
  void SetVolume(int volume) { entries_.OutputSetVolume(volume); }
  void SetPan(int pan) { entries_.OutputSetPan(pan); }
  // The title in the player's buffer (size characters with the terminator)
  // and the length; a missing or empty address means the current one.
  void GetFileInfo(const char* address, char* title, size_t titleSize, int* lengthMs);
  // How often the stream polls the card's RDS chip: it holds two blocks and
  // one comes every 21.9 ms, so a poll within 43 ms loses none.
  static constexpr int kRdsPollMs = 20;

  const std::string& CurrentAddress() const { return currentAddress_; }
  bool HasCard() const { return card_ != nullptr; }

 private:
  enum class Request { None, Stop, Play };
  int PlayOnce(const char* address);
  int StartStream(const char* address);
  void EndStream();
  void ReleaseCard();
  void RestoreTimer();
  // From the stream's start (after its tune) to its end (before the mute):
  // a thread of its own polls the chip, since the plug-in has no timer.
  void StartRdsPolls();
  void StopRdsPolls();
  void PollRds();

  PluginPlatform& platform_;
  PlayerEntries& entries_;
  StreamCapture& capture_;
  PlayerStream& stream_;
  CardMaker makeCard_;
  std::string currentAddress_;
  int paused_ = 0;
  std::unique_ptr<RadioCard> card_;
  bool timerRaised_ = false;
  bool playing_ = false;
  bool outputOpen_ = false;
  bool inPlay_ = false;
  Request request_ = Request::None;  // from within a Play
  std::string requestedAddress_;

  std::thread rdsThread_;
  std::mutex rdsMutex_;  // the names and the stop; never held across a transaction
  std::condition_variable rdsWake_;
  bool rdsStop_ = false;
  rds::Decoder rds_;  // the poll thread's alone
  std::string rdsName_, rdsText_;
};
