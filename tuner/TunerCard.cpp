#include "tuner/TunerCard.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "common/Host.h"
#include "common/Settings.h"
#include "tuner/Bt848.h"
#include "tuner/DriverLoader.h"
#include "tuner/PanelDisplay.h"
#ifndef ETHERON_TUNER_PLUGIN
#include "radio/ChannelStore.h"
#endif

namespace {

constexpr unsigned kWarningBox = kBoxOk | kBoxIconWarning | kBoxSystemModal;
constexpr const char* kWarningCaption = "FM";
constexpr Frequency kSetUpFrequency = 9975;
constexpr uint32_t kPluginClearedOutEn = 1u << 12;

struct BandRow {
  int32_t TunerProfile::*upperLimit;  // null: the last row
  bool fm;                            // band byte is Stereo or Mono
  uint8_t TunerProfile::*bandByte;    // for the other bands
  int32_t TunerProfile::*stepIndex;
};

// The first row whose upper limit is not below f; a limit belongs to the
// lower row.
constexpr BandRow kBandTable[] = {
    {&TunerProfile::FL1, true, nullptr, &TunerProfile::SS_FM},
    {&TunerProfile::FM2, false, &TunerProfile::VHFL, &TunerProfile::SS_FL},
    {&TunerProfile::FL2, true, nullptr, &TunerProfile::SS_FM},
    {&TunerProfile::FH, false, &TunerProfile::VHFL, &TunerProfile::SS_FL},
    {&TunerProfile::FU, false, &TunerProfile::VHFH, &TunerProfile::SS_FH},
    {nullptr, false, &TunerProfile::UHF, &TunerProfile::SS_FU},
};

struct StepRow {
  uint8_t TunerProfile::*controlByte;
  int factor;
};
constexpr StepRow kStepTable[] = {
    {&TunerProfile::StepSize1, 32},  // 31.25 kHz
    {&TunerProfile::StepSize2, 20},  // 50 kHz
    {&TunerProfile::StepSize3, 16},  // 62.5 kHz
};
// A hand-edited index outside the table would pick a control byte from
// nowhere; it is taken as the 50 kHz step, whose factor (20) is also the
// one the divider falls back to.
constexpr int kFallbackStepIndex = 1;

int EffectiveStepIndex(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(std::size(kStepTable)) ? index : kFallbackStepIndex;
}

template <typename Fn>
void Bind(void* symbol, Fn& field) {
  field = reinterpret_cast<Fn>(symbol);
}

}  // namespace

// The last transfer's pause is kept also when the card goes away: a card
// opened after this one (the plug-in opens one per stream) starts with a
// free bus.
TunerCard::~TunerCard() {
  WaitForBus();
  Release();
}

void TunerCard::Release() {
  if (memoryUnmap && pciResource1 != 0) memoryUnmap(pciResource1, pciResource2);
  if (driverModule) CurrentDriverLoader().Release(driverModule);
  driverModule = nullptr;
  pciResource1 = pciResource2 = pciResource3 = 0;
  mapping = 0;
  pciGetHardwareResources = nullptr;
  isDriverOpened = nullptr;
  memoryUnmap = nullptr;
  memoryMap = nullptr;
  memoryRead = nullptr;
  memoryWrite = nullptr;
}

void TunerCard::Open(const CardProfile* card, const TunerProfile* tuner) {
  ++opens;
  failed = false;
  ProfileFile& settings = SettingsFile();
  channel = static_cast<int32_t>(settings.GetInt(kMainSection, "Channel", 1));
  stereo = static_cast<int32_t>(settings.GetInt(kMainSection, "Stereo", 1));
  muted = 1;
  frequency = ClampFrequency(static_cast<Frequency>(settings.GetInt(kMainSection, "Freq", 10290)));

  // A re-open unmaps the card before mapping it again, and loads the driver
  // before letting the earlier reference go, so that nothing leaks and the
  // library is not unloaded in between.
  void* previousModule = driverModule;
  driverModule = nullptr;
  Release();
  if (card) cardProfile = *card;
  if (tuner) tunerProfile = *tuner;

  DriverLoader& loader = CurrentDriverLoader();
  driverModule = loader.Load(kDriverLibrary);
  if (previousModule) loader.Release(previousModule);
  if (!driverModule) {
    CurrentHost().ShowMessage("Error load DLL", kWarningCaption, kWarningBox);
    failed = true;
    return;
  }

  void* symbols[6];
  const char* names[6] = {
      "pciGetHardwareResources", "isDriverOpened", "memoryUnmap", "memoryMap", "memoryRead", "memoryWrite"};
  for (size_t i = 0; i < std::size(names); ++i) {
    symbols[i] = loader.Symbol(driverModule, names[i]);
    if (!symbols[i]) {
      failed = true;
      return;
    }
  }
  Bind(symbols[0], pciGetHardwareResources);
  Bind(symbols[1], isDriverOpened);
  Bind(symbols[2], memoryUnmap);
  Bind(symbols[3], memoryMap);
  Bind(symbols[4], memoryRead);
  Bind(symbols[5], memoryWrite);

  bool found = false;
  for (uint32_t device : bt848::kDeviceIds) {
    if (pciGetHardwareResources(bt848::kVendorId, device, &pciResource1, &pciResource2, &pciResource3) == 0) {
      found = true;
      break;
    }
  }
  if (!found) {
    failed = true;
    return;
  }
  mapping = memoryMap(pciResource1, pciResource2);
  if (mapping == 0) {
    failed = true;
    return;
  }
  try {
    SetUpTuner();
  } catch (const CExcept& e) {
    CurrentHost().ShowMessage(e.text, kWarningCaption, kWarningBox);
    failed = true;
  }
}

void TunerCard::SetUpTuner() {
  const CardProfile& c = cardProfile;
  WriteRegister(bt848::GPIO_DATA, (ReadRegister(bt848::GPIO_DATA) & ~c.aMask) | c.aMute);
  SetFrequency(kSetUpFrequency);
  SetFrequency(frequency);
  if constexpr (kPluginTuner) {
    WriteRegister(bt848::GPIO_OUT_EN, ReadRegister(bt848::GPIO_OUT_EN) & ~kPluginClearedOutEn);
  }
  WriteRegister(bt848::GPIO_DATA, (ReadRegister(bt848::GPIO_DATA) & ~c.aMask) | c.aMux0);
  SetStereo(stereo);
  SetFrequency(frequency);
}

uint32_t TunerCard::ReadRegister(uint32_t offset) {
  // A card that was never opened has nothing bound: it reads as not open.
  if (failed || !memoryRead) throw kErrorReadBT;
  return memoryRead(offset);
}

bool TunerCard::WriteRegister(uint32_t offset, uint32_t value) {
  if (failed || !memoryWrite) return false;
  memoryWrite(offset, value);
  return true;
}

unsigned TunerCard::TransferPauseMs() const {
#ifdef ETHERON_TUNER_PLUGIN
  return kPluginPauseMs;
#else
  // A hand-edited or damaged profile must not stall the program: -1 would
  // wait for ever, a huge value for days after every transfer.
  int32_t delay = cardProfile.Delay;
  return delay >= 0 && delay <= kMaxTransferPauseMs ? static_cast<unsigned>(delay) : kDefaultTransferPauseMs;
#endif
}

void TunerCard::WaitForBus() {
  if (pauseWork_ && busFreeAt_ > CurrentHost().NowMicroseconds()) {
    // Work that paints may end up here again; it is not nested.
    PauseWork* work = std::exchange(pauseWork_, nullptr);
    work->RunUntil(busFreeAt_);
    pauseWork_ = work;
  }
  CurrentHost().WaitUntil(busFreeAt_);
}

void TunerCard::StartPause() {
  busFreeAt_ = CurrentHost().NowMicroseconds() + int64_t{TransferPauseMs()} * 1000;
}

bool TunerCard::I2CWrite(uint8_t address, uint16_t data) {
  WaitForBus();
  WriteRegister(bt848::INT_STAT, bt848::INT_STAT_I2CDONE);
  WriteRegister(bt848::I2C, (uint32_t{address} << bt848::I2C_DB0_SHIFT) |
                                (uint32_t{data} << bt848::I2C_DB2_SHIFT) | bt848::I2C_WRITE3);
  StartPause();
  return true;
}

bool TunerCard::InFmBand() const {
  uint8_t band = static_cast<uint8_t>(bandWord & 0xFF);
  return band == tunerProfile.Stereo || band == tunerProfile.Mono;
}

void TunerCard::SetFrequency(Frequency f) {
  const TunerProfile& t = tunerProfile;
  // Limits from the settings file are held to what the arithmetic below takes.
  const Frequency lowest = ClampFrequency(t.FM1);
  const Frequency highest = ClampFrequency(t.FU2);
  if (f < lowest) f = lowest;
  if (f > highest) f = highest;
  frequency = f;

  const BandRow* row = std::begin(kBandTable);
  while (row->upperLimit && f > t.*(row->upperLimit)) ++row;
  uint8_t band = row->fm ? (stereo ? t.Stereo : t.Mono) : t.*(row->bandByte);
  stepIndex = EffectiveStepIndex(t.*(row->stepIndex));
  const StepRow& step = kStepTable[stepIndex];

  uint32_t word = band | (uint32_t{t.*(step.controlByte)} << 8);
  if (word != bandWord) {
    I2CWrite(t.I2C, static_cast<uint16_t>(word));
    bandWord = word;
  }
  int kHz = 10 * f;
  if constexpr (!kPluginTuner) {
    if (PanelDisplay* panel = CurrentPanelDisplay()) {
      panel->ShowFrequency(kHz);
      panel->SetFrequencySlider(f);
    }
    SettingsFile().WriteInt(kMainSection, "Freq", kHz / 10);
  }
  double ifMHz = InFmBand() ? 10.7 : 32.25;
  auto n = static_cast<uint32_t>((kHz * 0.001 + ifMHz + 0.03125) * step.factor + 0.1) & 0x7FFF;
  I2CWrite(t.I2C, static_cast<uint16_t>(n));
  // A muted card (a channel being selected) stays silent until the tuner
  // has had the divider's pause to settle; a playing one has nothing to
  // unmute, and the tune returns while the pause runs.
  if (muted) WaitForBus();
  SetMute(0);
  WriteRegister(bt848::GPIO_OUT_EN,
                (ReadRegister(bt848::GPIO_OUT_EN) & ~static_cast<uint32_t>(cardProfile.OutMask)) |
                    static_cast<uint32_t>(cardProfile.OutEn));
}

void TunerCard::SetStereo(int32_t on) {
  const TunerProfile& t = tunerProfile;
  uint8_t band = static_cast<uint8_t>(bandWord & 0xFF);
  if (on && band == t.Mono) {
    bandWord = (bandWord & ~0xFFu) | t.Stereo;
  } else if (!on && band == t.Stereo) {
    bandWord = (bandWord & ~0xFFu) | t.Mono;
  }
  I2CWrite(t.I2C, static_cast<uint16_t>(bandWord));
  stereo = on;
  if constexpr (!kPluginTuner) SettingsFile().WriteInt(kMainSection, "Stereo", on);
}

bool TunerCard::SetMute(int32_t on) {
  muted = on;
  uint32_t value = static_cast<uint32_t>(on ? cardProfile.aMute : cardProfile.aMux0);
  return WriteRegister(bt848::GPIO_DATA,
                       (ReadRegister(bt848::GPIO_DATA) & ~static_cast<uint32_t>(cardProfile.aMask)) | value);
}

std::vector<FrequencyRange> FmRanges(const TunerProfile& t) {
  std::vector<FrequencyRange> ranges;
  Frequency low = t.FM1;
  for (const BandRow& row : kBandTable) {
    Frequency limit = row.upperLimit ? t.*(row.upperLimit) : INT32_MAX;
    Frequency high = std::min(limit, t.FU2);
    if (row.fm && high >= low) {
      if (!ranges.empty() && ranges.back().high + 1 == low)
        ranges.back().high = high;
      else
        ranges.push_back({low, high});
    }
    if (limit >= t.FU2) break;
    low = std::max(low, limit + 1);
  }
  return ranges;
}

#ifndef ETHERON_TUNER_PLUGIN

uint8_t TunerCard::I2CRead(uint8_t address) {
  WaitForBus();
  WriteRegister(bt848::INT_STAT, bt848::INT_STAT_I2CDONE);
  WriteRegister(bt848::I2C, (uint32_t{address} << bt848::I2C_DB0_SHIFT) | 0x01000000u | bt848::I2C_READ);
  StartPause();
  WaitForBus();
  if (!(ReadRegister(bt848::INT_STAT) & bt848::INT_STAT_RACK)) throw kErrorReadI2C;
  return static_cast<uint8_t>((ReadRegister(bt848::I2C) >> bt848::I2C_DB2_SHIFT) & 0xFF);
}

void TunerCard::SelectChannel(int32_t n) {
  channel = n;
  SetMute(1);
  SetFrequency(ReadChannelFrequency(n, 10290));
  SettingsFile().WriteInt(kMainSection, "Channel", n);
}

int32_t TunerCard::ReadStatus() {
  int32_t s;
  try {
    s = I2CRead(tunerProfile.I2C);
  } catch (const CExcept& e) {
    if (PanelDisplay* panel = CurrentPanelDisplay()) panel->ShowHint(e.text, 2000);
    CurrentHost().Beep(1000, 10);
    ++failedStatusReads;
    s = 4;
  }
  int32_t a = s & 7;
  if (InFmBand()) {
    if (a == 2) {
      a = 4;
    } else if (a > 1) {
      a = a - 1;
    }
  }
  return (s & 0xF8) | a;
}

TunerCard& TheTunerCard() {
  static TunerCard card;
  return card;
}

#endif
