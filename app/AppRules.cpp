#include "app/AppRules.h"

#include "common/Text.h"

bool IsRemoteControlExe(const std::string& exePath) {
  return EndsWithNoCase(exePath, kRemoteExeName);
}

std::string ProgramDirectory(const std::string& exePath) {
  for (size_t i = exePath.size(); i-- > 1;)
    if (exePath[i] == '\\') return exePath.substr(0, i);
  return {};
}
