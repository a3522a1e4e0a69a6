#include "app/AppRules.h"

#include <cctype>
#include <cstring>

bool IsRemoteControlExe(const std::string& exePath) {
  size_t n = std::strlen(kRemoteExeName);
  if (exePath.size() < n) return false;
  const char* tail = exePath.c_str() + exePath.size() - n;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(tail[i])) != kRemoteExeName[i]) return false;
  return true;
}

std::string ProgramDirectory(const std::string& exePath) {
  for (size_t i = exePath.size(); i-- > 1;)
    if (exePath[i] == '\\') return exePath.substr(0, i);
  return {};
}
