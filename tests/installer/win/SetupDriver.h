#pragma once
// The installer and the uninstaller run as an administrator's script would
// run them, silently, and waited for until every process they started has
// ended: the uninstaller hands its work to a copy of itself and exits at once.
#include <windows.h>

#include <shlobj.h>

#include <string>

// A process and all it starts, in one job. Returns false when they are not
// done within `ms`; `exitCode` is the first process's.
inline bool RunToTheEnd(const std::string& commandLine, const std::string& cwd, DWORD ms, DWORD* exitCode) {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (!job) return false;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string cmd = commandLine;
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      cwd.empty() ? nullptr : cwd.c_str(), &si, &pi)) {
    CloseHandle(job);
    return false;
  }
  AssignProcessToJobObject(job, pi.hProcess);
  ResumeThread(pi.hThread);
  bool done = WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0;
  if (exitCode) GetExitCodeProcess(pi.hProcess, exitCode);
  for (DWORD start = GetTickCount(); done;) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
      break;
    if (info.ActiveProcesses == 0) break;
    if (GetTickCount() - start > ms) done = false;
    Sleep(20);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(job);
  return done;
}

inline std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

inline std::string ProgramFilesFolder() {
  return ShellFolder(CSIDL_PROGRAM_FILES) + "\\Etheron";
}

inline std::string StartMenuEntry() {
  return ShellFolder(CSIDL_COMMON_PROGRAMS) + "\\Etheron.lnk";
}

constexpr DWORD kSetupWaitMs = 60000;
