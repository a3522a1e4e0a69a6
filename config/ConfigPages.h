#pragma once
// What the two configuration pages edit, as tables the windows walk, and
// what an apply does with the card and the settings file.

#include <cstdint>
#include <optional>
#include <string>

#include "config/ConfigFields.h"
#include "config/ConfigIds.h"
#include "tuner/Profiles.h"
#include "tuner/TunerCard.h"

constexpr int kProfileComboId = IDC_PROFILE;
constexpr size_t kProfileNameChars = 99;

// Tuner page (template 107): nine bytes with their bit-field buttons, the
// seven band limits, the four step-size sliders (positions 0 to 2).
struct TunerByteRow {
  int editId;
  int buttonId;
  uint8_t TunerProfile::*field;
};
struct TunerLimitRow {
  int editId;
  int32_t TunerProfile::*field;
};
struct TunerSliderRow {
  int sliderId;
  int32_t TunerProfile::*field;
};
extern const TunerByteRow kTunerByteRows[9];
extern const TunerLimitRow kTunerLimitRows[7];
extern const TunerSliderRow kTunerSliderRows[4];
constexpr int kStepSliderMax = 2;
constexpr int kTunerIfFmId = IDC_IF_FM;
constexpr int kTunerIfTvId = IDC_IF_TV;

// Card page (template 108): five GPIO words with 24-bit buttons, in the
// order their buttons refresh; a word's mask is another row's button value.
struct CardWordRow {
  int editId;
  int buttonId;
  int32_t CardProfile::*field;
  int maskButtonId;  // 0: no mask
};
extern const CardWordRow kCardWordRows[5];
constexpr int kCardBitCount = 24;
constexpr int kRemoteButtonIds[kRemoteChoices] = {IDC_REMOTE_DISABLE, IDC_REMOTE_TVPHONE, IDC_REMOTE_TVPHONE98};
constexpr int kDelayEditId = IDC_DELAY;

// The card page's RDS chip list, in its order: the probe (a profile that
// never named one), none, either address; "Detect" fills in what answered.
struct RdsChipChoice {
  int32_t choice;  // CardProfile::RDS
  const char* text;
};
extern const RdsChipChoice kRdsChipChoices[4];
constexpr int kRdsChipComboId = IDC_RDS_CHIP;
constexpr int kRdsDetectButtonId = IDC_RDS_DETECT;
// The list's entry for a profile's choice (the probe for one not listed).
int RdsChipChoiceIndex(int32_t choice);
// Detect without an open card: nothing to ask.
constexpr const char* kNoCardToDetectText = "The card is not open: the RDS chip cannot be detected.";

// The page's name for a profile, or why it cannot be one: a name that is
// empty, holds ';', ']' or a control character (a tab among them), would be
// saved where no later read finds it; one of the program's own sections
// (any case, without its outer spaces) would write into that section.
std::optional<std::string> ProfileNameProblem(const std::string& name);

// The apply of a page: saves the record under the name, makes it the
// profile in use ("Tuner" or "TVCard"), re-opens the card with it (the card
// keeps its other record) and tunes back to the frequency it had. When the
// card does not open again, the tune back is skipped: the frequency stays
// stored for the next opening. Returns whether the card is open.
bool ApplyTunerProfile(TunerCard& card, const std::string& name, const TunerProfile& profile);
bool ApplyCardProfile(TunerCard& card, const std::string& name, const CardProfile& profile);
// After the applies of one OK or Apply: whether the panel says "BT848 not
// found"; not when the card is open, nor when the driver's own "Error load
// DLL" box has said why it is not.
bool SayCardMissing(const TunerCard& card);
