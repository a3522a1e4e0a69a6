#pragma once
// The two records that parameterise a TunerCard and their storage: one
// section of the settings file per profile, named by the main section's
// "Tuner" and "TVCard" keys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The field names are the settings keys.
struct TunerProfile {
  uint8_t I2C = 0xC2;        // 8-bit write address
  uint8_t StepSize1 = 0x8A;  // control byte, 31.25 kHz steps
  uint8_t StepSize2 = 0x8C;  // 50 kHz
  uint8_t StepSize3 = 0x8E;  // 62.5 kHz
  int32_t SS_FM = 1;         // step-size index of the FM ranges
  int32_t SS_FL = 0;         // VHF low
  int32_t SS_FH = 2;         // VHF high
  int32_t SS_FU = 2;         // UHF
  uint8_t Mono = 0xA7;       // band bytes
  uint8_t Stereo = 0xA5;
  uint8_t UHF = 0x30;
  uint8_t VHFH = 0x90;
  uint8_t VHFL = 0xA0;
  int32_t FM1 = 6400;  // band limits (Frequency), ascending
  int32_t FL1 = 7700;
  int32_t FM2 = 9000;
  int32_t FL2 = 11000;
  int32_t FH = 19500;
  int32_t FU = 46325;
  int32_t FU2 = 80000;
};

struct CardProfile {
  int32_t aMux0 = 0x4;  // GPIO_DATA value that routes the tuner's audio out
  int32_t aMask = 0xF;  // GPIO_DATA bits aMux0 and aMute replace
  int32_t aMux1 = 0x0;
  int32_t aMux2 = 0x0;
  int32_t aMute = 0x2;
  int32_t OutEn = 0xF;    // GPIO_OUT_EN bits set at every tune
  int32_t OutMask = 0x0;  // GPIO_OUT_EN bits cleared first
  int32_t vMask = 0x60;
  int32_t vMux0 = 0x40;
  int32_t vMux1 = 0x60;
  int32_t vMux2 = 0x20;
  int32_t UseRemote = 0;  // 0 none, 1 "TVPhone", 2 "TVPhone98"
  int32_t Delay = 10;  // pause after every I2C transfer, ms
  int32_t RDS = -1;    // the RDS chip: kRdsProbe, kRdsNone or its 7-bit address
};

// The card profile's "RDS": "none" (no chip: no probe, no traffic), the
// chip's address (7-bit 0x10 or 0x11; the 8-bit forms 0x20 to 0x23 are
// taken too), or, missing or anything else, the probe at the usual address.
constexpr int32_t kRdsProbe = -1;
constexpr int32_t kRdsNone = 0;
constexpr const char* kRdsKey = "RDS";
int32_t RdsChoiceOf(const std::string& text);
// What the key holds for a choice; empty for the probe (the key removed).
std::string RdsChoiceText(int32_t choice);

// The pause is the card profile's Delay, used only within 0 to
// kMaxTransferPauseMs; outside it the default.
constexpr int32_t kMaxTransferPauseMs = 100;
constexpr unsigned kDefaultTransferPauseMs = 10;

// What differs where a card is used: the program takes every field of the
// records; the player plug-in pauses a fixed time and clears one more GPIO
// output at the set-up.
struct CardUse {
  std::optional<unsigned> fixedPauseMs;  // in the place of the profile's Delay
  uint32_t setUpClearedOutEn = 0;        // GPIO_OUT_EN bits Open's set-up clears before routing the audio
};

constexpr CardUse kPluginCardUse{5u, 1u << 12};

constexpr const char* kDefaultProfileName = "AverMedia TV-Phone";
constexpr const char* kTunerMarkerKey = "I2C";
constexpr const char* kCardMarkerKey = "OutMask";

// The main section's key, cut at its first ';' and trimmed of spaces.
std::string ReadProfileName(const char* key, const char* defaultName);

// Missing keys take the record's defaults; nothing is validated.
TunerProfile LoadTunerProfile(const std::string& section);
void SaveTunerProfile(const std::string& section, const TunerProfile& profile);
// A use with a fixed pause reads no "Delay": the record keeps its default.
CardProfile LoadCardProfile(const std::string& section, const CardUse& use = {});
void SaveCardProfile(const std::string& section, const CardProfile& profile);

// The sections, in file order, whose marker key is present.
std::vector<std::string> ListProfiles(const char* markerKey);
