#include "config/ConfigPages.h"

#include "common/Settings.h"

const TunerByteRow kTunerByteRows[9] = {
    {1055, 1020, &TunerProfile::I2C},       {1026, 1032, &TunerProfile::Stereo},
    {1027, 1033, &TunerProfile::Mono},      {1023, 1029, &TunerProfile::VHFL},
    {1024, 1030, &TunerProfile::VHFH},      {1025, 1031, &TunerProfile::UHF},
    {1056, 1028, &TunerProfile::StepSize1}, {1043, 1021, &TunerProfile::StepSize2},
    {1047, 1022, &TunerProfile::StepSize3},
};

const TunerLimitRow kTunerLimitRows[7] = {
    {1035, &TunerProfile::FM1}, {1036, &TunerProfile::FL1}, {1037, &TunerProfile::FM2},
    {1038, &TunerProfile::FL2}, {1039, &TunerProfile::FH},  {1040, &TunerProfile::FU},
    {1041, &TunerProfile::FU2},
};

const TunerSliderRow kTunerSliderRows[4] = {
    {1051, &TunerProfile::SS_FM},
    {1053, &TunerProfile::SS_FL},
    {1059, &TunerProfile::SS_FH},
    {1061, &TunerProfile::SS_FU},
};

// Mask first, so that Tuner and Mute take its new value; then OutMask for OutEn.
const CardWordRow kCardWordRows[5] = {
    {1052, 1031, &CardProfile::aMask, 0},    {1050, 1020, &CardProfile::aMux0, 1031},
    {1048, 1030, &CardProfile::aMute, 1031}, {1053, 1033, &CardProfile::OutMask, 0},
    {1054, 1032, &CardProfile::OutEn, 1033},
};

namespace {

// Re-opens with one record and tunes back; what the apply of either page shares.
bool Reopen(TunerCard& card, const CardProfile* cardProfile, const TunerProfile* tunerProfile) {
  Frequency before = card.frequency;
  card.Open(cardProfile, tunerProfile);
  if (!card.IsOpen()) return false;
  TryCardOperation([&] { card.SetFrequency(before); });
  return card.IsOpen();
}

}  // namespace

std::optional<std::string> ProfileNameProblem(const std::string& name) {
  if (name.find_first_not_of(' ') == std::string::npos) return "Please enter a name for the profile.";
  if (name.find_first_of(";]") != std::string::npos)
    return "A profile name cannot contain ';' or ']'. Please enter another name.";
  return std::nullopt;
}

bool ApplyTunerProfile(TunerCard& card, const std::string& name, const TunerProfile& profile) {
  SaveTunerProfile(name, profile);
  SettingsFile().WriteString(kMainSection, "Tuner", name.c_str());
  return Reopen(card, nullptr, &profile);
}

bool ApplyCardProfile(TunerCard& card, const std::string& name, const CardProfile& profile) {
  SaveCardProfile(name, profile);
  SettingsFile().WriteString(kMainSection, "TVCard", name.c_str());
  return Reopen(card, &profile, nullptr);
}
