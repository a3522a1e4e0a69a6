#include "SettingsPath.h"

#include <cstring>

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
