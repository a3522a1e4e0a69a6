#include "radio/PanelInterfaces.h"

PanelCounters& ProcessPanelCounters() {
  static PanelCounters counters;
  return counters;
}
