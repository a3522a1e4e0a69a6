#pragma once
// The channel list window of a running Etheron.exe, driven as automation
// does: its list view read and set through the list view's own messages in
// memory of the program's process, the edit dialog through its edits, the
// settings and skin files read back.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "RemoteList.h"
#include "TempDir.h"
#include "win/PressLog.h"
#include "win/SimCardControl.h"
#include "win/Wait.h"

constexpr int kList = 1004;

constexpr const char* kStore =
    "[Channels]\r\nK3=9850 ; Dance Wave\r\nK1=10470 ; Rock Line\r\nK12=6680 ; Old Radio\r\nK5=10650\r\n";

class ChannelListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card =
        std::string("EtheronList_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    sim_ = std::make_unique<SimCard>("hwiodrv.dll");
  }

  // Starts the program; `hide` is written as the skin's "Hide" unless null.
  HWND Start(const std::string& mainLines, const std::string& channels = kStore, const char* hide = nullptr,
             const char* skin = "Graphite") {
    in_.WriteSettings(in_.app,
                      std::string("[Etheron]\r\nSkin=") + skin + "\r\nxy=20,20\r\n" + mainLines + channels);
    if (hide) WritePrivateProfileStringA("Channels", "Hide", hide, in_.SkinFile(skin).c_str());
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    return panel_;
  }
  // The list window of the running program, once it shows.
  HWND WaitList(DWORD ms = kWaitMs) {
    HWND found = nullptr;
    WaitFor(
        [&] {
          found = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels");
          return found && IsWindowVisible(found);
        },
        ms);
    list_ = found && IsWindowVisible(found) ? found : nullptr;
    rows_ = list_ ? std::make_unique<RemoteList>(GetDlgItem(list_, kList)) : nullptr;
    return list_;
  }
  bool ListGone() {
    return WaitFor([&] { return !FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels"); });
  }
  HWND OpenList() {
    PostMessageA(panel_, WM_COMMAND, 1001, 0);
    return WaitList();
  }
  // The edit dialog once it shows: its window has its caption before its
  // initialisation fills the fields, and it is shown only after that.
  HWND WaitEditDialog() {
    HWND found = nullptr;
    WaitFor([&] {
      found = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Edit Channel");
      return found && IsWindowVisible(found);
    });
    return found && IsWindowVisible(found) ? found : nullptr;
  }
  // Sends a list command, types into the edit dialog it opens and ends it.
  std::vector<std::string> EditThrough(int command, const char* number, const char* frequency,
                                       const char* name, int end = IDOK) {
    PostMessageA(list_, WM_COMMAND, command, 0);
    HWND dialog = WaitEditDialog();
    if (!dialog) return {"no dialog"};
    std::vector<std::string> shown;
    const char* typed[] = {number, frequency, name};
    for (int i = 0; i < 3; ++i) {
      HWND edit = GetDlgItem(dialog, 1024 + i);
      shown.push_back(ControlText(edit));
      if (typed[i]) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed[i]));
    }
    PostMessageA(dialog, WM_COMMAND, end, 0);
    WaitFor([&] { return !IsWindow(dialog); });
    Settle();
    return shown;
  }
  // The program's thread has handled what was posted to the panel or the
  // list before (one thread runs both); without a list, a sent message at
  // least waits for what it is handling now.
  void Settle() const {
    if (rows_ && list_ && IsWindow(list_)) {
      rows_->Flush();
      return;
    }
    Sleep(30);
    SendMessageTimeoutA(panel_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, nullptr);
  }
  std::string Setting(const char* key, const char* section = "Etheron") const {
    return ReadIni(in_.File("Etheron.ini"), key, section);
  }
  std::string Hide(const char* skin = "Graphite") const {
    return ReadIni(in_.SkinFile(skin), "Hide", "Channels");
  }
  bool PresetLit() const { return SendMessageA(GetDlgItem(panel_, 1001), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  std::string ChannelLine() const { return ControlText(GetDlgItem(panel_, 1012)); }
  void Key(HWND w, UINT vk) const {
    PostMessageA(w, WM_KEYDOWN, vk, 1);
    PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
  }
  bool Exits() const { return process_->WaitExit(); }
  // Opens the context menu as Shift+F10 does and picks an item by its
  // underlined letter; false when no menu came or it stayed open.
  bool PickFromMenu(char letter) {
    PostMessageA(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(list_, kList)),
                 MAKELPARAM(-1, -1));
    HWND menu = nullptr;
    if (!WaitFor([&] {
          return (menu = FindProcessWindow(process_->pi.dwProcessId, "#32768", "")) && IsWindowVisible(menu);
        }))
      return false;
    PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(letter), 1);
    bool closed = WaitFor([&] { return !IsWindowVisible(menu); });
    Settle();
    return closed;
  }
  // I2C transfers to the tuner's write address: tuning, unlike a status read.
  int TunerWrites() const {
    int n = 0;
    for (const SimTraceEntry& e : sim_->Trace()) n += e.offset == 0x110 && (e.value >> 24) == 0xC2;
    return n;
  }

  std::unique_ptr<SimCard> sim_;
  Install in_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
  HWND list_ = nullptr;
  std::unique_ptr<RemoteList> rows_;
};
