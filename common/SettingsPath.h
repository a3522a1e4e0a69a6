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

// The installer puts its uninstaller beside the settings file it installs;
// a portable copy has none.
constexpr const char* kUninstallerName = "Uninstall.exe";
// The main section's key that names the folder for recordings.
constexpr const char* kRecordingsKey = "Recordings";

// What decides where recordings go. An installed copy's folder lies where a
// standard user may not make one (Program Files), so its recordings go to
// the user's own folders; a portable copy keeps them beside itself.
struct RecordingsPlace {
  std::string settingsPath;
  std::string configured;  // "Recordings=", as a path; relative to the settings file's folder
  bool installed = false;
  std::string music;  // the user's Music folder; empty where the system has none
  std::string documents;
};

// The configured folder; else, installed, "Etheron" in Music, or in
// Documents where there is no Music folder; else "Recordings" beside the
// settings file (also where an installed copy finds neither, so that the
// recorder's box names a folder).
std::string ChooseRecordingsFolder(const RecordingsPlace& place);

// Whether the settings file lies in the installer's folder: its
// uninstaller is beside it.
bool IsInstalledCopy(const std::string& settingsPath);

// The folder for recordings as the settings file and the host say now.
std::string CurrentRecordingsFolder();
