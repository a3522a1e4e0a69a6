#include "survey/win/PlaylistExport.h"

#include <cderr.h>
#include <commdlg.h>

#include <utility>

#include "common/win/SystemFunction.h"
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
  std::string ext = ListExtension(path);
  for (const ListType& type : ListTypes())
    if (ext == type.extension) return true;
  return false;
}

using FileDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);
using DialogErrorFn = DWORD(WINAPI*)();

// The dialogs' library is loaded at the first dialog, not at every start; a
// system without it fails the dialog as one that could not start.
bool RunFileDialog(const char* name, OPENFILENAMEW& ofn) {
  auto run = SystemFunction<FileDialogFn>(L"comdlg32.dll", name);
  return run && run(&ofn);
}

DWORD DialogError() {
  static const auto error = SystemFunction<DialogErrorFn>(L"comdlg32.dll", "CommDlgExtendedError");
  return error ? error() : CDERR_INITIALIZATION;
}

// A dialog that returned no path: cancelled (no word), a path longer than
// the buffer, or another failure, each said rather than taken for a cancel.
void SayDialogFailed(const char* tooLong, const char* failed) {
  DWORD error = DialogError();
  if (error == FNERR_BUFFERTOOSMALL)
    ShowAppMessage(tooLong, kBoxOk | kBoxIconWarning);
  else if (error != 0)
    ShowAppMessage(failed + std::to_string(error) + ").", kBoxOk | kBoxIconWarning);
}

// The Open or Save As dialog's record, with room for the longest path the
// system takes: a shorter buffer would turn a long path into a cancel.
struct FileDialog {
  FileDialog(HWND owner, std::wstring filterText, const wchar_t* name, DWORD flags)
      : path(kLongPathChars, L'\0'), filter(std::move(filterText)) {
    path.replace(0, wcslen(name), name);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = &path[0];
    ofn.nMaxFile = kLongPathChars;
    ofn.Flags = flags | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  }
  FileDialog(const FileDialog&) = delete;  // the record points into its own strings
  FileDialog& operator=(const FileDialog&) = delete;
  std::string Chosen() const { return Utf8FromWide(path.c_str()); }

  std::wstring path, filter;
  OPENFILENAMEW ofn{};
};

}  // namespace

bool WriteChannelList(const std::string& path, ListFormat chosen) {
  ListFormat format = NamesListType(path) ? ListFormatOf(path) : chosen;
  if (ExportChannels(path, format)) return true;
  ShowAppMessage(kExportFailedText + path + ".", kBoxOk | kBoxIconWarning);
  return false;
}

bool ExportPlaylist(HWND owner) {
  // The write itself finds out whether the folder takes the file, and says
  // so in its own words.
  FileDialog dialog(owner, ListFilter(false), kDefaultName, OFN_OVERWRITEPROMPT | OFN_NOTESTFILECREATE);
  dialog.ofn.lpstrDefExt = L"m3u";
  if (!RunFileDialog("GetSaveFileNameW", dialog.ofn)) {
    SayDialogFailed(kExportPathTooLongText, kExportDialogFailedText);
    return false;
  }
  const auto& types = ListTypes();
  DWORD chosen = dialog.ofn.nFilterIndex;
  size_t index = chosen >= 1 && chosen <= types.size() ? chosen - 1 : 0;
  return WriteChannelList(dialog.Chosen(), types[index].format);
}

bool ImportChannelList(HWND owner, const std::vector<FrequencyRange>& fmRanges) {
  const std::wstring nul(1, L'\0');
  FileDialog dialog(owner, ListFilter(true) + L"All files (*.*)" + nul + L"*.*" + nul, L"",
                    OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  if (!RunFileDialog("GetOpenFileNameW", dialog.ofn)) {
    SayDialogFailed(kImportPathTooLongText, kImportDialogFailedText);
    return false;
  }
  ImportOutcome outcome = ImportChannelsFromFile(dialog.Chosen(), fmRanges);
  ShowAppMessage(outcome.message, kBoxOk | (outcome.read ? kBoxIconInformation : kBoxIconWarning));
  return outcome.read;
}
