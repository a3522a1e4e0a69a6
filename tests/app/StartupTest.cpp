// Etheron.exe started as a user's automation would: from a folder of its own
// with a settings file, watched through its windows, its settings file, the
// registry and the remote-control stand-in's log.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "TempDir.h"

namespace {

// A start with nothing to show counts as a normal end, so both cases expect no panel, an exit
// without help and exit code 0.
TEST(Startup, WithoutASkinEndsWithoutAWindow) {
  struct Case {
    const char* name;
    const char* settings;  // null: no settings file anywhere
  } cases[] = {{"no settings file", nullptr}, {"empty Skin", "[Etheron]\r\nSkin=\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install in;
    if (c.settings) in.WriteSettings(in.app, c.settings);
    Process p(in.File("Etheron.exe"), in.app);
    ASSERT_TRUE(p.started);
    EXPECT_EQ(WaitPanel(p), nullptr);
    // The exit has to be awaited before the code is read, because a running process reports
    // STILL_ACTIVE (259) instead of its result.
    ASSERT_TRUE(p.WaitExit());
    // Starts at 1 so that a failed GetExitCodeProcess cannot pass for the expected 0.
    DWORD code = 1;
    GetExitCodeProcess(p.pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    // Only the case without settings can fail here; in the other one the test itself wrote the
    // file.
    EXPECT_FALSE(in.temp.Exists("app\\Etheron.ini") && !c.settings) << "nothing is written without a skin";
  }
}

// In the current user's key, which a standard user may write; the
// machine's key is the installer's and stays as it was.
TEST(Startup, RecordsTheProgramDirectoryForTheUser) {
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Nivo\\Etheron");
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Nivo\\Etheron");
  Install in;
  Process p(in.File("Etheron.exe"), in.app);
  ASSERT_TRUE(p.WaitExit());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nivo\\Etheron", 0, KEY_READ, &key), ERROR_SUCCESS);
  char value[600] = {};
  DWORD size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Directory", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(lstrcmpiA(value, in.app.c_str()), 0) << value << " vs " << in.app;
  EXPECT_EQ(size, in.app.size() + 1) << "the terminator is stored too";
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nivo\\Etheron", 0, KEY_READ, &key), ERROR_SUCCESS);
}

// A portable copy in a folder that the ANSI code page cannot name: found by
// the current-directory rule and by the beside-the-executable rule, it opens
// its panel, writes its settings there and registers that folder intact.
TEST(Startup, PortableCopyInAFolderOutsideTheCodePage) {
  ASSERT_TRUE(OutsideAnsiCodePage(kCyrillicFolder)) << "a prefix with a Western code page, ANSI " << GetACP();
  for (bool startedInside : {true, false}) {
    SCOPED_TRACE(startedInside ? "started in its folder" : "started elsewhere");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Nivo\\Etheron");
    Install in;
    in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\n");
    std::wstring folder = CopyInstall(in, kCyrillicFolder);
    fs::path elsewhere = fs::path(in.temp.Path()) / "work";
    fs::create_directories(elsewhere);
    Process p(folder + L"\\Etheron.exe", startedInside ? folder : elsewhere.wstring());
    ASSERT_TRUE(p.started);
    HWND panel = WaitPanel(p);
    ASSERT_NE(panel, nullptr) << "no panel: the settings file or the skin was not found";
    EXPECT_EQ(RegisteredDirectory(), folder);
    ClosePanel(panel);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(ReadIniW(folder + L"\\Etheron.ini", L"xy"), L"0,0") << "the position stored where it was read";
    EXPECT_EQ(ReadIniW(folder + L"\\skins\\Graphite\\skin.ini", L"xy"), L"0,0");
    EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "xy"), "<none>") << "the original copy is untouched";
  }
}

// The file in the current directory is chosen because it exists, not because it names a skin. In
// the second case it has no Skin key, yet it still hides the Graphite setting beside the
// executable, and no panel opens.
TEST(Startup, SettingsInTheCurrentDirectoryWin) {
  struct Case {
    const char* name;
    bool besideHasSkin;
    bool hereHasFile;
    bool hereHasSkin;
    bool longHere;  // the current directory's file would not fit 259 characters
    bool panelExpected;
  } cases[] = {
      {"current directory wins", false, true, true, false, true},
      {"current directory wins with an empty skin", true, true, false, false, false},
      {"beside the executable when none here", true, false, false, false, true},
      {"a path past 259 characters is passed over", false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install in;
    std::string here = in.temp.File("work");
    // Pads the path to exactly 250 characters: the old length, one backslash and 250 - length - 1
    // letters. With the 12 characters of \Etheron.ini that makes 262, past the limit of 259. The
    // temporary path must be shorter than 250, or the unsigned subtraction wraps.
    if (c.longHere) here += "\\" + std::string(250 - here.size() - 1, 'd');
    fs::create_directories(here);
    ASSERT_TRUE(!c.longHere || here.size() + strlen("\\Etheron.ini") > 259);
    // A file beside the executable exists in each case. In the long-path case its Skin is empty
    // while the unreachable file names Graphite, so a panel would show that the long path had been
    // used.
    in.WriteSettings(in.app, c.besideHasSkin ? "[Etheron]\r\nSkin=Graphite\r\n" : "[Etheron]\r\nSkin=\r\n");
    if (c.hereHasFile)
      in.WriteSettings(here, c.hereHasSkin ? "[Etheron]\r\nSkin=Graphite\r\n" : "[Etheron]\r\n");
    Process p(in.File("Etheron.exe"), here);
    ASSERT_TRUE(p.started);
    // An expected panel gets the full waiting time. Where none should come the wait always runs
    // out, so it is cut to two seconds.
    HWND panel = WaitPanel(p, nullptr, c.panelExpected ? kWaitMs : 2000);
    EXPECT_EQ(panel != nullptr, c.panelExpected);
    if (panel) ClosePanel(panel);
    ASSERT_TRUE(p.WaitExit());
    // The position goes into the file that was used, and only there.
    std::string used = c.hereHasFile && !c.longHere ? here : in.app;
    std::string other = used == here ? in.app : here;
    // A position is stored only if a panel was open, so a file that was used but led to no panel
    // must still have no xy.
    EXPECT_EQ(ReadIni(used + "\\Etheron.ini", "xy") != "<none>", c.panelExpected);
    EXPECT_EQ(ReadIni(other + "\\Etheron.ini", "xy"), "<none>");
  }
}

// Without an xy key the panel opens at 0,0, and closing it writes that point to both the program's
// settings and the skin's file.
TEST(Startup, FirstRunOnAFreshSettingsFileOpensAtTheOrigin) {
  Install in;
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\n");
  Process p(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(p);
  ASSERT_NE(panel, nullptr);
  POINT at = Position(panel);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  ClosePanel(panel);
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "xy"), "0,0");
  EXPECT_EQ(ReadIni(in.SkinFile("Graphite"), "xy"), "0,0");
}

// The panel shows with the stored channel's frequency before its start has
// set the card up and tuned it; a command sent the moment it is visible
// runs after that start (at once, or queued), so the start's tune does not
// undo it.
TEST(Startup, ACommandAtTheFirstSightOfThePanelWaitsForItsStart) {
  Install in;
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10470\r\nK2=8800\r\n");
  Process p(in.File("Etheron.exe"), in.app);
  // Looked for without a pause, to send inside the start's first moments.
  HWND panel = nullptr;
  for (DWORD start = GetTickCount(); !panel && p.Running() && GetTickCount() - start < kWaitMs; Sleep(0)) {
    HWND w = FindProcessWindow(p.pi.dwProcessId, "#32770", "Etheron");
    if (w && IsWindowVisible(w)) panel = w;
  }
  ASSERT_NE(panel, nullptr);
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutA(panel, WM_COMMAND, 1302, 0, SMTO_NORMAL, kWaitMs, &ignored));  // preset 2
  // Run at once, or queued behind the start: either way after it.
  EXPECT_EQ(WaitPanel(p), panel);
  EXPECT_TRUE(WaitFor([&] { return ShownText(GetDlgItem(panel, 2000)) == "88.00"; }))
      << ShownText(GetDlgItem(panel, 2000));
  EXPECT_TRUE(WaitFor([&] { return ReadIni(in.File("Etheron.ini"), "Channel") == "2"; }));
  EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "Freq"), "8800");
  ClosePanel(panel);
  ASSERT_TRUE(p.WaitExit());
}

// The second process must hand over to the running one: it ends by itself, the first panel returns
// to the foreground and the first process lives on.
TEST(Startup, SecondStartBringsTheFirstForwardAndExits) {
  Install in;
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nxy=20,30\r\n");
  Process first(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(first);
  ASSERT_NE(panel, nullptr);
  // Another window takes the foreground, so that the second start has to
  // bring the panel back.
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  SetForegroundWindow(other);
  // Without this wait the panel might still be in front, and the later foreground check would pass
  // with nothing having been brought forward.
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; })) << GetForegroundWindow();

  Process second(in.File("Etheron.exe"), in.app);
  ASSERT_TRUE(second.WaitExit());
  EXPECT_EQ(FindProcessWindow(second.pi.dwProcessId, "#32770", "Etheron"), nullptr);
  // The change of foreground can reach this thread after the second start ended.
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == panel; })) << GetForegroundWindow();
  // Checked before the panel is closed, since the second start must not have ended the first.
  EXPECT_TRUE(first.Running());
  DestroyWindow(other);
  ClosePanel(panel);
  EXPECT_TRUE(first.WaitExit());
}

// Counts each place where the text is followed by CR LF, so a last line without its line end is
// not counted. The match is not tied to the start of a line. "started", "quit", "started", each
// with its line end, gives 2 for "started".
int CountLines(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line + "\r\n"); at != std::string::npos; at = text.find(line + "\r\n", at + 1))
    ++n;
  return n;
}

// Looks by title every 50 ms and gives null when the time is up. Only the sleeps are counted: 100
// ms means two looks, and 0 means none at all.
HWND WaitRemoteWindow(DWORD ms = kWaitMs) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    if (HWND w = FindWindowA(nullptr, kRemoteTitle)) return w;
    Sleep(50);
  }
  return nullptr;
}

// The remote runs first, the program must make it quit, and it may come back only after a panel
// was shown and closed. The two file names tell being asked to quit from being restarted:
// remote.exe gets the first but not the second.
TEST(Startup, RemoteControlIsStoppedAndRestartedWhenFoundByName) {
  struct Case {
    const char* exeName;
    const char* skin;
    bool restarted;
    const char* folder;  // of the remote-control application; null: beside the program
  } cases[] = {
      {"AVREMOTE.EXE", "Graphite", true, nullptr},
      {"remote.exe", "Graphite", false, nullptr},        // asked to quit, but not found by name
      {"AVREMOTE.EXE", "", false, nullptr},              // no panel: stays stopped
      {"AVREMOTE.EXE", "Graphite", true, "AVer Media"},  // restarted by its full path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exeName) + " / " + c.skin + " / " + (c.folder ? c.folder : "app"));
    Install in(c.folder ? nullptr : c.exeName);
    std::string remoteDir = c.folder ? in.temp.File(c.folder) : in.app;
    if (c.folder) {
      fs::create_directories(remoteDir);
      fs::copy_file(BuildPath(AVREMOTE_EXE), remoteDir + "\\" + c.exeName);
    }
    in.WriteSettings(in.app, std::string("[Etheron]\r\nSkin=") + c.skin + "\r\n");
    Process remote(remoteDir + "\\" + c.exeName, remoteDir);
    // The remote's window must be there before the program starts, or the program would find
    // nothing to stop.
    ASSERT_NE(WaitRemoteWindow(), nullptr);

    Process p(in.File("Etheron.exe"), in.app);
    // The program's children join its job: once it has ended, the job's
    // count says whether it started the remote again, without a wait.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    // Only processes created after this call join the job as children, so it follows the start
    // directly.
    ASSERT_TRUE(AssignProcessToJobObject(job, p.pi.hProcess));
    EXPECT_TRUE(remote.WaitExit()) << "the remote-control application was not asked to quit";
    if (*c.skin) {
      HWND panel = WaitPanel(p);
      ASSERT_NE(panel, nullptr);
      // While the panel is open the remote has to stay away; the restart belongs to the program's
      // end.
      EXPECT_EQ(FindWindowA(nullptr, kRemoteTitle), nullptr);
      ClosePanel(panel);
    }
    ASSERT_TRUE(p.WaitExit());
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION started{};
    QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &started, sizeof started, nullptr);
    // Closing the handle does not end a restarted remote, because the job was given no
    // kill-on-close limit.
    CloseHandle(job);
    // TotalProcesses also counts processes that have ended, so the program itself is included: 1
    // for it alone, 2 with a restarted remote.
    EXPECT_EQ(started.TotalProcesses, c.restarted ? 2u : 1u) << "the program and a restarted remote";
    // One look is enough where no restart is expected: the program is gone and can start nothing
    // more.
    HWND again = c.restarted ? WaitRemoteWindow() : FindWindowA(nullptr, kRemoteTitle);
    EXPECT_EQ(again != nullptr, c.restarted);
    std::string log = in.temp.Read(std::string(c.folder ? c.folder : "app") + "\\avremote.log");
    EXPECT_EQ(CountLines(log, "quit"), 1) << log;
    EXPECT_EQ(CountLines(log, "started"), c.restarted ? 2 : 1) << log;
    if (again) {
      DWORD pid = 0;
      GetWindowThreadProcessId(again, &pid);
      // Opened before the command is posted, so that the handle refers to this process even if it
      // ends at once. Waiting for its end keeps its window from being found by the next case.
      HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
      PostMessageA(again, WM_COMMAND, 40001, 0);
      if (h) {
        WaitForSingleObject(h, kWaitMs);
        CloseHandle(h);
      }
    }
  }
}

// The skin file's stored point takes precedence over the point the panel opened at, and whichever
// applies goes to the settings and to the new skin's file.
TEST(Startup, SkinChangeCarriesThePosition) {
  struct Case {
    const char* name;
    const char* startXy;
    const char* storedByFirstSkin;  // the skin file's point when the change comes
    const char* carried;
  } cases[] = {
      {"opening point", "40,50", nullptr, "40,50"},
      {"point stored by the first skin", "40,50", "300,200", "300,200"},
      {"never stored", "123456,123456", nullptr, "123456,123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install in;
    in.WriteSettings(in.app, std::string("[Etheron]\r\nSkin=Graphite\r\nxy=") + c.startXy + "\r\n");
    Process p(in.File("Etheron.exe"), in.app);
    HWND graphite = WaitPanel(p);
    ASSERT_NE(graphite, nullptr);
    POINT first = Position(graphite);
    if (std::string(c.startXy) == "40,50") {
      EXPECT_EQ(first.x, 40);
      EXPECT_EQ(first.y, 50);
    } else {
      EXPECT_NE(first.x, 123456) << "the unset mark is no place to open";
    }
    // Written behind the program's back while the panel stays at 40,50. A carried 300,200
    // therefore comes from the skin file and not from the window.
    if (c.storedByFirstSkin)
      WritePrivateProfileStringA("Etheron", "xy", c.storedByFirstSkin, in.SkinFile("Graphite").c_str());

    PostMessageA(graphite, WM_COMMAND, 1101, 0);
    HWND amber = WaitPanel(p, graphite);
    ASSERT_NE(amber, nullptr);
    EXPECT_FALSE(IsWindow(graphite));
    EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "Skin"), "Amber");
    EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "xy"), c.carried);
    EXPECT_EQ(ReadIni(in.SkinFile("Amber"), "xy"), c.carried);
    POINT second = Position(amber);
    // The unset mark is carried on as text, but the panel cannot open there, so its real position
    // is compared only with what is stored at exit.
    if (std::string(c.carried) != "123456,123456") {
      EXPECT_EQ(std::to_string(second.x) + "," + std::to_string(second.y), c.carried);
    }
    ClosePanel(amber);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(ReadIni(in.File("Etheron.ini"), "xy"),
              std::to_string(second.x) + "," + std::to_string(second.y))
        << "the last panel's position is kept at exit";
  }
}

}  // namespace
