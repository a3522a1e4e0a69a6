#include "survey/win/PlaylistExport.h"

#include <commdlg.h>

#include <cctype>

#include "lists/ListImport.h"
#include "ui/MessageBox.h"

namespace {

constexpr const wchar_t* kDefaultName = L"Etheron.m3u";
constexpr DWORD kPathChars = 32768;

std::wstring Widen(const std::string& text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? n : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
  wide.resize(wide.size() - 1);
  return wide;
}

// "title\0*.ext\0" for each row, then the closing nul.
std::wstring ListFilter(bool withAllLists) {
  std::wstring filter;
  if (withAllLists) {
    std::wstring patterns;
    for (const ListType& type : ListTypes()) patterns += (patterns.empty() ? L"*." : L";*.") + Widen(type.extension);
    filter += L"Station lists (" + patterns + L")" + std::wstring(1, L'\0') + patterns + std::wstring(1, L'\0');
  }
  for (const ListType& type : ListTypes())
    filter += Widen(type.title) + std::wstring(1, L'\0') + L"*." + Widen(type.extension) + std::wstring(1, L'\0');
  return filter;
}

bool NamesListType(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const ListType& type : ListTypes())
    if (ext == type.extension) return true;
  return false;
}

}  // namespace

std::string PathInCodePage(const std::wstring& path) {
  BOOL lost = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, nullptr, 0, nullptr, &lost);
  if (n <= 0 || lost) return {};
  std::string text(n, '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, &text[0], n, nullptr, nullptr);
  text.resize(n - 1);
  return text;
}

bool WriteChannelList(const std::string& path, ListFormat chosen) {
  ListFormat format = NamesListType(path) ? ListFormatOf(path) : chosen;
  if (ExportChannels(path, format)) return true;
  ShowAppMessage(kExportFailedText + path + ".", kBoxOk | kBoxIconWarning);
  return false;
}

bool ExportPlaylist(HWND owner) {
  std::wstring path(kPathChars, L'\0');
  path.replace(0, wcslen(kDefaultName), kDefaultName);
  std::wstring filter = ListFilter(false);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = &path[0];
  ofn.nMaxFile = kPathChars;
  ofn.lpstrDefExt = L"m3u";
  // The write itself finds out whether the folder takes the file, and says
  // so in its own words.
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_NOTESTFILECREATE;
  if (!GetSaveFileNameW(&ofn)) return false;
  std::wstring chosenPath = path.c_str();
  std::string narrow = PathInCodePage(chosenPath);
  if (narrow.empty()) {
    ShowAppMessage("The playlist could not be written: the path holds characters the system code page lacks.",
                   kBoxOk | kBoxIconWarning);
    return false;
  }
  const auto& types = ListTypes();
  size_t index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= types.size() ? ofn.nFilterIndex - 1 : 0;
  return WriteChannelList(narrow, types[index].format);
}

bool ImportChannelList(HWND owner, const std::vector<FrequencyRange>& fmRanges) {
  std::wstring path(kPathChars, L'\0');
  std::wstring filter = ListFilter(true) + L"All files (*.*)" + std::wstring(1, L'\0') + L"*.*" +
                        std::wstring(1, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = &path[0];
  ofn.nMaxFile = kPathChars;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetOpenFileNameW(&ofn)) return false;
  std::string narrow = PathInCodePage(path.c_str());
  if (narrow.empty()) {
    ShowAppMessage("The list could not be read: its path holds characters the system code page lacks.",
                   kBoxOk | kBoxIconWarning);
    return false;
  }
  ImportOutcome outcome = ImportChannelsFromFile(narrow, fmRanges);
  ShowAppMessage(outcome.message, kBoxOk | (outcome.read ? kBoxIconInformation : kBoxIconWarning));
  return outcome.read;
}
