#include "panel/PanelTexts.h"

#include <cstdio>

#include "common/Host.h"
#include "radio/CommandIds.h"

namespace {

std::string Format(const char* format, int n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

}  // namespace

const SkinColor kButtonHintColors[6] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                        {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};

std::string ChannelLineText(int n, const ChannelEntry& entry) {
  if (!entry.found) return "* * *";
  // The name may be long; build it without a fixed buffer.
  return Format("%d. ", n) + (entry.name ? *entry.name : std::string(" - -"));
}

std::optional<ButtonHint> ButtonHintFor(int buttonId, int notifyCode) {
  ButtonHint hint;
  if (notifyCode == kButtonSetFocus) {
    int entry = ((buttonId - kSmallPresetId) % 6 + 6) % 6;
    hint.color = kButtonHintColors[entry];
    hint.text = Format(" #%d ", buttonId - kCmdPresetFirst);
    hint.durationMs = 2000;
    return hint;
  }
  if (notifyCode == kButtonKillFocus) {
    hint.defaultColor = true;
    hint.text = " ";
    hint.durationMs = 500;
    return hint;
  }
  return std::nullopt;
}

void CharacterBeep(unsigned characterCode) {
  CurrentHost().Beep(characterCode * 10, 100);
}
