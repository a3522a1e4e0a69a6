#pragma once
// The texts and colours the panel's labels show: the channel line and the
// hints of the skin buttons (the slider hints are the mixer's).

#include <optional>
#include <string>

#include "prop/Skin.h"
#include "radio/PanelInterfaces.h"

// "* * *" for a channel not in the store, "5.  - -" for one without a name,
// "5. Europa+" for one with; the station's RDS name in their place when one
// is given (the frequency belongs to no stored channel).
std::string ChannelLineText(int n, const ChannelEntry& entry, const std::string& stationName = "");

// What a screen reader hears for the frequency display: the tuned
// frequency in words, with the current channel's name while the channel's own
// frequency is tuned (a detuned station is not that channel), and ", muted"
// while the card is; off the channel, the station's RDS name when given
// ("102.90 megahertz, EUROPA+").
std::string FrequencyDisplayName(Frequency tuned, Frequency channelFrequency, const ChannelEntry& channel,
                                 bool muted = false, const std::string& stationName = "");

// The hint line: the session's hint, marked while the card is muted (the
// skins' LCDs have no glyph to spare): "Muted" alone, or after the hint.
std::string HintLineText(const std::string& hint, bool muted);

// The function a screen reader names for a panel control whose skin caption
// is a glyph or an internal name ("Scan down" for "Scan -", "Volume" for
// "Sl1"); empty for the rest, which keep their own.
std::string ControlFunctionName(int id);

// Red, yellow, green, cyan, blue, magenta.
extern const SkinColor kButtonHintColors[6];

// What the hint line does for a skin button's focus notification.
struct ButtonHint {
  bool defaultColor = false;  // back to the label's default colour
  SkinColor color;            // else this one
  std::string text;
  unsigned durationMs = 0;
};

constexpr int kButtonSetFocus = 6;
constexpr int kButtonKillFocus = 7;

// Code 6 shows " #<id - 1300> " for 2000 ms in colour (id - 1310) mod 6
// (the cycle continues below 1310); code 7 restores the default colour with
// " " for 500 ms; other codes give none.
std::optional<ButtonHint> ButtonHintFor(int buttonId, int notifyCode);

// A typed character that is not an accelerator beeps at code × 10 Hz.
void CharacterBeep(unsigned characterCode);
