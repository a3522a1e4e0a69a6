#pragma once
// The broadcaster, started for a test on the test's card (it inherits
// ETHERON_SIM_CARD) and ended with it: the card's sound then reaches the
// bench's sink, whose monitor the plug-in records.
#include <windows.h>

#include <string>

class Broadcaster {
 public:
  // Waits until the broadcaster has its output device open.
  Broadcaster(const std::string& exe, const std::string& driver, DWORD waitMs = 30000) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) return;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = write;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string cmd = "\"" + exe + "\" \"" + driver + "\"";
    started_ = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi_);
    CloseHandle(write);
    for (DWORD start = GetTickCount(); started_ && GetTickCount() - start < waitMs;) {
      DWORD available = 0;
      if (!PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr)) break;  // it ended
      if (available == 0) {
        Sleep(20);
        continue;
      }
      char buf[256];
      DWORD got = 0;
      if (!ReadFile(read, buf, sizeof buf, &got, nullptr)) break;
      output_.append(buf, got);
      if (output_.find("on the air") != std::string::npos) {
        onAir_ = true;
        break;
      }
    }
    CloseHandle(read);
  }
  ~Broadcaster() {
    if (!started_) return;
    TerminateProcess(pi_.hProcess, 0);
    WaitForSingleObject(pi_.hProcess, 10000);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  Broadcaster(const Broadcaster&) = delete;
  Broadcaster& operator=(const Broadcaster&) = delete;

  bool OnAir() const { return onAir_; }
  DWORD ProcessId() const { return pi_.dwProcessId; }
  const std::string& Output() const { return output_; }

 private:
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
  bool onAir_ = false;
  std::string output_;
};
