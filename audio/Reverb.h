#pragma once
// The reverb: the environment chosen from a pop-up menu and the reverb
// level of the Reverberation slider, kept in section "EAX" of the settings
// file. The sound card's EAX 1.0 reverb where it has one, over an interface
// shaped like the reverb property set (the Windows shell reaches it through
// DirectSound, audio/win/DirectSoundReverb); otherwise the stream's software
// reverb (audio/ReverbStage.h), with a preset for each environment.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/ReverbStage.h"

constexpr uint32_t kEaxAll = 0;          // DSPROPERTY_EAX_ALL: the support test only
constexpr uint32_t kEaxEnvironment = 1;  // DSPROPERTY_EAX_ENVIRONMENT, 32-bit number
constexpr uint32_t kEaxVolume = 2;       // DSPROPERTY_EAX_VOLUME, float 0.0 .. 1.0
constexpr uint32_t kSupportGet = 1;      // KSPROPERTY_SUPPORT_GET
constexpr uint32_t kSupportSet = 2;      // KSPROPERTY_SUPPORT_SET

constexpr int kEnvironmentCount = 26;
extern const std::array<const char*, kEnvironmentCount> kEnvironmentTable;
// The software reverb's sound of each environment, in the table's order.
extern const std::array<ReverbPreset, kEnvironmentCount> kReverbPresets;

// IKsPropertySet on DSPROPSETID_EAX_ReverbProperties; results are HRESULTs
// (negative = failure). Destroying it releases everything behind it.
class ReverbPropertySet {
 public:
  virtual ~ReverbPropertySet() = default;
  virtual long QuerySupport(uint32_t property, uint32_t& support) = 0;
  virtual long Get(uint32_t property, void* data, uint32_t size, uint32_t& returned) = 0;
  virtual long Set(uint32_t property, const void* data, uint32_t size) = 0;
};

// A pop-up menu shaped like the Windows menu calls.
class ReverbMenu {
 public:
  virtual ~ReverbMenu() = default;
  // The point is in the owner's client coordinates; false when no menu can be made.
  virtual bool Create(int clientX, int clientY) = 0;
  virtual void Append(unsigned command, const char* text) = 0;
  // Radio check on position among first..last (by position).
  virtual void CheckRadio(unsigned first, unsigned last, unsigned position) = 0;
  // Shows the menu with its bottom-right corner at the point; the chosen
  // command, 0 when dismissed. Destroys the menu.
  virtual unsigned Track() = 0;
};

class Reverb {
 public:
  // set: what the sound card offers, or nullptr; software: the stream's
  // reverb, used when the card has no EAX, or nullptr. resolveSettingsPath
  // runs before the first setting is read, only when a reverb is there.
  void InitReverb(std::unique_ptr<ReverbPropertySet> set, const std::function<void()>& resolveSettingsPath,
                  ReverbStage* software = nullptr);
  bool ApplyReverb(int level);
  // point packed as in a mouse message: x low 16 bits, y high 16 bits, signed.
  void ShowReverbMenu(ReverbMenu& menu, uint32_t point);
  bool Available() const { return reverbPropertySet_ != nullptr || software_ != nullptr; }
  bool HasEax() const { return reverbPropertySet_ != nullptr; }
  int Level() const { return reverbLevel_; }

 private:
  // The environment stored in the settings, as its table index.
  uint32_t StoredEnvironment() const;

  std::unique_ptr<ReverbPropertySet> reverbPropertySet_;
  ReverbStage* software_ = nullptr;
  int reverbLevel_ = 0;
};
