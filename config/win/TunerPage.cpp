#include "config/win/TunerPage.h"

#include <commctrl.h>

#include "config/ConfigPages.h"
#include "config/win/Tone_win.h"

namespace {
constexpr int kTunerTemplate = IDD_TUNER_PAGE;
constexpr const char* kDefaultTunerName = "Philips SECAM";
}  // namespace

TunerPage::TunerPage(std::function<void()> cardReopened)
    : ProfilePage(kTunerTemplate, kTunerMarkerKey, "Tuner", kDefaultTunerName, std::move(cardReopened)) {
  for (size_t i = 0; i < std::size(kTunerByteRows); ++i) {
    bytes_[i].editId = kTunerByteRows[i].editId;
    MapControl(kTunerByteRows[i].editId, EN_CHANGE, &TunerPage::OnEdited);
  }
  for (const TunerLimitRow& row : kTunerLimitRows) MapControl(row.editId, EN_CHANGE, &TunerPage::OnEdited);
  MapMessage(WM_HSCROLL, &TunerPage::OnHScroll);
}

void TunerPage::SetUpControls() {
  for (size_t i = 0; i < std::size(kTunerByteRows); ++i)
    bytes_[i].SubclassDlgItem(kTunerByteRows[i].buttonId, hwnd_);
  RefreshBits();
  for (const TunerSliderRow& row : kTunerSliderRows)
    SendDlgItemMessageA(hwnd_, row.sliderId, TBM_SETRANGE, TRUE, MAKELPARAM(0, kStepSliderMax));
  SetDlgItemTextA(hwnd_, kTunerIfFmId, "10.7");
  SetDlgItemTextA(hwnd_, kTunerIfTvId, "32.25");
}

void TunerPage::DoDataExchange(DataExchange& dx) {
  ExchangeName(dx);
  for (const TunerByteRow& row : kTunerByteRows)
    ExchangeField(dx, row.editId, FieldKind::HexByte, record_.*row.field);
  for (const TunerLimitRow& row : kTunerLimitRows)
    ExchangeField(dx, row.editId, FieldKind::BandLimit, record_.*row.field);
  if (dx.Failed()) return;
  for (const TunerSliderRow& row : kTunerSliderRows) {
    if (dx.Saving())
      record_.*row.field = static_cast<int32_t>(SendDlgItemMessageA(hwnd_, row.sliderId, TBM_GETPOS, 0, 0));
    else
      SendDlgItemMessageA(hwnd_, row.sliderId, TBM_SETPOS, TRUE, record_.*row.field);
  }
}

void TunerPage::Load(const std::string& name) {
  record_ = LoadTunerProfile(name);
}

void TunerPage::Apply(const std::string& name) {
  ApplyTunerProfile(TheTunerCard(), name, record_);
}

void TunerPage::RefreshBits() {
  for (BitFieldButton& button : bytes_)
    if (button.GetSafeHwnd()) button.ReadFromEdit();
}

LRESULT TunerPage::OnHScroll(WPARAM wParam, LPARAM lParam) {
  HWND slider = reinterpret_cast<HWND>(lParam);
  if (!slider) return 0;
  OnEdited();
  int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
  if (auto tone = SliderToneFor(LOWORD(wParam), position)) Tone(tone->frequencyHz, tone->durationMs);
  return 0;
}
