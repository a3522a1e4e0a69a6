#include "config/win/CardPage.h"

#include <iterator>
#include <optional>

#include "config/ConfigPages.h"
#include "tuner/RdsChip.h"

namespace {
constexpr int kCardTemplate = IDD_CARD_PAGE;
constexpr int kProgramIcon = 128;
}  // namespace

CardPage::CardPage(std::function<void()> cardReopened)
    : ProfilePage(kCardTemplate, kCardMarkerKey, "TVCard", kDefaultProfileName, std::move(cardReopened)) {
  SetTabIcon(kProgramIcon);
  for (size_t i = 0; i < std::size(kCardWordRows); ++i) {
    words_[i].editId = kCardWordRows[i].editId;
    words_[i].bits.bitCount = kCardBitCount;
    MapControl(kCardWordRows[i].editId, EN_CHANGE, &CardPage::OnEdited);
  }
  // Only "Disable" marks the page; the other two and the delay are still
  // taken at the next apply.
  MapControl(kRemoteButtonIds[0], BN_CLICKED, &CardPage::OnEdited);
  MapControl(kRdsChipComboId, CBN_SELCHANGE, &CardPage::OnEdited);
  MapControl(kRdsDetectButtonId, BN_CLICKED, &CardPage::OnDetect);
}

void CardPage::SetUpControls() {
  for (const RdsChipChoice& choice : kRdsChipChoices)
    SendDlgItemMessageA(hwnd_, kRdsChipComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text));
  for (size_t i = 0; i < std::size(kCardWordRows); ++i)
    words_[i].SubclassDlgItem(kCardWordRows[i].buttonId, hwnd_);
  RefreshBits();
}

BitFieldButton* CardPage::ButtonOf(int buttonId) {
  for (size_t i = 0; i < std::size(kCardWordRows); ++i)
    if (kCardWordRows[i].buttonId == buttonId) return &words_[i];
  return nullptr;
}

void CardPage::RefreshBits() {
  for (size_t i = 0; i < std::size(kCardWordRows); ++i) {
    if (!words_[i].GetSafeHwnd()) continue;
    BitFieldButton* mask = ButtonOf(kCardWordRows[i].maskButtonId);
    if (mask)
      words_[i].SetMaskFrom(*mask);
    else
      words_[i].ReadFromEdit();
  }
}

void CardPage::DoDataExchange(DataExchange& dx) {
  ExchangeName(dx);
  for (const CardWordRow& row : kCardWordRows)
    ExchangeField(dx, row.editId, FieldKind::HexWord, record_.*row.field);
  ExchangeField(dx, kDelayEditId, FieldKind::DelayMs, record_.Delay);
  if (dx.Failed()) return;
  if (!dx.Saving()) {
    SendDlgItemMessageA(hwnd_, kRdsChipComboId, CB_SETCURSEL, RdsChipChoiceIndex(record_.RDS), 0);
    int chosen = RemoteButtonFor(record_.UseRemote);
    for (int i = 0; i < kRemoteChoices; ++i)
      SendDlgItemMessageA(hwnd_, kRemoteButtonIds[i], BM_SETCHECK, i == chosen ? BST_CHECKED : BST_UNCHECKED,
                          0);
  } else {
    LRESULT chip = SendDlgItemMessageA(hwnd_, kRdsChipComboId, CB_GETCURSEL, 0, 0);
    if (chip >= 0 && chip < static_cast<LRESULT>(std::size(kRdsChipChoices))) record_.RDS = kRdsChipChoices[chip].choice;
    record_.UseRemote = kNoRemoteChoice;
    for (int i = 0; i < kRemoteChoices; ++i)
      if (SendDlgItemMessageA(hwnd_, kRemoteButtonIds[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
        record_.UseRemote = i;
  }
}

void CardPage::OnDetect() {
  std::optional<int32_t> found = DetectRdsChip(TheTunerCard());
  if (!found) {
    MessageBoxA(hwnd_, kNoCardToDetectText, "Etheron Config", MB_OK | MB_ICONINFORMATION);
    return;
  }
  SendDlgItemMessageA(hwnd_, kRdsChipComboId, CB_SETCURSEL, RdsChipChoiceIndex(*found), 0);
  OnEdited();
}

void CardPage::Load(const std::string& name) {
  record_ = LoadCardProfile(name);
}

void CardPage::Apply(const std::string& name) {
  ApplyCardProfile(TheTunerCard(), name, record_);
}
