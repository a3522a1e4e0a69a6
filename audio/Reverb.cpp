#include "audio/Reverb.h"

#include <cstdio>

#include "common/Host.h"
#include "common/Settings.h"

const std::array<const char*, kEnvironmentCount> kEnvironmentTable = {
    "Generic",      "Padded Cell", "Room",    "Bath Room", "Living Room",      "Stone Room", "Auditorium",
    "Concert Hall", "Cave",        "Arena",   "Hangar",    "Carpeted Hallway", "Hallway",    "Stone Corridor",
    "Alley",        "Forest",      "City",    "Mountains", "Quarry",           "Plain",      "Parking Lot",
    "Sewer Pipe",   "Underwater",  "Drugged", "Dizzy",     "Psychotic"};

namespace {
constexpr int kDefaultEnvironment = 7;
constexpr int kDefaultLevel = 15;
}  // namespace

void Reverb::InitReverb(std::unique_ptr<ReverbPropertySet> set,
                        const std::function<void()>& resolveSettingsPath) {
  reverbPropertySet_.reset();
  if (!set) return;
  uint32_t support = 0;
  if (set->QuerySupport(kEaxAll, support) < 0) return;
  if ((support & (kSupportGet | kSupportSet)) != (kSupportGet | kSupportSet)) return;
  if (resolveSettingsPath) resolveSettingsPath();
  reverbLevel_ = static_cast<int>(SettingsFile().GetInt(kEaxSection, "Reverb", kDefaultLevel));
  reverbPropertySet_ = std::move(set);
  ApplyReverb(reverbLevel_);
}

bool Reverb::ApplyReverb(int level) {
  if (!reverbPropertySet_) return false;
  reverbLevel_ = level;
  // The driver gets the stored number as it stands, checked or not.
  uint32_t environment = SettingsFile().GetInt(kEaxSection, "Env", kDefaultEnvironment);
  reverbPropertySet_->Set(kEaxEnvironment, &environment, sizeof environment);
  float volume = static_cast<float>(level * 0.01);
  reverbPropertySet_->Set(kEaxVolume, &volume, sizeof volume);
  SettingsFile().WriteInt(kEaxSection, "Reverb", level);
  return true;
}

void Reverb::ShowReverbMenu(ReverbMenu& menu, uint32_t point) {
  if (!reverbPropertySet_) return;
  int x = static_cast<int16_t>(point & 0xFFFF);
  int y = static_cast<int16_t>(point >> 16);
  if (!menu.Create(x, y)) {
    CurrentHost().ShowMessage("123", "123", kBoxOk);
    return;
  }
  uint32_t current = 0;
  uint32_t returned = 0;
  if (reverbPropertySet_->Get(kEaxEnvironment, &current, sizeof current, returned) < 0) current = 0;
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
