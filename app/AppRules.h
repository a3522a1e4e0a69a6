#pragma once
// The start-up rules that need no window (portable: compiled natively for
// their tests as well).

#include <string>

constexpr const char* kRemoteExeName = "AVREMOTE.EXE";

// Whether a process entry's executable is the remote-control application:
// its last 12 characters are "AVREMOTE.EXE", ignoring case. A shorter name
// never matches.
bool IsRemoteControlExe(const std::string& exePath);

// The directory recorded for the player plug-in: the executable's path cut
// at its last backslash, found searching backwards and never at the first
// character. Empty when there is none (nothing is then recorded).
std::string ProgramDirectory(const std::string& exePath);
