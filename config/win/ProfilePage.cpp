#include "config/win/ProfilePage.h"

#include "common/Text.h"
#include "config/ConfigPages.h"
#include "config/win/BitFieldButton.h"
#include "tuner/Profiles.h"

namespace {
// Marks the page once the sheet has finished setting up, which would
// otherwise leave Apply as it sets it up.
constexpr UINT kMarkModified = WM_APP + 0x40;

BOOL CALLBACK TellInitialUpdate(HWND child, LPARAM) {
  SendMessageA(child, kInitialUpdateMessage, 0, 0);
  return TRUE;
}
}  // namespace

ProfilePage::ProfilePage(int templateId, const char* markerKey, const char* nameKey, const char* defaultName,
                         std::function<void()> cardReopened)
    : PropertyPage(templateId),
      markerKey_(markerKey),
      nameKey_(nameKey),
      defaultName_(defaultName),
      cardReopened_(std::move(cardReopened)) {
  MapControl(kProfileComboId, CBN_SELCHANGE, &ProfilePage::OnProfileChosen);
  MapControl(kProfileComboId, CBN_EDITCHANGE, &ProfilePage::OnEdited);
  MapMessage(kMarkModified, &ProfilePage::OnMarkModified);
}

BOOL ProfilePage::OnInitDialog() {
  SendDlgItemMessageA(hwnd_, kProfileComboId, CB_LIMITTEXT, kProfileNameChars, 0);
  SetUpControls();
  std::string name = ReadProfileName(nameKey_, defaultName_);
  if (!FillAndSelect(name)) SetDlgItemTextA(hwnd_, kProfileComboId, name.c_str());
  LoadChosen();
  // The page's descendants hear that it is set up.
  EnumChildWindows(hwnd_, TellInitialUpdate, 0);
  PostMessageA(hwnd_, kMarkModified, 0, 0);
  return TRUE;
}

std::string ProfilePage::ProfileName() const {
  char text[kProfileNameChars + 1] = {};
  GetDlgItemTextA(hwnd_, kProfileComboId, text, sizeof text);
  return text;
}

bool ProfilePage::FillAndSelect(const std::string& name) {
  HWND combo = GetDlgItem(kProfileComboId);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& profile : ListProfiles(markerKey_))
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(profile.c_str()));
  LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return index != CB_ERR;
}

void ProfilePage::LoadChosen() {
  HWND combo = GetDlgItem(kProfileComboId);
  LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  std::string name;
  if (index != CB_ERR) {
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    std::string entry(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
    name = entry.c_str();
  } else {
    // Not listed: what the loader gives for the name, its defaults when the
    // section does not exist.
    name = ProfileName();
  }
  Load(name);
  UpdateData(false);
  OnEdited();
}

LRESULT ProfilePage::OnMarkModified(WPARAM, LPARAM) {
  SetModified(true);
  return 0;
}

void ProfilePage::OnProfileChosen() {
  LoadChosen();
}

void ProfilePage::OnEdited() {
  SetModified(true);
  RefreshBits();
}

void ProfilePage::ExchangeName(DataExchange& dx) {
  if (!dx.Saving() || dx.Failed()) return;
  if (auto problem = ProfileNameProblem(ProfileName())) dx.Refuse(kProfileComboId, *problem);
}

BOOL ProfilePage::OnApply() {
  std::string name = ProfileName();
  Apply(name);
  // The section was written under the name without its outer spaces.
  FillAndSelect(TrimSpaces(name));
  if (cardReopened_) cardReopened_();
  return TRUE;
}
