#include "app/EtheronApp.h"

#include <windows.h>
#include <tlhelp32.h>

#include <memory>
#include <vector>

#include "app/AppRules.h"
#include "app/CommandHandOver.h"
#include "common/Settings.h"
#include "common/SettingsPath.h"
#include "common/win/SystemPaths.h"
#include "common/win/WideText.h"
#include "app/PanelWiring.h"
#include "panel/win/FrontPanel.h"
#include "prop/PropProfile.h"
#include "prop/win/SkinProp.h"

namespace {

constexpr const char* kRemoteTitle = "AVer Remote Control";
constexpr WORD kRemoteQuitCommand = 40001;
constexpr const wchar_t* kRegistryKey = L"Software\\Nivo\\Etheron";
constexpr const wchar_t* kRegistryValue = L"Directory";
constexpr DWORD kProcessEntrySize = 296;
constexpr DWORD kModulePathChars = 300;
constexpr size_t kSkinNameChars = 260;  // 259 and the terminator
constexpr INT_PTR kEndNextSkin = 4;

using CreateSnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkFn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
using ProcessImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
constexpr DWORD kQueryLimitedInformation = 0x1000;  // PROCESS_QUERY_LIMITED_INFORMATION

template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Through void* as the documented way from FARPROC to the real signature.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The full path of a running process's executable, so that it can be started
// again from wherever it lives; the snapshot's bare name when the path cannot
// be read (the function is looked up at run time, as older systems lack it).
std::string ProcessExecutable(HMODULE kernel, const PROCESSENTRY32& entry) {
  auto imageName = Lookup<ProcessImageNameFn>(kernel, "QueryFullProcessImageNameW");
  HANDLE process = imageName ? OpenProcess(kQueryLimitedInformation, FALSE, entry.th32ProcessID) : nullptr;
  if (!process) return entry.szExeFile;
  std::vector<wchar_t> path(kLongPathChars, L'\0');
  DWORD n = kLongPathChars;
  bool read = imageName(process, 0, path.data(), &n) && n > 0 && n < kLongPathChars;
  CloseHandle(process);
  return read ? Utf8FromWide(std::wstring(path.data(), n)) : std::string(entry.szExeFile);
}

// As WinExec starts a program (its search for a bare name, the show state),
// but through the wide function: the path may lie outside the ANSI code page.
void StartRemoteControl(const std::string& path) {
  std::wstring command = L"\"" + WideFromUtf8(path) + L"\"";  // quoted: the path may hold spaces
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

namespace {
// A start by a link keeps the folder of whoever followed it (a browser's
// downloads): a settings file planted there must not choose for us.
bool besideOnly = false;
}  // namespace

void ResolveSettingsFile() {
  std::string path = ResolveSettingsPath(CurrentDirectoryPath(), ModuleFilePath(nullptr), [](const std::string& name) {
    return !besideOnly && FileExist(name) != 0;
  });
  SettingsFile().SetPath(path);
}

bool EtheronApp::InitInstance() {
  // A wrong command line starts nothing and reaches no running radio.
  CommandLineRead command = ReadProgramCommandLine();
  if (!command.ok) {
    exitCode_ = kExitBadCommand;
    return false;
  }
  // The handle is kept open, and ownership held, until the process ends.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kProgramMutexName);
  if (!mutex) return false;
  DWORD wait = WaitForSingleObject(mutex, 0);
  // An abandoned mutex is owned all the same: its last holder is gone.
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
    HWND first = RunningPanel();
    RadioAction action = command.command.action;
    // A plain start or a link brings the radio forward, a panel hidden in
    // the notification area too; a script's command leaves it where the
    // user has it.
    if (first && (action == RadioAction::None || action == RadioAction::Tune)) {
      if (!IsWindowVisible(first)) ShowWindowAsync(first, SW_RESTORE);
      SetForegroundWindow(first);
    }
    if (action != RadioAction::None) exitCode_ = HandCommandOver(command.command);
    return false;
  }
  SetStartCommand(command.command);
  OpenHandOver();
  StopRemoteControl();
  RecordProgramDirectory();
  besideOnly = command.command.link;
  ResolveSettingsFile();
  RunSkinLoop();
  return false;
}

void EtheronApp::StopRemoteControl() {
  // Looked up at run time: the process walk is not on every system.
  HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
  auto createSnapshot = Lookup<CreateSnapshotFn>(kernel, "CreateToolhelp32Snapshot");
  auto first = Lookup<ProcessWalkFn>(kernel, "Process32First");
  auto next = Lookup<ProcessWalkFn>(kernel, "Process32Next");
  if (createSnapshot && first && next) {
    HANDLE snapshot = createSnapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
      PROCESSENTRY32 entry{};
      static_assert(sizeof entry == kProcessEntrySize, "process entry as the walk expects it");
      entry.dwSize = kProcessEntrySize;
      for (BOOL more = first(snapshot, &entry); more; more = next(snapshot, &entry)) {
        if (IsRemoteControlExe(entry.szExeFile)) {
          remotePath_ = ProcessExecutable(kernel, entry);
          break;
        }
      }
      CloseHandle(snapshot);
    }
  }
  // Asked to quit even when its process was not found by name.
  if (HWND remote = FindWindowA(nullptr, kRemoteTitle))
    PostMessageA(remote, WM_COMMAND, kRemoteQuitCommand, 0);
}

// In the current user's key, which a standard user may write and the
// plug-in reads before the machine's: the copy this user last started, a
// portable one too, is the one the player finds. The machine's key is the
// installer's.
void EtheronApp::RecordProgramDirectory() {
  std::wstring directory = WideFromUtf8(ProgramDirectory(ModuleFilePath(nullptr, kModulePathChars)));
  if (directory.empty()) return;
  HKEY key = nullptr;
  wchar_t noClass[] = L"";
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, noClass, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  // Stored in UTF-16, so that a folder outside the ANSI code page survives;
  // a reader through the A function still gets it in ANSI where it can be.
  RegSetValueExW(key, kRegistryValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(directory.c_str()),
                 static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void EtheronApp::RunSkinLoop() {
  bool listAcrossSkins = false;
  for (;;) {
    std::string skin = SettingsFile().GetString(kMainSection, "Skin", "", kSkinNameChars);
    if (skin.empty()) return;
    CBaseProp::SetIniFile(Instance(), skin.c_str());
    CBaseProp::bDesignEnabled = static_cast<int>(SettingsFile().GetInt(kMainSection, "DesignEnabled", 0));
    StoredPlace opening = GetPrivateProfilePlace(kMainSection, {0, 0}, SettingsFile());
    SetPrivateProfilePlace(kMainSection, opening, SkinIniFile::Profile());

    auto panel = std::make_unique<FrontPanel>(ProgramSession(), listAcrossSkins);
    mainWindow = panel.get();
    HandOverTo(panel.get());
    INT_PTR code = panel->DoModal();
    HandOverTo(nullptr);
    if (code == kEndNextSkin) {
      // The main window's end left one WM_QUIT, which would end the next run.
      MSG quit;
      PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
      listAcrossSkins = panel->ListAcrossSkins();
      mainWindow = nullptr;
      panel.reset();
      ResolveSettingsFile();
      continue;
    }
    StoredPlace last = GetPrivateProfilePlace(kMainSection, opening.xy, SkinIniFile::Profile());
    SetPrivateProfilePlace(kMainSection, last, SettingsFile());
    if (!remotePath_.empty()) StartRemoteControl(remotePath_);
    mainWindow = nullptr;
    panel.reset();
    return;
  }
}
