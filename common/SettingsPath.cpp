#include "SettingsPath.h"

#include <cstring>

std::string ResolveSettingsPath(const std::string& currentDir, const std::string& exePath,
                                const std::function<bool(const std::string&)>& fileExistsHere) {
  if (fileExistsHere(kSettingsFileName)) {
    std::string here = currentDir + "\\" + kSettingsFileName;
    if (!currentDir.empty() && here.size() <= kMaxSettingsPath) return here;
  }
  size_t slash = exePath.rfind('\\');
  if (slash == std::string::npos) return {};
  std::string beside = exePath.substr(0, slash + 1) + kSettingsFileName;
  if (beside.size() > kMaxSettingsPath) return {};
  return beside;
}
