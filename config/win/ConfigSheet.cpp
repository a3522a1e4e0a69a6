#include "config/win/ConfigSheet.h"

#include "panel/win/FrontPanel.h"

CConfigPS::CConfigPS(std::function<void()> cardReopened)
    : PropertySheetDialog("Etheron Config", nullptr, 0), tunerPage(cardReopened), cardPage(cardReopened) {
  AddPage(&tunerPage);
  AddPage(&cardPage);
}

void RunConfigSheet(FrontPanel& panel) {
  CConfigPS sheet([&panel] { panel.ShowCardState(); });
  sheet.DoModal();
}
