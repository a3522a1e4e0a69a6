#include "tuner/PanelDisplay.h"

namespace {
PanelDisplay* installed = nullptr;
}

PanelDisplay* CurrentPanelDisplay() {
  return installed;
}

PanelDisplay* SetPanelDisplay(PanelDisplay* panel) {
  PanelDisplay* previous = installed;
  installed = panel;
  return previous;
}
