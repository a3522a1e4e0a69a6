#include "WideText.h"

#include <windows.h>

namespace {
std::wstring Widen(UINT codePage, DWORD flags, const std::string& text) {
  int chars = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (chars <= 0) return {};
  std::wstring wide(static_cast<size_t>(chars), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), &wide[0], chars);
  return wide;
}
}  // namespace

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return {};
  std::wstring wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  return wide.empty() ? Widen(CP_ACP, 0, text) : wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                  nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromCodePage(unsigned codePage, const std::string& text) {
  return Widen(codePage, 0, text);
}

std::string Utf8FromAnsi(const std::string& text) {
  return Utf8FromWide(WideFromCodePage(CP_ACP, text));
}
