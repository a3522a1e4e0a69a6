#include "panel/ComeForward.h"

void ComeForward(ForwardWindow& window) {
  window.Restore();
  if (!window.TakeForeground()) window.FlashUntilActive();
}
