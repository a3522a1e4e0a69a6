#include "config/win/ConfigSheet.h"

#include "config/ConfigPages.h"

CConfigPS::CConfigPS(HWND owner, std::function<void(bool)> cardReopened)
    : PropertySheetDialog("Etheron Config", owner, 0),
      tunerPage([this] { PageApplied(tunerPage); }),
      cardPage([this] { PageApplied(cardPage); }),
      cardReopened_(std::move(cardReopened)) {
  AddPage(&tunerPage);
  AddPage(&cardPage);
}

void CConfigPS::PageApplied(const PropertyPage& page) {
  // OK and Apply reach every opened page in page order: the panel hears
  // once, after the last of them.
  if (&page == &tunerPage && cardPage.GetSafeHwnd()) return;
  if (cardReopened_) cardReopened_(SayCardMissing(TheTunerCard()));
}

void RunConfigSheet(HWND owner, const std::function<void(bool)>& cardReopened) {
  CConfigPS sheet(owner, cardReopened);
  sheet.DoModal();
}
