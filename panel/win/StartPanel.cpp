#include "panel/win/StartPanel.h"

#include "common/Settings.h"
#include "resources/resource.h"
#include "ui/Application.h"

namespace {
constexpr int kNextSkinCommand = 1101;
constexpr int kEndNextSkin = 4;
constexpr size_t kSkinNameChars = 300;
}  // namespace

StartPanel::StartPanel()
    : CBaseProp(kMainSection),
      CDlgProp(kMainSection),
      CSkinDlg(IDD_FRONT_PANEL),
      icon_(LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_ETHERON))) {
  MapCommand(kNextSkinCommand, &StartPanel::OnNextSkin);
}

BOOL StartPanel::OnInitDialog() {
  CSkinDlg::OnInitDialog();
  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  return TRUE;
}

// The skin's "nextSkin" and the panel's stored point become the settings'
// "Skin" and "xy"; the skin loop then starts the next panel.
void StartPanel::OnNextSkin() {
  ProfileFile& skin = SkinIniFile::Profile();
  std::string next = skin.GetString(kMainSection, "nextSkin", "", kSkinNameChars);
  SkinPoint stored = GetPrivateProfilePoint(kMainSection, "xy", {kUnsetCoordinate, kUnsetCoordinate}, skin);
  if (next.empty()) return;
  SettingsFile().WriteString(kMainSection, "Skin", next.c_str());
  SetPrivateProfilePoint(kMainSection, "xy", stored, SettingsFile());
  EndDialog(kEndNextSkin);
}
