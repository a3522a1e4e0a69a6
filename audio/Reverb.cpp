#include "audio/Reverb.h"

#include <cstdio>

#include "common/Host.h"
#include "common/Settings.h"

const std::array<const char*, kEnvironmentCount> kEnvironmentTable = {
    "Generic",      "Padded Cell", "Room",    "Bath Room", "Living Room",      "Stone Room", "Auditorium",
    "Concert Hall", "Cave",        "Arena",   "Hangar",    "Carpeted Hallway", "Hallway",    "Stone Corridor",
    "Alley",        "Forest",      "City",    "Mountains", "Quarry",           "Plain",      "Parking Lot",
    "Sewer Pipe",   "Underwater",  "Drugged", "Dizzy",     "Psychotic"};

// Small rooms short and dry, halls and caves long, soft furnishings and
// water dark, stone and pipes bright; the last three as wet as they are odd.
const std::array<ReverbPreset, kEnvironmentCount> kReverbPresets = {{
    {0.50f, 0.50f, 0.30f},  // Generic
    {0.10f, 0.90f, 0.15f},  // Padded Cell
    {0.35f, 0.60f, 0.25f},  // Room
    {0.45f, 0.10f, 0.45f},  // Bath Room
    {0.30f, 0.80f, 0.20f},  // Living Room
    {0.55f, 0.20f, 0.35f},  // Stone Room
    {0.75f, 0.40f, 0.35f},  // Auditorium
    {0.80f, 0.35f, 0.40f},  // Concert Hall
    {0.85f, 0.15f, 0.50f},  // Cave
    {0.85f, 0.45f, 0.40f},  // Arena
    {0.92f, 0.40f, 0.45f},  // Hangar
    {0.30f, 0.95f, 0.20f},  // Carpeted Hallway
    {0.50f, 0.40f, 0.30f},  // Hallway
    {0.60f, 0.20f, 0.35f},  // Stone Corridor
    {0.55f, 0.30f, 0.25f},  // Alley
    {0.70f, 0.80f, 0.20f},  // Forest
    {0.55f, 0.60f, 0.15f},  // City
    {0.95f, 0.70f, 0.25f},  // Mountains
    {0.80f, 0.30f, 0.30f},  // Quarry
    {0.60f, 0.75f, 0.10f},  // Plain
    {0.55f, 0.25f, 0.25f},  // Parking Lot
    {0.65f, 0.05f, 0.55f},  // Sewer Pipe
    {0.70f, 0.98f, 0.60f},  // Underwater
    {0.90f, 0.30f, 0.60f},  // Drugged
    {0.85f, 0.50f, 0.55f},  // Dizzy
    {0.93f, 0.10f, 0.70f},  // Psychotic
}};

namespace {
constexpr int kDefaultEnvironment = 7;
constexpr int kDefaultLevel = 15;

// A number past the table is no environment of ours: the default's sound.
uint32_t PresetIndex(uint32_t environment) {
  return environment < kEnvironmentCount ? environment : kDefaultEnvironment;
}
}  // namespace

void Reverb::InitReverb(std::unique_ptr<ReverbPropertySet> set, const std::function<void()>& resolveSettingsPath,
                        ReverbStage* software) {
  reverbPropertySet_.reset();
  software_ = nullptr;
  uint32_t support = 0;
  bool eax = set && set->QuerySupport(kEaxAll, support) >= 0 &&
             (support & (kSupportGet | kSupportSet)) == (kSupportGet | kSupportSet);
  if (!eax) set.reset();
  if (!eax && !software) return;
  if (resolveSettingsPath) resolveSettingsPath();
  reverbLevel_ = static_cast<int>(SettingsFile().GetInt(kEaxSection, "Reverb", kDefaultLevel));
  if (eax) {
    reverbPropertySet_ = std::move(set);
    ApplyReverb(reverbLevel_);
    return;
  }
  // The stream's reverb is set without a write: a start changes nothing a
  // user chose, and a file another program holds stays as it is.
  software_ = software;
  software_->Set(kReverbPresets[PresetIndex(StoredEnvironment())], reverbLevel_);
}

uint32_t Reverb::StoredEnvironment() const {
  return SettingsFile().GetInt(kEaxSection, "Env", kDefaultEnvironment);
}

bool Reverb::ApplyReverb(int level) {
  if (!Available()) return false;
  reverbLevel_ = level;
  uint32_t environment = StoredEnvironment();
  if (software_) {
    software_->Set(kReverbPresets[PresetIndex(environment)], level);
  } else {
    // The driver gets the stored number as it stands, checked or not.
    reverbPropertySet_->Set(kEaxEnvironment, &environment, sizeof environment);
    float volume = static_cast<float>(level * 0.01);
    reverbPropertySet_->Set(kEaxVolume, &volume, sizeof volume);
  }
  SettingsFile().WriteInt(kEaxSection, "Reverb", level);
  return true;
}

void Reverb::ShowReverbMenu(ReverbMenu& menu, uint32_t point) {
  if (!Available()) return;
  int x = static_cast<int16_t>(point & 0xFFFF);
  int y = static_cast<int16_t>(point >> 16);
  if (!menu.Create(x, y)) {
    CurrentHost().ShowMessage("123", "123", kBoxOk);
    return;
  }
  uint32_t current = 0;
  uint32_t returned = 0;
  if (software_)
    current = StoredEnvironment();
  else if (reverbPropertySet_->Get(kEaxEnvironment, &current, sizeof current, returned) < 0)
    current = 0;
  for (int i = 0; i < kEnvironmentCount; ++i) menu.Append(i + 1, kEnvironmentTable[i]);
  // The group ends at the last item: a range past it is refused as a whole.
  menu.CheckRadio(0, kEnvironmentCount - 1, current);
  unsigned command = menu.Track();
  if (command < 1 || command > kEnvironmentCount) return;
  char value[64];
  std::snprintf(value, sizeof value, "%i ; %s", static_cast<int>(command - 1),
                kEnvironmentTable[command - 1]);
  SettingsFile().WriteString(kEaxSection, "Env", value);
  ApplyReverb(reverbLevel_);
}
