#include "tuner/TunerCard.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "common/Host.h"
#include "common/Settings.h"
#include "tuner/Bt848.h"

namespace {

constexpr unsigned kWarningBox = kBoxOk | kBoxIconWarning | kBoxSystemModal;
constexpr const char* kWarningCaption = "FM";
constexpr Frequency kSetUpFrequency = 9975;

// The tuner's status byte: power-on reset (7), in lock (6), stereo (4) and
// the offset reading in bits 2..0.
constexpr int32_t kStatusOffset = 0x07;
constexpr int32_t kStatusCentred = 4;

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

}  // namespace

void TunerCard::Open(const CardProfile* card, const TunerProfile* tuner) {
  ++opens_;
  ProfileFile& settings = SettingsFile();
  channel_ = static_cast<int32_t>(settings.GetInt(kMainSection, "Channel", 1));
  stereo_ = static_cast<int32_t>(settings.GetInt(kMainSection, "Stereo", 1));
  muted_ = 1;
  frequency_ = ClampFrequency(static_cast<Frequency>(settings.GetInt(kMainSection, "Freq", 10290)));
  if (card) cardProfile_ = *card;
  if (tuner) tunerProfile_ = *tuner;
  bus_.SetTransferPause(TransferPauseMs());

  if (!bus_.Open()) {
    if (!bus_.DriverLoaded()) CurrentHost().ShowMessage("Error load DLL", kWarningCaption, kWarningBox);
    return;
  }
  try {
    SetUpTuner();
  } catch (const CExcept& e) {
    CurrentHost().ShowMessage(e.text, kWarningCaption, kWarningBox);
    bus_.Fail();
  }
}

void TunerCard::SetUpTuner() {
  const CardProfile& c = cardProfile_;
  bus_.WriteRegister(bt848::GPIO_DATA, (bus_.ReadRegister(bt848::GPIO_DATA) & ~c.aMask) | c.aMute);
  SetFrequency(kSetUpFrequency);
  SetFrequency(frequency_);
  if (use_.setUpClearedOutEn != 0) {
    bus_.WriteRegister(bt848::GPIO_OUT_EN, bus_.ReadRegister(bt848::GPIO_OUT_EN) & ~use_.setUpClearedOutEn);
  }
  bus_.WriteRegister(bt848::GPIO_DATA, (bus_.ReadRegister(bt848::GPIO_DATA) & ~c.aMask) | c.aMux0);
  SetStereo(stereo_);
  SetFrequency(frequency_);
}

unsigned TunerCard::TransferPauseMs() const {
  if (use_.fixedPauseMs) return *use_.fixedPauseMs;
  // A hand-edited or damaged profile must not stall the program: -1 would
  // wait for ever, a huge value for days after every transfer.
  int32_t delay = cardProfile_.Delay;
  return delay >= 0 && delay <= kMaxTransferPauseMs ? static_cast<unsigned>(delay) : kDefaultTransferPauseMs;
}

bool TunerCard::InFmBand() const {
  uint8_t band = static_cast<uint8_t>(bandWord_ & 0xFF);
  return band == tunerProfile_.Stereo || band == tunerProfile_.Mono;
}

void TunerCard::SetFrequency(Frequency f) {
  const TunerProfile& t = tunerProfile_;
  // Limits from the settings file are held to what the arithmetic below takes.
  const Frequency lowest = ClampFrequency(t.FM1);
  const Frequency highest = ClampFrequency(t.FU2);
  if (f < lowest) f = lowest;
  if (f > highest) f = highest;
  frequency_ = f;

  const BandRow* row = std::begin(kBandTable);
  while (row->upperLimit && f > t.*(row->upperLimit)) ++row;
  uint8_t band = row->fm ? (stereo_ ? t.Stereo : t.Mono) : t.*(row->bandByte);
  stepIndex_ = EffectiveStepIndex(t.*(row->stepIndex));
  const StepRow& step = kStepTable[stepIndex_];

  uint32_t word = band | (uint32_t{t.*(step.controlByte)} << 8);
  if (word != bandWord_) {
    bus_.I2CWrite(t.I2C, static_cast<uint16_t>(word));
    bandWord_ = word;
  }
  if (tuneWork_) tuneWork_->RunUntil(bus_.BusFreeAt());
  int kHz = 10 * f;
  double ifMHz = InFmBand() ? 10.7 : 32.25;
  auto n = static_cast<uint32_t>((kHz * 0.001 + ifMHz + 0.03125) * step.factor + 0.1) & 0x7FFF;
  bus_.I2CWrite(t.I2C, static_cast<uint16_t>(n));
  // A muted card (a channel being selected) stays silent until the tuner
  // has had the divider's pause to settle; a playing one has nothing to
  // unmute, and the tune returns while the pause runs.
  if (muted_) bus_.WaitForBus();
  SetMute(0);
  bus_.WriteRegister(bt848::GPIO_OUT_EN,
                     (bus_.ReadRegister(bt848::GPIO_OUT_EN) & ~static_cast<uint32_t>(cardProfile_.OutMask)) |
                         static_cast<uint32_t>(cardProfile_.OutEn));
}

void TunerCard::SetStereo(int32_t on) {
  const TunerProfile& t = tunerProfile_;
  uint8_t band = static_cast<uint8_t>(bandWord_ & 0xFF);
  if (on && band == t.Mono) {
    bandWord_ = (bandWord_ & ~0xFFu) | t.Stereo;
  } else if (!on && band == t.Stereo) {
    bandWord_ = (bandWord_ & ~0xFFu) | t.Mono;
  }
  bus_.I2CWrite(t.I2C, static_cast<uint16_t>(bandWord_));
  stereo_ = on;
}

bool TunerCard::SetMute(int32_t on) {
  muted_ = on;
  uint32_t value = static_cast<uint32_t>(on ? cardProfile_.aMute : cardProfile_.aMux0);
  return bus_.WriteRegister(
      bt848::GPIO_DATA, (bus_.ReadRegister(bt848::GPIO_DATA) & ~static_cast<uint32_t>(cardProfile_.aMask)) | value);
}

int32_t TunerCard::ReadStatus(CExcept* failure) {
  int32_t s;
  try {
    s = bus_.I2CRead(tunerProfile_.I2C);
  } catch (const CExcept& e) {
    if (failure) *failure = e;
    CurrentHost().Beep(1000, 10);
    ++failedStatusReads_;
    s = kStatusCentred;
  }
  int32_t offset = s & kStatusOffset;
  if (InFmBand()) {
    if (offset == 2) {
      offset = kStatusCentred;
    } else if (offset > 1) {
      offset = offset - 1;
    }
  }
  return (s & 0xF8) | offset;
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

TunerCard& TheTunerCard() {
  static TunerCard card;
  return card;
}
