#include "panel/PanelTexts.h"

#include <cstdio>

#include "common/Host.h"
#include "prop/AccessibleText.h"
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

std::string ChannelLineText(int n, const ChannelEntry& entry, const std::string& stationName) {
  if (!stationName.empty()) return stationName;
  if (!entry.found) return "* * *";
  // The name may be long; build it without a fixed buffer.
  return Format("%d. ", n) + (entry.name ? *entry.name : std::string(" - -"));
}

std::string FrequencyDisplayName(Frequency tuned, Frequency channelFrequency, const ChannelEntry& channel,
                                 bool muted, const std::string& stationName) {
  bool onChannel = channel.found && channel.name && tuned == channelFrequency;
  return SpokenFrequency(tuned, onChannel ? *channel.name : stationName) + (muted ? ", muted" : "");
}

std::string HintLineText(const std::string& hint, bool muted) {
  if (!muted) return hint;
  return hint.empty() ? "Muted" : hint + "  Muted";
}

std::string ControlFunctionName(int id) {
  static const struct {
    int id;
    const char* name;
  } kNames[] = {
      {kCmdChannelList, "Channels"},
      {kCmdReverbMenu, "Reverb presets"},
      {kCmdMinimise, "Minimise"},
      {kCmdNextSkin, "Next skin"},
      {kCmdClose, "Close"},
      {kCmdStereo, "Stereo"},
      {kCmdScanDown, "Scan down"},
      {kCmdScanUp, "Scan up"},
      {kCmdPreviousChannel, "Previous channel"},
      {kCmdNextChannel, "Next channel"},
      {kCmdAbout, "About"},
      {kCmdRecord, "Record"},
      {kFrequencySliderId, "Frequency"},
      {kVolumeSliderId, "Volume"},
      {kTrebleSliderId, "Treble"},
      {kBassSliderId, "Bass"},
      {kReverbSliderId, "Reverb"},
  };
  for (const auto& entry : kNames)
    if (entry.id == id) return entry.name;
  if (id >= kCmdPresetFirst && id <= kCmdPresetLast) return Format("Channel %d", id - kCmdPresetFirst);
  return {};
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
