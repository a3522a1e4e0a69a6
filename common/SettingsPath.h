#pragma once
// Where "Etheron.ini" is: in the current directory when it exists there,
// else beside the executable.

#include <functional>
#include <string>

constexpr size_t kMaxSettingsPath = 259;  // UTF-16 units, without the terminator
constexpr const char* kSettingsFileName = "Etheron.ini";

// The length the system counts a UTF-8 path in (UTF-16 units): a folder in
// Cyrillic takes two bytes a letter but one unit.
size_t SystemPathLength(const std::string& utf8);

// currentDir and exePath are Windows paths in UTF-8 (common/win/WideText.h); fileExistsHere answers for a name
// relative to the current directory. A candidate that would exceed
// kMaxSettingsPath is never cut short (that would name another file): it is
// passed over, and with no candidate left the path is empty, so that every
// setting reads as its default and nothing is written.
std::string ResolveSettingsPath(const std::string& currentDir, const std::string& exePath,
                                const std::function<bool(const std::string&)>& fileExistsHere);
