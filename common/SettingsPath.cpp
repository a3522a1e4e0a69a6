#include "SettingsPath.h"

#include <cstring>

#include "common/FileSystem.h"
#include "common/Host.h"
#include "common/Settings.h"
#include "common/Text.h"

size_t SystemPathLength(const std::string& utf8) {
  size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    units += c >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
  }
  return units;
}

std::string ResolveSettingsPath(const std::string& currentDir, const std::string& exePath,
                                const std::function<bool(const std::string&)>& fileExistsHere) {
  if (fileExistsHere(kSettingsFileName)) {
    std::string here = currentDir + "\\" + kSettingsFileName;
    if (!currentDir.empty() && SystemPathLength(here) <= kMaxSettingsPath) return here;
  }
  size_t slash = exePath.rfind('\\');
  if (slash == std::string::npos) return {};
  std::string beside = exePath.substr(0, slash + 1) + kSettingsFileName;
  if (SystemPathLength(beside) > kMaxSettingsPath) return {};
  return beside;
}

namespace {
constexpr const char* kBesideName = "Recordings";
constexpr const char* kUserSubfolder = "Etheron";

// The settings file's folder with its separator; empty for a bare name.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Within(const std::string& folder, const char* name) {
  char last = folder.empty() ? '\\' : folder.back();
  return folder + (last == '\\' || last == '/' ? "" : "\\") + name;
}

// D:\Radio, \\server\share, \Radio (the current drive's root).
bool IsAbsolute(const std::string& path) {
  return path[0] == '\\' || path[0] == '/' || (path.size() >= 2 && path[1] == ':');
}
}  // namespace

std::string ChooseRecordingsFolder(const RecordingsPlace& place) {
  std::string configured = TrimSpaces(place.configured);
  // A trailing separator would double in the file's path; a root keeps its own.
  while (configured.size() > 1 && (configured.back() == '\\' || configured.back() == '/') &&
         configured[configured.size() - 2] != ':')
    configured.pop_back();
  if (!configured.empty()) return IsAbsolute(configured) ? configured : FolderOf(place.settingsPath) + configured;
  if (place.installed) {
    if (!place.music.empty()) return Within(place.music, kUserSubfolder);
    if (!place.documents.empty()) return Within(place.documents, kUserSubfolder);
  }
  return FolderOf(place.settingsPath) + kBesideName;
}

bool IsInstalledCopy(const std::string& settingsPath) {
  std::string folder = FolderOf(settingsPath);
  return !folder.empty() && FileExists(folder + kUninstallerName);
}

std::string CurrentRecordingsFolder() {
  ProfileFile& settings = SettingsFile();
  Host& host = CurrentHost();
  RecordingsPlace place;
  place.settingsPath = settings.Path();
  place.configured = host.PathFromSettingsText(settings.GetString(kMainSection, kRecordingsKey, ""));
  place.installed = IsInstalledCopy(place.settingsPath);
  if (place.installed && TrimSpaces(place.configured).empty()) {
    place.music = host.UserFolderPath(UserFolder::Music);
    if (place.music.empty()) place.documents = host.UserFolderPath(UserFolder::Documents);
  }
  return ChooseRecordingsFolder(place);
}
