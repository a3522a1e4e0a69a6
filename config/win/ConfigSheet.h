#pragma once
// CConfigPS: the modal sheet "Etheron Config" with the tuner page and the
// card page. Pages the user never opened take no part in OK or Apply; the
// applies run in page order, and a refused field stops them all.

#include <functional>

#include "config/win/CardPage.h"
#include "config/win/TunerPage.h"
#include "ui/PropertySheet.h"

class CConfigPS : public PropertySheetDialog {
 public:
  // cardReopened: called after each page's apply.
  explicit CConfigPS(std::function<void()> cardReopened = nullptr);

  TunerPage tunerPage;
  CardPage cardPage;
};

// The panel's right-button release: a new sheet each time, run modally;
// cardReopened is called after each page's apply (the panel shows the card
// anew).
void RunConfigSheet(const std::function<void()>& cardReopened);
