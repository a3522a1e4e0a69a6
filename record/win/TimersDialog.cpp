#include "record/win/TimersDialog.h"

#include "record/TimerIds.h"

namespace {

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  std::string text(GetWindowTextLengthA(item) + 1, '\0');
  text.resize(GetWindowTextA(item, &text[0], static_cast<int>(text.size())));
  return text;
}

}  // namespace

TimersDialog::TimersDialog(HWND parent, ProfileFile& settings, Clock& clock)
    : Dialog(kTimersTemplate, parent), schedule_(settings), clock_(clock) {
  MapCommand(kTimersAdd, &TimersDialog::OnAdd);
  MapCommand(kTimersChange, &TimersDialog::OnChange);
  MapCommand(kTimersDelete, &TimersDialog::OnDelete);
  MapControl(kTimersList, LBN_SELCHANGE, &TimersDialog::OnSelect);
}

BOOL TimersDialog::OnInitDialog() {
  HWND station = GetDlgItem(kTimersStation);
  for (const std::string& choice : TimerStationChoices())
    SendMessageA(station, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
  Show(proposal);
  Fill("");
  return TRUE;
}

void TimersDialog::OnAdd() {
  Save("");
}

void TimersDialog::OnChange() {
  std::string key = Selected();
  if (key.empty()) return Say("Choose the timer to change in the list.");
  Save(key);
}

void TimersDialog::OnDelete() {
  std::string key = Selected();
  if (key.empty()) return Say("Choose the timer to delete in the list.");
  if (!schedule_.Delete(key)) return Say("The timer could not be deleted from the settings file.");
  Fill("");
  Say(key + " deleted.");
}

void TimersDialog::OnSelect() {
  std::string key = Selected();
  for (const StoredTimer& timer : shown_)
    if (timer.key == key) Show(FieldsOfTimer(timer.entry));
  Say("");
}

void TimersDialog::Save(const std::string& key) {
  TimerEntry entry;
  std::string refusal = TimerOfFields(Typed(), WallSeconds(clock_.Now()), entry);
  std::string saved;
  if (refusal.empty()) refusal = schedule_.Save(key, entry, &saved);
  if (!refusal.empty()) return Say(refusal);
  Fill(saved);
  Say(saved + " saved.");
}

// The list as the settings file holds it now; damaged keys are named.
void TimersDialog::Fill(const std::string& selectKey) {
  TimerSchedule::Contents contents = schedule_.Load();
  shown_ = contents.entries;
  HWND list = GetDlgItem(kTimersList);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < shown_.size(); ++i) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TimerRowText(shown_[i]).c_str()));
    if (shown_[i].key == selectKey) SendMessageA(list, LB_SETCURSEL, i, 0);
  }
  std::string damaged;
  for (const std::string& d : contents.damaged) damaged += (damaged.empty() ? "" : "; ") + d;
  Say(damaged);
}

void TimersDialog::Show(const TimerFields& fields) {
  SetDlgItemTextA(hwnd_, kTimersWhen, fields.when.c_str());
  SetDlgItemTextA(hwnd_, kTimersTime, fields.time.c_str());
  SetDlgItemTextA(hwnd_, kTimersMinutes, fields.minutes.c_str());
  SetDlgItemTextA(hwnd_, kTimersStation, fields.station.c_str());
}

TimerFields TimersDialog::Typed() const {
  return {ItemText(hwnd_, kTimersWhen), ItemText(hwnd_, kTimersTime), ItemText(hwnd_, kTimersMinutes),
          ItemText(hwnd_, kTimersStation)};
}

// The key of the list's selected row; rows are in the order of shown_.
std::string TimersDialog::Selected() const {
  LRESULT row = SendDlgItemMessageA(hwnd_, kTimersList, LB_GETCURSEL, 0, 0);
  return row >= 0 && static_cast<size_t>(row) < shown_.size() ? shown_[row].key : "";
}

void TimersDialog::Say(const std::string& text) {
  SetDlgItemTextA(hwnd_, kTimersMessage, text.c_str());
}
