#pragma once
// The program's command line and the "fm://" links that start it: one
// command read strictly from the arguments, then checked against the
// running radio's FM ranges and stored channels. A second start hands the
// command to the first (app/CommandHandOver.cpp); portable, so that the
// grammar and its messages are tested natively as a table.
//
//   Etheron.exe fm://10290[ name]   tune to 102.90 MHz (a link: nothing else)
//   /tune 102.9     /channel 3     /mute     /unmute
//   /scan up|down|stop   /survey   /record [stop]   /import FILE   /remote on|off

#include <string>
#include <vector>

#include "radio/Frequency.h"

enum class RadioAction {
  None, Tune, Channel, Mute, Unmute, ScanUp, ScanDown, StopSweep, Survey, Record, StopRecording, Import,
  RemoteOn, RemoteOff
};

struct RadioCommand {
  RadioAction action = RadioAction::None;
  Frequency frequency = 0;  // Tune
  int channel = 0;          // Channel
  std::string path;         // Import, as given
  bool link = false;        // an fm:// address, as a browser hands it over
};

struct CommandLineRead {
  bool ok = false;
  RadioCommand command;
  std::string error;  // which argument, and what is allowed
};

// The arguments after the program's name. No arguments: a plain start.
CommandLineRead ReadCommandLine(const std::vector<std::string>& args);

// The arguments that carry a command to the running radio, read there
// again by ReadCommandLine.
std::vector<std::string> CommandArguments(const RadioCommand& command);

// Why the running radio refuses the command, "" when it may run: a
// frequency outside fmRanges, a channel without a row among stored, an
// import path that is not absolute.
std::string CommandRefusal(const RadioCommand& command, const std::vector<FrequencyRange>& fmRanges,
                           const std::vector<int>& stored);

// What the running radio is doing, as the commands that start or stop a
// sweep or a recording find it.
struct RadioNow {
  bool cardReady = false;
  bool sweeping = false;  // a scan or a survey
  bool recording = false;
};

// Why the command cannot run as the radio is now, "" when it may: a sweep
// or a recording that already runs is said and left alone, a stop with
// nothing to stop is said, and a sweep needs the card.
std::string StateRefusal(const RadioCommand& command, const RadioNow& now);

// A drive's or a share's full path ("C:\x", "\\server\share\x").
bool IsAbsolutePath(const std::string& path);
// A path in the Win32 device namespaces ("\\.\pipe\x", "\\?\C:\x"), which
// lead past the file system's names to pipes, consoles and volumes.
bool IsDevicePath(const std::string& path);
