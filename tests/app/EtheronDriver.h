#pragma once
// Etheron.exe driven as a user's automation would: installed in a folder of
// its own with the skins and the simulated card, started there, found by
// its windows.
#include <windows.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "win/Wait.h"

namespace fs = std::filesystem;

constexpr const char* kRemoteTitle = "AVer Remote Control";

inline std::string ReadIni(const std::string& file, const char* key, const char* section = "Etheron") {
  char buf[512] = {};
  GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, file.c_str());
  return buf;
}

// A build path (a host path, seen by Wine as drive Z:) in Windows form.
inline std::string BuildPath(const std::string& hostPath) {
  std::string p = "Z:" + hostPath;
  for (char& ch : p)
    if (ch == '/') ch = '\\';
  return p;
}

// The program installed in <temp>\app with both skins; `remoteName` names a
// copy of the remote-control stand-in beside it.
struct Install {
  TempDir temp;
  std::string app;

  explicit Install(const char* remoteName = nullptr) {
    app = temp.File("app");
    fs::create_directories(app + "\\skins");
    fs::copy_file(BuildPath(ETHERON_EXE), app + "\\Etheron.exe");
    for (const char* skin : {"Graphite", "Amber"})
      fs::copy(BuildPath(ETHERON_SOURCE_DIR) + "\\skins\\" + skin, app + "\\skins\\" + skin,
               fs::copy_options::recursive);
    fs::copy_file(BuildPath(HWIODRV_DLL), app + "\\hwiodrv.dll");
    if (remoteName) fs::copy_file(BuildPath(AVREMOTE_EXE), app + "\\" + remoteName);
  }
  std::string File(const std::string& name) const { return app + "\\" + name; }
  std::string SkinFile(const char* skin) const { return app + "\\skins\\" + skin + "\\skin.ini"; }
  void WriteSettings(const std::string& folder, const std::string& text) const {
    temp.Write(fs::path(folder).lexically_relative(temp.Path()).string() + "\\Etheron.ini", text);
  }
};

struct Process {
  PROCESS_INFORMATION pi{};
  bool started = false;

  // Through the wide function, for a folder outside the ANSI code page.
  Process(const std::wstring& exe, const std::wstring& cwd) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + exe + L"\"";
    started =
        CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &si, &pi);
  }

  Process(const std::string& exe, const std::string& cwd, const std::string& args = "") {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string cmd = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    started =
        CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &si, &pi);
  }
  ~Process() {
    if (!started) return;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  bool WaitExit(DWORD ms = kWaitMs) const { return WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0; }
  bool Running() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
};

// A folder name in Cyrillic ("Радио"), which a Western code page cannot hold.
constexpr const wchar_t* kCyrillicFolder = L"\u0420\u0430\u0434\u0438\u043e";

// Whether the ANSI code page lacks a character of `name`: the case in
// which only the wide functions name the folder.
inline bool OutsideAnsiCodePage(const std::wstring& name) {
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, nullptr, 0, nullptr, &lost);
  return lost != FALSE;
}

// The installation copied whole (the program, the driver, the skins, a
// settings file) into <temp>\`name`, a portable copy.
inline std::wstring CopyInstall(const Install& in, const std::wstring& name) {
  fs::path to = fs::path(in.temp.Path()) / name;
  fs::copy(fs::path(in.app), to, fs::copy_options::recursive);
  return to.wstring();
}

inline std::wstring ReadIniW(const std::wstring& file, const wchar_t* key) {
  wchar_t buf[512] = {};
  GetPrivateProfileStringW(L"Etheron", key, L"<none>", buf, 512, file.c_str());
  return buf;
}

// "Directory" of the current user's key as the wide function reads it;
// "<none>" when unreadable.
inline std::wstring RegisteredDirectory() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Nivo\\Etheron", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return L"<none>";
  wchar_t value[600] = {};
  DWORD size = sizeof value - sizeof(wchar_t), type = 0;
  LONG r = RegQueryValueExW(key, L"Directory", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS && type == REG_SZ ? value : L"<none>";
}

// A control's text through WM_GETTEXT itself (GetWindowText does not ask
// another process's control), "" when the program does not answer within
// the suite's wait.
inline std::string ControlText(HWND w) {
  char buf[1024] = {};
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, kWaitMs,
                      nullptr);
  return buf;
}

// The same without the spaces a right-aligned display (the LCD) pads with.
inline std::string ShownText(HWND w) {
  std::string s = ControlText(w);
  size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

struct Search {
  DWORD pid;
  const char* cls;
  const char* title;
  HWND except;
  HWND found;
};

inline BOOL CALLBACK Match(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[64] = {}, title[128] = {};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  if (pid == s->pid && w != s->except && (!s->cls || lstrcmpA(cls, s->cls) == 0) &&
      lstrcmpA(title, s->title) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

inline HWND FindProcessWindow(DWORD pid, const char* cls, const char* title, HWND except = nullptr) {
  Search s{pid, cls, title, except, nullptr};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

inline BOOL CALLBACK MatchStarted(HWND w, LPARAM lp) {
  if (!GetPropA(w, "EtheronStarted") || !IsWindowVisible(w)) return TRUE;
  return Match(w, lp);
}

// The panel of a running Etheron: a dialog titled "Etheron", visible, and
// started (the card set up and tuned, or found missing): it shows before
// its start has run, and says so by its window property, which a box
// above it (also a dialog of that title) lacks.
inline HWND WaitPanel(const Process& p, HWND except = nullptr, DWORD ms = kWaitMs) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    Search s{p.pi.dwProcessId, "#32770", "Etheron", except, nullptr};
    EnumWindows(MatchStarted, reinterpret_cast<LPARAM>(&s));
    if (HWND w = s.found) return w;
    if (!p.Running()) return nullptr;
    Sleep(50);
  }
  return nullptr;
}

inline POINT Position(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {r.left, r.top};
}

inline void ClosePanel(HWND panel) {
  PostMessageA(panel, WM_COMMAND, IDCANCEL, 0);
}

struct BoxSearch {
  DWORD pid;
  const char* text;
  HWND found;
};

inline BOOL CALLBACK MatchBox(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<BoxSearch*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == search->pid && FindWindowExA(w, nullptr, "Static", search->text)) {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

// A window of the process with a static child of this text.
inline HWND FindBox(DWORD pid, const char* text) {
  BoxSearch search{pid, text, nullptr};
  EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
