#include "config/ConfigPages.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "common/Settings.h"
#include "common/Text.h"

const TunerByteRow kTunerByteRows[9] = {
    {IDC_I2C, IDC_I2C_BITS, &TunerProfile::I2C},
    {IDC_STEREO, IDC_STEREO_BITS, &TunerProfile::Stereo},
    {IDC_MONO, IDC_MONO_BITS, &TunerProfile::Mono},
    {IDC_VHF_LOW, IDC_VHF_LOW_BITS, &TunerProfile::VHFL},
    {IDC_VHF_HIGH, IDC_VHF_HIGH_BITS, &TunerProfile::VHFH},
    {IDC_UHF, IDC_UHF_BITS, &TunerProfile::UHF},
    {IDC_STEP_31K, IDC_STEP_31K_BITS, &TunerProfile::StepSize1},
    {IDC_STEP_50K, IDC_STEP_50K_BITS, &TunerProfile::StepSize2},
    {IDC_STEP_62K, IDC_STEP_62K_BITS, &TunerProfile::StepSize3},
};

const RdsChipChoice kRdsChipChoices[4] = {
    {kRdsProbe, "Probe at 0x10"},
    {kRdsNone, "None"},
    {0x10, "0x10 (0x20/0x21)"},
    {0x11, "0x11 (0x22/0x23)"},
};

int RdsChipChoiceIndex(int32_t choice) {
  for (int i = 0; i < static_cast<int>(std::size(kRdsChipChoices)); ++i)
    if (kRdsChipChoices[i].choice == choice) return i;
  return 0;
}

const TunerLimitRow kTunerLimitRows[7] = {
    {IDC_FM1, &TunerProfile::FM1}, {IDC_FL1, &TunerProfile::FL1}, {IDC_FM2, &TunerProfile::FM2},
    {IDC_FL2, &TunerProfile::FL2}, {IDC_FH, &TunerProfile::FH},   {IDC_FU, &TunerProfile::FU},
    {IDC_FU2, &TunerProfile::FU2},
};

const TunerSliderRow kTunerSliderRows[4] = {
    {IDC_SS_FM, &TunerProfile::SS_FM},
    {IDC_SS_FL, &TunerProfile::SS_FL},
    {IDC_SS_FH, &TunerProfile::SS_FH},
    {IDC_SS_FU, &TunerProfile::SS_FU},
};

// Mask first, so that Tuner and Mute take its new value; then OutMask for OutEn.
const CardWordRow kCardWordRows[5] = {
    {IDC_AMASK, IDC_AMASK_BITS, &CardProfile::aMask, 0},
    {IDC_AMUX0, IDC_AMUX0_BITS, &CardProfile::aMux0, IDC_AMASK_BITS},
    {IDC_AMUTE, IDC_AMUTE_BITS, &CardProfile::aMute, IDC_AMASK_BITS},
    {IDC_OUT_MASK, IDC_OUT_MASK_BITS, &CardProfile::OutMask, 0},
    {IDC_OUT_EN, IDC_OUT_EN_BITS, &CardProfile::OutEn, IDC_OUT_MASK_BITS},
};

namespace {

// Re-opens with one record and tunes back; what the apply of either page shares.
bool Reopen(TunerCard& card, const CardProfile* cardProfile, const TunerProfile* tunerProfile) {
  Frequency before = card.CurrentFrequency();
  card.Open(cardProfile, tunerProfile);
  if (!card.IsOpen()) return false;
  // The set-up sent the stored stereo setting, which the program keeps.
  SettingsFile().WriteInt(kMainSection, "Stereo", card.Stereo());
  TryCardOperation([&] { card.SetFrequency(before); });
  return card.IsOpen();
}

}  // namespace

std::optional<std::string> ProfileNameProblem(const std::string& name) {
  if (name.find_first_not_of(' ') == std::string::npos) return "Please enter a name for the profile.";
  // The engine reads a section name back without its tabs and stops at a
  // control character; a program's own section would take the profile's keys.
  bool unreadable = std::any_of(name.begin(), name.end(), [](char c) {
    return c == ';' || c == ']' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  std::string trimmed = TrimSpaces(name);
  bool owned = std::any_of(std::begin(kProgramSections), std::end(kProgramSections),
                           [&](const char* section) { return EqualNoCase(trimmed, section); });
  if (unreadable || owned) return "A profile name cannot contain ';' or ']'. Please enter another name.";
  return std::nullopt;
}

bool ApplyTunerProfile(TunerCard& card, const std::string& name, const TunerProfile& profile) {
  SaveTunerProfile(name, profile);
  SettingsFile().WriteString(kMainSection, "Tuner", name.c_str());
  return Reopen(card, nullptr, &profile);
}

bool SayCardMissing(const TunerCard& card) {
  // Only a driver that did not load leaves the card without a module.
  return !card.IsOpen() && card.DriverLoaded();
}

bool ApplyCardProfile(TunerCard& card, const std::string& name, const CardProfile& profile) {
  SaveCardProfile(name, profile);
  SettingsFile().WriteString(kMainSection, "TVCard", name.c_str());
  return Reopen(card, &profile, nullptr);
}
