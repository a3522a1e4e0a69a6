#pragma once
// The configuration sheet of the real Etheron.exe on the simulated card,
// driven as automation would: opened by a right-button release on the
// panel, its pages read and filled through the controls' standard
// messages, its buttons pressed with PSM_PRESSBUTTON.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "TempDir.h"
#include "win/SimCardControl.h"
#include "win/Wait.h"

constexpr const char* kSheetTitle = "Etheron Config";
constexpr const char* kSheetChannels =
    "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10650\r\nK3=9850 ; Dance Wave\r\n";

inline std::string WindowText(HWND w) {
  char buf[512] = {};
  SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card =
        std::string("EtheronSheet_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    sim_ = std::make_unique<SimCard>("hwiodrv.dll");
  }
  void TearDown() override {
    if (sheet_ && IsWindow(sheet_)) PostMessageA(sheet_, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    if (panel_ && IsWindow(panel_)) {
      WaitFor([&] { return !IsWindow(sheet_); });
      PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
      if (process_) process_->WaitExit();
    }
  }

  // Starts the program on these settings lines (after Skin) and waits until
  // its panel has set up.
  HWND Start(const std::string& lines) {
    in_.WriteSettings(in_.app, "[Etheron]\r\nSkin=Graphite\r\n" + lines + kSheetChannels);
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    if (panel_) Settle(panel_);
    return panel_;
  }
  // What the window's thread was sent or posted before has been handled.
  static void Settle(HWND w) {
    PostMessageA(w, WM_NULL, 0, 0);
    SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, nullptr);
  }
  // A right-button release over the panel, then the sheet.
  HWND OpenSheet() {
    PostMessageA(panel_, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    WaitFor([&] {
      sheet_ = FindProcessWindow(process_->pi.dwProcessId, "#32770", kSheetTitle);
      return sheet_ && IsWindowVisible(sheet_) && Page();
    });
    if (sheet_) Settle(sheet_);
    return sheet_;
  }
  HWND Page() const { return reinterpret_cast<HWND>(SendMessageA(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0)); }
  // Shows page index (0 tuner, 1 card), leaving a page whose fields are
  // valid (a refusal's box would hold the call up to its bound).
  void ShowPage(int index) const {
    SendMessageTimeoutA(sheet_, PSM_SETCURSEL, static_cast<WPARAM>(index), 0, SMTO_NORMAL, kWaitMs, nullptr);
  }
  void Press(int button) const { PostMessageA(sheet_, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0); }
  bool SheetCloses() const {
    return WaitFor([&] { return !IsWindow(sheet_); });
  }
  HWND Item(int id) const { return GetDlgItem(Page(), id); }
  std::string Shown(int id) const { return WindowText(Item(id)); }
  void Type(int id, const std::string& text) const {
    SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // What a panel control shows, without the LCD's leading blanks.
  std::string PanelShows(int id) const {
    std::string text = WindowText(GetDlgItem(panel_, id));
    return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
  }
  std::string Ini() const { return in_.temp.Read("app\\Etheron.ini"); }
  std::string Setting(const char* key, const char* section = "Etheron") const {
    return ReadIni(in_.File("Etheron.ini"), key, section);
  }
  // A message box of the program (captioned with its title, neither the
  // panel nor the sheet): its text, once it shows; it is closed.
  std::string TakeBox() const {
    HWND box = nullptr;
    WaitFor([&] {
      box = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Etheron", panel_);
      return box && IsWindowVisible(box) && GetDlgItem(box, 0xFFFF);
    });
    if (!box) return "<no box>";
    std::string text = WindowText(GetDlgItem(box, 0xFFFF));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(box); });
    return text;
  }

  std::unique_ptr<SimCard> sim_;
  Install in_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
  HWND sheet_ = nullptr;
};
