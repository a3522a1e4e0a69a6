#include "panel/win/AboutDialog.h"

#include <vector>

#include "common/win/SystemPaths.h"
#include "common/win/WideText.h"
#include "panel/AboutText.h"
#include "panel/win/PanelResources.h"
#include "radio/CommandIds.h"
#include "ui/DataExchange.h"

namespace {

constexpr DWORD kModulePathChars = 256;
constexpr int kControlTextChars = 256;  // 255 and the terminator

SoundPathFigures (*readFigures)() = nullptr;

class ModuleVersion : public VersionStrings {
 public:
  explicit ModuleVersion(void* block) : block_(block) {}
  std::optional<std::string> Value(const std::string& path) override {
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block_, path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
      return std::nullopt;
    // The length counts the terminator when there is one.
    std::string text(value, length);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }

 private:
  void* block_;
};

}  // namespace

void SetSoundPathFigures(SoundPathFigures (*read)()) {
  readFigures = read;
}

AboutDialog::AboutDialog() : Dialog(IDD_ABOUT), address_("Address") {}

void AboutDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kAboutAddressId, address_, kAboutAddressMaxChars);
}

void AboutDialog::ShowSoundPathFigures() {
  HWND address = GetDlgItem(kAboutAddressId);
  if (!readFigures || !address) return;
  // Three lines under the address, as wide and as tall as its three; the
  // box grows by as much.
  RECT at;
  GetWindowRect(address, &at);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&at), 2);
  const int height = at.bottom - at.top;
  RECT box;
  GetWindowRect(hwnd_, &box);
  SetWindowPos(hwnd_, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND figures = CreateWindowExA(0, "Static", SoundPathText(readFigures()).c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                                 at.left, at.bottom, at.right - at.left, height, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAboutFiguresId)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (figures) SendMessageA(figures, WM_SETFONT, SendMessageA(hwnd_, WM_GETFONT, 0, 0), FALSE);
}

BOOL AboutDialog::OnInitDialog() {
  BOOL result = Dialog::OnInitDialog();
  ShowSoundPathFigures();
  // The version block is read as a wide one; VerQueryValueA converts its texts.
  std::wstring path = WideFromUtf8(ModuleFilePath(nullptr, kModulePathChars - 1));
  if (path.empty()) return result;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return result;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return result;
  void* block = GlobalLock(memory);
  if (block && GetFileVersionInfoW(path.c_str(), 0, size, block)) {
    ModuleVersion version(block);
    for (const AboutControl& control : kAboutControls) {
      char text[kControlTextChars] = {};
      GetDlgItemTextA(hwnd_, control.id, text, kControlTextChars);
      std::string shown = AboutControlText(text, &version);
      if (shown != text) SetDlgItemTextA(hwnd_, control.id, shown.c_str());
    }
  }
  GlobalUnlock(memory);
  GlobalFree(memory);
  return result;
}
