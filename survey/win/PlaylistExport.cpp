#include "survey/win/PlaylistExport.h"

#include <cderr.h>
#include <commdlg.h>

#include <cctype>

#include "common/win/SystemPaths.h"
#include "common/win/WideText.h"
#include "lists/ListImport.h"
#include "ui/MessageBox.h"

namespace {

constexpr const wchar_t* kDefaultName = L"Etheron.m3u";

// "title\0*.ext\0" for each row, then the closing nul.
std::wstring ListFilter(bool withAllLists) {
  std::wstring filter;
  if (withAllLists) {
    std::wstring patterns;
    for (const ListType& type : ListTypes()) patterns += (patterns.empty() ? L"*." : L";*.") + WideFromUtf8(type.extension);
    filter += L"Station lists (" + patterns + L")" + std::wstring(1, L'\0') + patterns + std::wstring(1, L'\0');
  }
  for (const ListType& type : ListTypes())
    filter += WideFromUtf8(type.title) + std::wstring(1, L'\0') + L"*." + WideFromUtf8(type.extension) + std::wstring(1, L'\0');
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

// A dialog that returned no path: cancelled (no word), a path longer than
// the buffer, or another failure, each said rather than taken for a cancel.
void SayDialogFailed(const char* tooLong, const char* failed) {
  DWORD error = CommDlgExtendedError();
  if (error == FNERR_BUFFERTOOSMALL)
    ShowAppMessage(tooLong, kBoxOk | kBoxIconWarning);
  else if (error != 0)
    ShowAppMessage(failed + std::to_string(error) + ").", kBoxOk | kBoxIconWarning);
}

}  // namespace

bool WriteChannelList(const std::string& path, ListFormat chosen) {
  ListFormat format = NamesListType(path) ? ListFormatOf(path) : chosen;
  if (ExportChannels(path, format)) return true;
  ShowAppMessage(kExportFailedText + path + ".", kBoxOk | kBoxIconWarning);
  return false;
}

bool ExportPlaylist(HWND owner) {
  // Room for the longest path the system takes: a shorter buffer would turn
  // a long path into a cancel.
  std::wstring path(kLongPathChars, L'\0');
  path.replace(0, wcslen(kDefaultName), kDefaultName);
  std::wstring filter = ListFilter(false);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = &path[0];
  ofn.nMaxFile = kLongPathChars;
  ofn.lpstrDefExt = L"m3u";
  // The write itself finds out whether the folder takes the file, and says
  // so in its own words.
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_NOTESTFILECREATE;
  if (!GetSaveFileNameW(&ofn)) {
    SayDialogFailed(kExportPathTooLongText, kExportDialogFailedText);
    return false;
  }
  const auto& types = ListTypes();
  size_t index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= types.size() ? ofn.nFilterIndex - 1 : 0;
  return WriteChannelList(Utf8FromWide(path.c_str()), types[index].format);
}

bool ImportChannelList(HWND owner, const std::vector<FrequencyRange>& fmRanges) {
  // Room for the longest path the system takes: a shorter buffer would turn
  // a long path into a cancel.
  std::wstring path(kLongPathChars, L'\0');
  std::wstring filter = ListFilter(true) + L"All files (*.*)" + std::wstring(1, L'\0') + L"*.*" +
                        std::wstring(1, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = &path[0];
  ofn.nMaxFile = kLongPathChars;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetOpenFileNameW(&ofn)) {
    SayDialogFailed(kImportPathTooLongText, kImportDialogFailedText);
    return false;
  }
  ImportOutcome outcome = ImportChannelsFromFile(Utf8FromWide(path.c_str()), fmRanges);
  ShowAppMessage(outcome.message, kBoxOk | (outcome.read ? kBoxIconInformation : kBoxIconWarning));
  return outcome.read;
}
