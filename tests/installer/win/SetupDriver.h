#pragma once
// The installer and the uninstaller run as an administrator's script would
// run them, silently, and waited for until every process they started has
// ended: the uninstaller hands its work to a copy of itself and exits at once.
#include <windows.h>

#include <shlobj.h>

#include <string>

// A process and all it starts, in one job.
class JobRun {
 public:
  JobRun(const std::string& commandLine, const std::string& cwd) {
    job_ = CreateJobObjectA(nullptr, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string cmd = commandLine;
    started_ = job_ && CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                      cwd.empty() ? nullptr : cwd.c_str(), &si, &pi_);
    if (!started_) return;
    AssignProcessToJobObject(job_, pi_.hProcess);
    ResumeThread(pi_.hThread);
  }
  ~JobRun() {
    if (started_ && !Done()) TerminateJobObject(job_, 99);
    if (started_) {
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
    }
    if (job_) CloseHandle(job_);
  }
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;

  // The first process has ended (the others may still run).
  bool FirstDone() const { return !started_ || WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }
  bool Done() const {
    if (!started_) return true;
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
      return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0;
    return info.ActiveProcesses == 0;
  }
  // False when they are not all done within `ms`; `exitCode` is the first
  // process's.
  bool Wait(DWORD ms, DWORD* exitCode = nullptr) const {
    if (!started_) return false;
    for (DWORD start = GetTickCount(); !Done(); Sleep(20))
      if (GetTickCount() - start > ms) return false;
    if (exitCode) GetExitCodeProcess(pi_.hProcess, exitCode);
    return true;
  }

 private:
  HANDLE job_ = nullptr;
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

inline bool RunToTheEnd(const std::string& commandLine, const std::string& cwd, DWORD ms, DWORD* exitCode) {
  return JobRun(commandLine, cwd).Wait(ms, exitCode);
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
