#include "alarm/win/AlarmDialog.h"

#include <string>
#include <vector>

#include "alarm/win/AlarmIds.h"
#include "common/Calendar.h"
#include "ui/DataExchange.h"
#include "ui/MessageBox.h"

namespace {

// The days list in AlarmDays order.
constexpr const char* kDayChoices[] = {"Once", "Every day", "Weekdays", "Chosen days"};
constexpr size_t kTimeChars = 5;

}  // namespace

AlarmDialog::AlarmDialog(HWND parent, const AlarmSettings& settings) : Dialog(kAlarmTemplate, parent), alarm(settings) {
  MapControl(kAlarmDaysField, CBN_SELCHANGE, &AlarmDialog::OnDaysChanged);
}

BOOL AlarmDialog::OnInitDialog() {
  HWND days = GetDlgItem(kAlarmDaysField);
  for (const char* choice : kDayChoices) SendMessageA(days, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
  BOOL result = Dialog::OnInitDialog();
  OnDaysChanged();
  return result;
}

void AlarmDialog::OnDaysChanged() {
  bool chosen = SendMessageA(GetDlgItem(kAlarmDaysField), CB_GETCURSEL, 0, 0) ==
                static_cast<LRESULT>(AlarmDays::Chosen);
  for (int day = 0; day < 7; ++day) EnableWindow(GetDlgItem(kAlarmMondayField + day), chosen);
}

void AlarmDialog::DoDataExchange(DataExchange& dx) {
  int on = alarm.on ? 1 : 0;
  dx.Check(kAlarmOnField, on);
  std::string time = TimeOfDayText(alarm.minuteOfDay);
  dx.Text(kAlarmTimeField, time, kTimeChars);
  HWND days = GetDlgItem(kAlarmDaysField);
  if (!dx.Saving()) SendMessageA(days, CB_SETCURSEL, static_cast<WPARAM>(alarm.days), 0);
  std::vector<int> chosenDays(7);
  for (int day = 0; day < 7; ++day) {
    chosenDays[day] = (alarm.chosenDays >> day) & 1;
    dx.Check(kAlarmMondayField + day, chosenDays[day]);
  }
  int channel = alarm.channel, volume = alarm.volumePercent, fadeIn = alarm.fadeInSeconds;
  dx.Int(kAlarmChannelField, channel, 1, 100);
  dx.Int(kAlarmVolumeField, volume, 0, 100);
  dx.Int(kAlarmFadeInField, fadeIn, 0, 3600);
  if (!dx.Saving() || dx.Failed()) return;

  int minute = 0;
  if (!ParseTimeOfDay(time, minute)) return dx.Refuse(kAlarmTimeField, "Write the time as 07:30 (00:00 to 23:59).");
  auto kind = static_cast<AlarmDays>(SendMessageA(days, CB_GETCURSEL, 0, 0));
  uint8_t mask = 0;
  for (int day = 0; day < 7; ++day) mask |= static_cast<uint8_t>(chosenDays[day] ? 1 << day : 0);
  if (kind == AlarmDays::Chosen && mask == 0) return dx.Refuse(kAlarmMondayField, "Choose at least one day.");
  alarm.on = on == 1;
  alarm.minuteOfDay = minute;
  alarm.days = kind;
  alarm.chosenDays = kind == AlarmDays::Chosen ? mask : 0;
  alarm.channel = channel;
  alarm.volumePercent = volume;
  alarm.fadeInSeconds = fadeIn;
}

bool RunAlarmDialog(HWND parent, ProfileFile& settings) {
  std::vector<std::string> damaged;
  AlarmSettings alarm = LoadAlarm(settings, &damaged);
  AlarmDialog dialog(parent, alarm);
  if (!damaged.empty()) {
    std::string list;
    for (const std::string& entry : damaged) list += "\n" + entry;
    ShowAppMessage("These values of the \"Alarm\" section could not be read and show as their defaults:" + list +
                   "\nOK writes the section anew.");
  }
  if (dialog.DoModal() != IDOK) return false;
  if (SaveAlarm(settings, dialog.alarm)) return true;
  ShowAppMessage("The alarm could not be saved in the settings file.");
  return false;
}
