#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/Text.h"
#include "radio/PanelInterfaces.h"
#include "radio/StationAddress.h"
#include "survey/StationMerge.h"

namespace {

constexpr const char* kUsage =
    "Etheron takes one of: fm://FREQ (10 kHz units, as fm://10290), /tune MHz (as /tune 102.9), "
    "/channel N, /mute, /unmute, /scan up|down|stop, /survey, /record [stop], /import FILE, /remote on|off.";
constexpr size_t kMaxShown = 40;  // of an argument quoted in a message
constexpr int kMaxChannel = 9999;

// An argument as a message quotes it: cut, control characters shown as '?'.
std::string Shown(const std::string& arg) {
  std::string shown = arg.size() > kMaxShown ? arg.substr(0, kMaxShown) + "..." : arg;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return "\"" + shown + "\"";
}

CommandLineRead Refused(const std::string& error) {
  CommandLineRead read;
  read.error = error;
  return read;
}

CommandLineRead Read(RadioCommand command) {
  CommandLineRead read;
  read.ok = true;
  read.command = std::move(command);
  return read;
}

// A link's station name is only a label.
CommandLineRead ReadAddress(const std::string& arg) {
  RadioCommand command;
  std::string label;
  if (!ReadStationAddress(arg, command.frequency, label))
    return Refused(Shown(arg) + " is no station address: fm:// takes the frequency in 10 kHz units, as fm://10290 "
                                "for 102.90 MHz.");
  command.action = RadioAction::Tune;
  command.link = true;
  return Read(command);
}

// MHz with '.' or ',' and at most two decimals: "102.9", "89,10", "100".
bool ReadMhzText(const std::string& text, Frequency& f) {
  size_t point = text.find_first_of(".,");
  std::string whole = text.substr(0, point);
  std::string part = point == std::string::npos ? "" : text.substr(point + 1);
  if (!AllDigits(whole) || whole.size() > 4) return false;
  if (point != std::string::npos && (!AllDigits(part) || part.size() > 2)) return false;
  part.resize(2, '0');
  f = std::stoi(whole) * 100 + std::stoi(part);
  return true;
}

// "1 to 5, 7, 9 to 10".
std::string NumbersText(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string text;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + std::to_string(numbers[i]);
    if (j > i) text += " to " + std::to_string(numbers[j]);
    i = j + 1;
  }
  return text;
}

}  // namespace

CommandLineRead ReadCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return Read({});
  const std::string& first = args[0];
  if (StartsWithNoCase(first, "fm:")) {
    // A link stands alone: whatever a browser hands over is one address.
    if (args.size() > 1 || !IsStreamAddress(first.c_str()))
      return Refused(Shown(first) + " is no station address: a link is one argument, as fm://10290 Europa+.");
    return ReadAddress(first);
  }
  if (first.size() < 2 || (first[0] != '/' && first[0] != '-'))
    return Refused("Unknown argument " + Shown(first) + ". " + kUsage);
  std::string option = LowerAscii(first.substr(1));
  struct Form {
    const char* name;
    RadioAction action;
    int values;     // arguments after the option
    bool optional;  // the value may be left out
  };
  static const Form kForms[] = {
      {"tune", RadioAction::Tune, 1, false},     {"channel", RadioAction::Channel, 1, false},
      {"mute", RadioAction::Mute, 0, false},     {"unmute", RadioAction::Unmute, 0, false},
      {"scan", RadioAction::ScanUp, 1, false},   {"survey", RadioAction::Survey, 0, false},
      {"record", RadioAction::Record, 1, true},  {"import", RadioAction::Import, 1, false},
      {"remote", RadioAction::RemoteOn, 1, false},
  };
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (option == f.name) form = &f;
  if (!form) return Refused("Unknown option " + Shown(first) + ". " + kUsage);
  if (args.size() < size_t(1 + form->values) && !form->optional)
    return Refused("/" + std::string(form->name) + " needs a value. " + kUsage);
  if (args.size() > size_t(1 + form->values))
    return Refused("One command at a time: " + Shown(args[1 + form->values]) + " is one too many. " + kUsage);

  RadioCommand command;
  command.action = form->action;
  const std::string value = args.size() > 1 ? args[1] : "";
  switch (form->action) {
    case RadioAction::Tune:
      if (!ReadMhzText(value, command.frequency))
        return Refused(Shown(value) + " is no frequency: /tune takes MHz with up to two decimals, as /tune 102.9.");
      break;
    case RadioAction::Channel:
      if (!AllDigits(value) || value.size() > 4 || std::stoi(value) > kMaxChannel)
        return Refused(Shown(value) + " is no channel number: /channel takes a stored channel's number, as "
                                      "/channel 3.");
      command.channel = std::stoi(value);
      break;
    case RadioAction::ScanUp:
      if (LowerAscii(value) == "down")
        command.action = RadioAction::ScanDown;
      else if (LowerAscii(value) == "stop")
        command.action = RadioAction::StopSweep;
      else if (LowerAscii(value) != "up")
        return Refused(Shown(value) + " is no direction: /scan takes up or down, or stop.");
      break;
    case RadioAction::Record:
      if (LowerAscii(value) == "stop")
        command.action = RadioAction::StopRecording;
      else if (!value.empty())
        return Refused(Shown(value) + " is not for /record: /record starts a recording, /record stop ends it.");
      break;
    case RadioAction::RemoteOn:
      if (LowerAscii(value) == "off")
        command.action = RadioAction::RemoteOff;
      else if (LowerAscii(value) != "on")
        return Refused(Shown(value) + " is not for /remote: /remote on starts the remote control, /remote off ends it.");
      break;
    case RadioAction::Import:
      if (value.empty()) return Refused("/import needs a file. " + std::string(kUsage));
      command.path = value;
      break;
    default:
      break;
  }
  return Read(command);
}

std::vector<std::string> CommandArguments(const RadioCommand& command) {
  switch (command.action) {
    case RadioAction::None:
      return {};
    case RadioAction::Tune:
      return {StationAddress(command.frequency)};
    case RadioAction::Channel:
      return {"/channel", std::to_string(command.channel)};
    case RadioAction::Mute:
      return {"/mute"};
    case RadioAction::Unmute:
      return {"/unmute"};
    case RadioAction::ScanUp:
      return {"/scan", "up"};
    case RadioAction::ScanDown:
      return {"/scan", "down"};
    case RadioAction::StopSweep:
      return {"/scan", "stop"};
    case RadioAction::Survey:
      return {"/survey"};
    case RadioAction::Record:
      return {"/record"};
    case RadioAction::StopRecording:
      return {"/record", "stop"};
    case RadioAction::Import:
      return {"/import", command.path};
    case RadioAction::RemoteOn:
      return {"/remote", "on"};
    case RadioAction::RemoteOff:
      return {"/remote", "off"};
  }
  return {};
}

std::string CommandRefusal(const RadioCommand& command, const std::vector<FrequencyRange>& fmRanges,
                           const std::vector<int>& stored) {
  switch (command.action) {
    case RadioAction::Tune: {
      if (InRanges(command.frequency, fmRanges)) return "";
      return MhzText(command.frequency) + " MHz is outside the FM ranges of the tuner profile: " +
             (fmRanges.empty() ? "none" : FmRangesText(fmRanges)) +
             ".";
    }
    case RadioAction::Channel:
      if (std::find(stored.begin(), stored.end(), command.channel) != stored.end()) return "";
      if (stored.empty()) return "Channel " + std::to_string(command.channel) + " is not stored: no channel is.";
      return "Channel " + std::to_string(command.channel) + " is not stored; the stored channels are " +
             NumbersText(stored) + ".";
    case RadioAction::Import:
      if (IsDevicePath(command.path))
        return "The list's path " + Shown(command.path) + " names a device: give the file's drive or share path.";
      return IsAbsolutePath(command.path) ? "" : "The list's path " + Shown(command.path) + " is not a full path.";
    default:
      return "";
  }
}

std::string StateRefusal(const RadioCommand& command, const RadioNow& now) {
  switch (command.action) {
    case RadioAction::ScanUp:
    case RadioAction::ScanDown:
    case RadioAction::Survey:
      if (now.sweeping) return "A scan or survey runs already; /scan stop ends it.";
      if (!now.cardReady) return std::string(kNoCardText) + ": a scan or survey needs the card.";
      return "";
    case RadioAction::StopSweep:
      return now.sweeping ? "" : "No scan or survey runs.";
    case RadioAction::Record:
      return now.recording ? "A recording runs already; /record stop ends it." : "";
    case RadioAction::StopRecording:
      return now.recording ? "" : "No recording runs.";
    default:
      return "";
  }
}

bool IsDevicePath(const std::string& path) {
  auto slash = [&](size_t i) { return path[i] == '\\' || path[i] == '/'; };
  return path.size() >= 4 && slash(0) && slash(1) && (path[2] == '.' || path[2] == '?') && slash(3);
}

bool IsAbsolutePath(const std::string& path) {
  bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
               (path[2] == '\\' || path[2] == '/');
  bool share = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
  return drive || share;
}
