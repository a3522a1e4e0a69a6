#include "SystemPaths.h"

#include <vector>

#include "WideText.h"

std::string ModuleFilePath(HMODULE module, DWORD maxChars) {
  std::vector<wchar_t> buf(static_cast<size_t>(maxChars) + 1, L'\0');
  DWORD n = GetModuleFileNameW(module, buf.data(), maxChars + 1);
  if (n == 0 || n > maxChars) return {};  // failed, or cut short
  return Utf8FromWide(std::wstring(buf.data(), n));
}

std::string CurrentDirectoryPath() {
  std::vector<wchar_t> buf(kLongPathChars, L'\0');
  DWORD n = GetCurrentDirectoryW(kLongPathChars, buf.data());
  if (n == 0 || n >= kLongPathChars) return {};
  return Utf8FromWide(std::wstring(buf.data(), n));
}

bool ChangeCurrentDirectory(const std::string& dir) {
  return !dir.empty() && SetCurrentDirectoryW(WideFromUtf8(dir).c_str());
}
