#include "record/TimerForm.h"

#include "common/Text.h"
#include "radio/ChannelStore.h"

namespace {

bool Digits(const std::string& text) {
  return AllDigits(text) && text.size() <= 9;
}

std::string StationText(const TimerEntry& entry) {
  if (entry.channel <= 0) return std::to_string(entry.frequency);
  std::string text = "K" + std::to_string(entry.channel);
  ChannelName name = FindChannelName(entry.channel);
  if (name.found && name.name && !name.name->empty()) text += " " + *name.name;
  return text;
}

}  // namespace

TimerFields FieldsOfTimer(const TimerEntry& entry) {
  const WallPlan& p = entry.start;
  return {p.once ? DateText(p.date) : DayListText(p.days), TimeOfDayText(p.minuteOfDay),
          std::to_string(entry.durationMinutes), StationText(entry)};
}

std::string TimerOfFields(const TimerFields& fields, int64_t nowWall, TimerEntry& entry) {
  TimerEntry e;
  std::string when = TrimSpaces(fields.when);
  e.start.once = ParseDate(when, e.start.date);
  if (!e.start.once && !ParseDayList(when, e.start.days))
    return "The start needs a date (2026-12-25) or days of the week (Mon Wed Fri).";
  if (!ParseTimeOfDay(TrimSpaces(fields.time), e.start.minuteOfDay))
    return "The start needs a time of day from 00:00 to 23:59.";
  std::string minutes = TrimSpaces(fields.minutes);
  e.durationMinutes = Digits(minutes) ? TextToNumber(minutes) : 0;
  if (e.durationMinutes < 1 || e.durationMinutes > kMaxTimerMinutes)
    return "The duration is 1 to " + std::to_string(kMaxTimerMinutes) + " minutes.";
  std::string station = TrimSpaces(fields.station);
  station = station.substr(0, station.find(' '));
  if (!station.empty() && (station[0] == 'K' || station[0] == 'k')) {
    std::string number = station.substr(1);
    e.channel = Digits(number) ? TextToNumber(number) : 0;
    if (e.channel <= 0 || !FindChannelName(e.channel).found)
      return "Channel " + number + " is not stored.";
  } else {
    e.frequency = Digits(station) ? TextToNumber(station) : 0;
    if (e.frequency <= 0 || e.frequency > kMaxFrequency)
      return "The station is a channel (K5) or a frequency in 10 kHz (10290).";
  }
  if (e.start.once && (e.start.date * 1440 + e.start.minuteOfDay) * 60 <= nowWall)
    return "This start (" + DateText(e.start.date) + " " + TimeOfDayText(e.start.minuteOfDay) +
           ") is already past.";
  entry = e;
  return "";
}

std::string TimerRowText(const StoredTimer& timer) {
  TimerFields f = FieldsOfTimer(timer.entry);
  return timer.key + "  " + f.when + " " + f.time + "  " + f.minutes + " min  " + f.station;
}

std::vector<std::string> TimerStationChoices() {
  std::vector<std::string> choices;
  for (const ChannelRow& row : ReadChannelList()) {
    std::string number = TrimSpaces(row.number);
    if (!Digits(number) || TextToNumber(number) <= 0) continue;
    choices.push_back("K" + std::to_string(TextToNumber(number)) + (row.name && !row.name->empty() ? " " + *row.name : ""));
  }
  return choices;
}

TimerFields ProposedTimer(int64_t nowWall, int channel, Frequency frequency) {
  TimerEntry e;
  e.start.once = true;
  int64_t hour = (nowWall / 3600 + 1) * 3600;
  e.start.date = hour / 86400;
  e.start.minuteOfDay = static_cast<int>(hour % 86400 / 60);
  e.channel = channel > 0 && FindChannelName(channel).found ? channel : 0;
  e.frequency = frequency;
  return FieldsOfTimer(e);
}
