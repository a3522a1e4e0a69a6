#pragma once
// The application object: one instance only, the remote-control
// application handed over, the program directory recorded for the player
// plug-in, the settings path resolved, and the front panel run in the skin
// loop until it ends with anything but the next-skin code.

#include <string>

#include "ui/Application.h"

class EtheronApp : public Application {
 public:
  EtheronApp() : Application("Etheron") {}
  // Not 0 when a command of this start was refused or not answered.
  int ExitCode() const { return exitCode_; }

 protected:
  bool InitInstance() override;

 private:
  void StopRemoteControl();
  void RecordProgramDirectory();
  void RunSkinLoop();

  // The running remote-control application's executable; empty when none.
  std::string remotePath_;
  int exitCode_ = 0;
};

// Points the process-wide settings file at "Etheron.ini": the current
// directory's when it exists (never for a start by an fm:// link), else the
// one beside the executable.
void ResolveSettingsFile();
