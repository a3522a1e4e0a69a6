// The "Timers" dialog of the real Etheron.exe, opened from the channel
// list's menu and driven through its controls' standard messages: what the
// settings file's "Timers" section holds after each add, change and delete,
// and refusals said in the dialog with nothing written.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "channels/ChannelListIds.h"
#include "radio/CommandIds.h"
#include "record/TimerIds.h"

namespace {

class TimersDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("ETHERON_SIM_CARD", ("EtheronTimers_" + std::to_string(GetCurrentProcessId())).c_str());
    in.WriteSettings(in.app,
                     "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10290 ; Europa+\r\n"
                     "K2=9850 ; Dance Wave\r\n[Timers]\r\nT1=Mon Wed Fri 07:00 ; 60 ; K1\r\n");
    program = std::make_unique<Process>(in.File("Etheron.exe"), in.app);
    panel = WaitPanel(*program);
    ASSERT_TRUE(panel);
    // "Timers…" of the list's menu: the list forwards it to the panel.
    PostMessageA(panel, WM_COMMAND, kCmdChannelList, 0);
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (list = FindProcessWindow(program->pi.dwProcessId, "#32770", "Channels")); }));
    PostMessageA(list, WM_COMMAND, kCmdTimers, 0);
    ASSERT_TRUE(WaitFor([&] {
      dialog = FindProcessWindow(program->pi.dwProcessId, "#32770", "Timers");
      return dialog && IsWindowVisible(dialog);
    }));
  }
  void TearDown() override {
    if (dialog) SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0);
    if (panel) ClosePanel(panel);
    if (program) program->WaitExit();
  }

  void Type(const char* when, const char* time, const char* minutes, const char* station) {
    SetDlgItemTextA(dialog, kTimersWhen, when);
    SetDlgItemTextA(dialog, kTimersTime, time);
    SetDlgItemTextA(dialog, kTimersMinutes, minutes);
    SetDlgItemTextA(dialog, kTimersStation, station);
  }
  // A click handled before SendMessage returns: its effects are done.
  void Click(int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }
  // The row as a click selects it: the selection, then its notification.
  void Choose(int row) {
    HWND list = GetDlgItem(dialog, kTimersList);
    SendMessageA(list, LB_SETCURSEL, row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTimersList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  std::string Field(int id) { return ControlText(GetDlgItem(dialog, id)); }
  std::string Said() { return Field(kTimersMessage); }
  std::string Timer(const char* key) { return ReadIni(in.File("Etheron.ini"), key, "Timers"); }
  std::vector<std::string> Rows() {
    HWND list = GetDlgItem(dialog, kTimersList);
    std::vector<std::string> rows;
    for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      // Wide: Wine hands another process's list box text over as UTF-16.
      wchar_t row[256] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
      rows.emplace_back(row, row + lstrlenW(row));
    }
    return rows;
  }

  Install in;
  std::unique_ptr<Process> program;
  HWND panel = nullptr;
  HWND dialog = nullptr;
};

}  // namespace

TEST_F(TimersDialog, AddChangeAndDeleteReachTheTimersSection) {
  EXPECT_EQ(Rows(), (std::vector<std::string>{"T1  Mon Wed Fri 07:00  60 min  K1 Europa+"}));
  // A new entry is proposed on the station the panel is tuned to.
  EXPECT_EQ(Field(kTimersStation), "K1 Europa+");

  Type("2099-06-01", "20:00", "30", "K2 Dance Wave");
  Click(kTimersAdd);
  EXPECT_EQ(Said(), "T2 saved.");
  EXPECT_EQ(Timer("T2"), "2099-06-01 20:00 ; 30 ; K2");

  Choose(0);
  EXPECT_EQ(Field(kTimersWhen), "Mon Wed Fri");
  EXPECT_EQ(Field(kTimersMinutes), "60");
  SetDlgItemTextA(dialog, kTimersMinutes, "45");
  SetDlgItemTextA(dialog, kTimersStation, "9850");
  Click(kTimersChange);
  EXPECT_EQ(Timer("T1"), "Mon Wed Fri 07:00 ; 45 ; 9850");

  Choose(1);
  EXPECT_EQ(Field(kTimersWhen), "2099-06-01");
  Click(kTimersDelete);
  EXPECT_EQ(Said(), "T2 deleted.");
  EXPECT_EQ(Timer("T2"), "<none>");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"T1  Mon Wed Fri 07:00  45 min  9850"}));
  EXPECT_EQ(Timer("T1"), "Mon Wed Fri 07:00 ; 45 ; 9850");
}

TEST_F(TimersDialog, RefusalsAreSaidAndNothingIsWritten) {
  Type("2099-06-01", "20:00", "30", "K2");
  Click(kTimersAdd);
  ASSERT_EQ(Timer("T2"), "2099-06-01 20:00 ; 30 ; K2");
  struct Case {
    const char* when;
    const char* time;
    const char* minutes;
    const char* station;
    const char* said;
  } cases[] = {
      {"2099-06-01", "20:15", "30", "10290",
       "This timer overlaps T2 (2099-06-01 20:00 ; 30 ; K2): one tuner records one station at a time."},
      {"Mon", "06:30", "31", "K1",
       "This timer overlaps T1 (Mon Wed Fri 07:00 ; 60 ; K1): one tuner records one station at a time."},
      {"2000-01-01", "08:00", "30", "K1", "This start (2000-01-01 08:00) is already past."},
      {"2099-06-02", "08:00", "0", "K1", "The duration is 1 to 1440 minutes."},
      {"2099-06-02", "08:00", "30", "K9", "Channel 9 is not stored."},
  };
  for (const Case& c : cases) {
    Type(c.when, c.time, c.minutes, c.station);
    Click(kTimersAdd);
    EXPECT_EQ(Said(), c.said);
    EXPECT_EQ(Timer("T3"), "<none>") << c.said;
    // The fields stay as typed, to be put right.
    EXPECT_EQ(Field(kTimersMinutes), c.minutes);
  }
  // Changing an entry so that it overlaps another is refused the same way.
  Choose(1);
  SetDlgItemTextA(dialog, kTimersWhen, "Fri");
  SetDlgItemTextA(dialog, kTimersTime, "07:30");
  Click(kTimersChange);
  EXPECT_EQ(Said().rfind("This timer overlaps T1", 0), 0u) << Said();
  EXPECT_EQ(Timer("T2"), "2099-06-01 20:00 ; 30 ; K2");
  EXPECT_EQ(Rows().size(), 2u);
}
