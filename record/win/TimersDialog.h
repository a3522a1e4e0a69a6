#pragma once
// The "Timers" dialog (template 150): the stored entries, and the fields of
// one to add, change or delete. Refusals (a past start, an overlap) show in
// the dialog's message line, with the fields kept as typed.

#include <string>
#include <vector>

#include "common/Clock.h"
#include "record/TimerForm.h"
#include "ui/Dialog.h"

class TimersDialog : public Dialog {
 public:
  TimersDialog(HWND parent, ProfileFile& settings, Clock& clock);

  // The fields shown at the start, for a new entry.
  TimerFields proposal;

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnSelect();
  void Save(const std::string& key);
  void Fill(const std::string& selectKey);
  void Show(const TimerFields& fields);
  TimerFields Typed() const;
  std::string Selected() const;
  void Say(const std::string& text);

  TimerSchedule schedule_;
  Clock& clock_;
  std::vector<StoredTimer> shown_;
};
