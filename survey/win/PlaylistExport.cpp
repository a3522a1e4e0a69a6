#include "survey/win/PlaylistExport.h"

#include <cderr.h>
#include <commdlg.h>

#include <cctype>
#include <vector>

#include "common/win/SystemPaths.h"
#include "common/win/WideText.h"
#include "radio/ChannelStore.h"
#include "survey/Playlist.h"
#include "ui/MessageBox.h"

namespace {

constexpr wchar_t kFilter[] = L"M3U playlist (*.m3u)\0*.m3u\0PLS playlist (*.pls)\0*.pls\0";
constexpr const wchar_t* kDefaultName = L"Etheron.m3u";
constexpr DWORD kPlsFilter = 2;

bool EndsWithNoCase(const std::string& text, const char* end) {
  std::string e = end;
  if (text.size() < e.size()) return false;
  for (size_t i = 0; i < e.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - e.size() + i])) != e[i]) return false;
  return true;
}

}  // namespace

bool WriteChannelPlaylist(const std::string& path, bool pls) {
  PlaylistFormat format = pls ? PlaylistFormat::Pls : PlaylistFormat::M3u;
  if (EndsWithNoCase(path, ".m3u") || EndsWithNoCase(path, ".pls")) format = PlaylistFormatOf(path);
  if (WritePlaylist(path, ChannelPlaylist(ReadChannelList()), format)) return true;
  ShowAppMessage(kExportFailedText + path + ".", kBoxOk | kBoxIconWarning);
  return false;
}

bool ExportPlaylist(HWND owner) {
  // Room for the longest path the system takes: a shorter buffer would turn
  // a long path into a cancel.
  std::vector<wchar_t> path(kLongPathChars, L'\0');
  lstrcpynW(path.data(), kDefaultName, static_cast<int>(path.size()));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrDefExt = L"m3u";
  // The write itself finds out whether the folder takes the file, and says
  // so in its own words.
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_NOTESTFILECREATE;
  if (!GetSaveFileNameW(&ofn)) {
    DWORD error = CommDlgExtendedError();
    if (error == FNERR_BUFFERTOOSMALL)
      ShowAppMessage(kExportPathTooLongText, kBoxOk | kBoxIconWarning);
    else if (error != 0)
      ShowAppMessage(kExportDialogFailedText + std::to_string(error) + ").", kBoxOk | kBoxIconWarning);
    return false;
  }
  return WriteChannelPlaylist(Utf8FromWide(path.data()), ofn.nFilterIndex == kPlsFilter);
}
