#pragma once
// The "Alarm" dialog (template 151): time, days, channel, volume and fade-in
// over LoadAlarm and SaveAlarm. A damaged "Alarm" section is named when the
// dialog opens and shows as its defaults; only OK writes the section.

#include <windows.h>

#include "alarm/Alarm.h"
#include "alarm/win/AlarmIds.h"
#include "ui/Dialog.h"

class AlarmDialog : public Dialog {
 public:
  AlarmDialog(HWND parent, const AlarmSettings& settings);

  AlarmSettings alarm;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

 private:
  void OnDaysChanged();
};

// Runs the dialog over the settings file: OK saves, a failed save is said;
// true when it saved.
bool RunAlarmDialog(HWND parent, ProfileFile& settings);
