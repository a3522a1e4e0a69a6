#pragma once
// The process's own paths from the system, in the program's UTF-8
// (common/win/WideText.h), read through the wide functions.
#include <windows.h>

#include <string>

// Room for the longest path the system hands out, so that a path is seen
// whole and never cut into another one.
constexpr DWORD kLongPathChars = 32768;

// The module's full path; empty on failure or when longer than `maxChars`
// UTF-16 units.
std::string ModuleFilePath(HMODULE module, DWORD maxChars = kLongPathChars);
// Empty on failure.
std::string CurrentDirectoryPath();
bool ChangeCurrentDirectory(const std::string& dir);
