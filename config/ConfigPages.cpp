#include "config/ConfigPages.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "common/Settings.h"
#include "common/Text.h"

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

// As the engine compares section names: ASCII letters in either case.
bool SameTextIgnoringCase(const std::string& a, const char* b) {
  std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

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
  // The engine reads a section name back without its tabs and stops at a
  // control character; a program's own section would take the profile's keys.
  bool unreadable = std::any_of(name.begin(), name.end(), [](char c) {
    return c == ';' || c == ']' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  std::string trimmed = TrimSpaces(name);
  bool owned = std::any_of(std::begin(kProgramSections), std::end(kProgramSections),
                           [&](const char* section) { return SameTextIgnoringCase(trimmed, section); });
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
  return !card.IsOpen() && card.driverModule != nullptr;
}

bool ApplyCardProfile(TunerCard& card, const std::string& name, const CardProfile& profile) {
  SaveCardProfile(name, profile);
  SettingsFile().WriteString(kMainSection, "TVCard", name.c_str());
  return Reopen(card, &profile, nullptr);
}
