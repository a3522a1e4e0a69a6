#pragma once
// The command line on Windows: the arguments read (app/CommandLine.h), a
// second start's command handed to the running radio through WM_COPYDATA
// with its answer sent back, this start's own command run once the panel
// is set up, and the answer written to the console of whoever started us.

#include <windows.h>

#include "app/CommandLine.h"

// Exit codes of a start that carried a command.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;     // the radio said why not
constexpr int kExitBadCommand = 2;  // the command line itself was wrong
constexpr int kExitNoAnswer = 3;    // a radio runs, but its panel did not answer

// This process's arguments; a bad one is written to standard error.
CommandLineRead ReadProgramCommandLine();
// The running radio's receiver of a second start's commands, opened once
// for the process before its first panel: found by its own class, it hands
// each command to the panel of the moment once that has its window, and
// none between two (nullptr).
void OpenHandOver();
class FrontPanel;
void HandOverTo(FrontPanel* panel);
// The running radio's panel, as its receiver names it; null when none runs
// or it is between two panels.
HWND RunningPanel();
// Hands the command to the running radio and writes its answer.
int HandCommandOver(const RadioCommand& command);
// The command this start runs itself once its panel is set up.
void SetStartCommand(const RadioCommand& command);

// The panel's entries for both: a second start's command (WM_COPYDATA),
// and this start's own once the panel is set up.
LRESULT HandedCommand(FrontPanel& panel, WPARAM wParam, LPARAM lParam);
void RunStartCommandWhenStarted(FrontPanel& panel);

// The message on standard error (standard output for news that is no
// refusal): the handle we were given, else the console of the process
// that started us.
void WriteToStarter(const std::string& text, bool error);
