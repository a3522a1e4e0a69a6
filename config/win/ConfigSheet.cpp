#include "config/win/ConfigSheet.h"

CConfigPS::CConfigPS(std::function<void()> cardReopened)
    : PropertySheetDialog("Etheron Config", nullptr, 0), tunerPage(cardReopened), cardPage(cardReopened) {
  AddPage(&tunerPage);
  AddPage(&cardPage);
}

void RunConfigSheet(const std::function<void()>& cardReopened) {
  CConfigPS sheet(cardReopened);
  sheet.DoModal();
}
