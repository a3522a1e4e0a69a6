#include "sim/SimCard.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>

#include "common/ProfileFile.h"
#include "common/Text.h"
#include "tuner/Bt848.h"
#include "tuner/Saa6588.h"

namespace {

struct BuiltInStation {
  int32_t frequency;
  int32_t stereo;
  const char* name;
  SimProgramme programme;
};

// Both FM ranges of the default tuner profile, every one on the 50 kHz grid.
// Each programme is a fifth on the left and, for a stereo station, a fifth a
// major third higher on the right; no two tones of the table lie closer than
// 24 Hz, so that a recording tells every station from every other.
constexpr BuiltInStation kBuiltInStations[] = {
    {6680, 0, "Volna", {{{244, 366}, {244, 366}}}},
    {6920, 0, "Rodina", {{{268, 402}, {268, 402}}}},
    {7010, 1, "Jazz Line", {{{428, 642}, {535, 802}}}},
    {7250, 0, "Orbita", {{{452, 678}, {452, 678}}}},
    {7310, 1, "Classic 73", {{{476, 714}, {595, 892}}}},
    {9080, 0, "City News", {{{500, 750}, {500, 750}}}},
    {9520, 1, "Retro Gold", {{{776, 1164}, {970, 1455}}}},
    {9850, 1, "Dance Wave", {{{828, 1242}, {1035, 1552}}}},
    {10170, 0, "Talk Radio", {{{852, 1278}, {852, 1278}}}},
    {10290, 1, "Europa+", {{{1060, 1590}, {1325, 1987}}}},
    {10470, 1, "Rock Line", {{{1084, 1626}, {1355, 2032}}}},
    {10650, 1, "Sunrise FM", {{{1108, 1662}, {1385, 2077}}}},
};
constexpr int kBuiltInCount = static_cast<int>(std::size(kBuiltInStations));

constexpr int32_t kLowestToneHz = 20;
constexpr int32_t kHighestToneHz = 20000;
constexpr const char* kProgrammeKeySuffix = ".Programme";
constexpr const char* kTimeSignalKeySuffix = ".TimeSignal";

// Tuner control byte bits 2..1 (RSA, RSB): the reference divider's step.
constexpr int64_t kStepHz[] = {62500, 31250, 50000, 62500};
constexpr int64_t kRadioIfHz = 10700000;
constexpr int64_t kTvIfHz = 32250000;
constexpr uint32_t kFmBandMask = 0xFC;  // band byte without AFC (0x01) and mono (0x02)
constexpr uint32_t kFmBand = 0xA4;
constexpr uint32_t kFmMonoBit = 0x02;

constexpr int64_t kLockRangeHz = 150000;
// AFC reading by station - tuned: the upper bound (exclusive) of each value.
constexpr int64_t kAfcBoundsHz[] = {-75000 + 1, -25000 + 1, 25000, 75000};
constexpr int64_t kStereoRangeHz = 25000;

// The system-wide monotonic clock, so that processes sharing the card agree.
int64_t SimNowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

uint32_t ClampedUs(int64_t us) {
  return static_cast<uint32_t>(std::clamp<int64_t>(us, 0, SIM_NO_GAP - 1));
}

constexpr uint8_t kStatusPowerOn = 0x80;
constexpr uint8_t kStatusLock = 0x40;
constexpr uint8_t kStatusTv = 0x20;
constexpr uint8_t kStatusStereo = 0x10;

constexpr uint32_t kTvPhoneKeyFlag = 1u << 16;
constexpr uint32_t kTvPhone98KeyFlag = 1u << 23;
constexpr uint32_t kTvPhone98Strobe = 0x7000;  // pins 12 to 14

// The built-in station's on the same frequency, else that of the built-in
// station at the same place in the table.
SimProgramme DefaultProgramme(int32_t frequency, int index) {
  for (const auto& station : kBuiltInStations)
    if (station.frequency == frequency) return station.programme;
  return kBuiltInStations[index % kBuiltInCount].programme;
}

}  // namespace

void SimCard::Reset() {
  std::memset(&s_, 0, sizeof s_);
  s_.magic = kSimMagic;
  s_.deviceId = kSimDefaultDevice;
  s_.powerOnReset = 1;
  s_.audioMask = 0xF;  // aMask and aMux0 of the default card profile
  s_.audioValue = 0x4;
  s_.remoteCode = -1;
  s_.statusOverride = -1;
  s_.rdsChip.address = saa6588::kAddress;
  s_.rdsChip.clockUs = -1;
  s_.rdsChip.nextBlock = -1;
  s_.rdsChip.lastFound = -1;
  s_.rdsChip.resetSeen = 1;
  s_.lines.scl = s_.lines.sda = s_.lines.deviceSda = 1;
  ClearBusTiming();
  for (const auto& station : kBuiltInStations) SetStation(station.frequency, station.stereo, station.name);
}

bool ParseProgramme(const std::string& text, SimProgramme* programme) {
  SimProgramme read{};
  size_t bar = text.find('|');
  std::string sides[2] = {text.substr(0, bar), bar == std::string::npos ? text : text.substr(bar + 1)};
  for (int side = 0; side < 2; ++side) {
    std::istringstream words(sides[side]);
    std::string word;
    int count = 0;
    while (words >> word) {
      char* end = nullptr;
      long hz = std::strtol(word.c_str(), &end, 10);
      if (*end || hz < kLowestToneHz || hz > kHighestToneHz || count == SIM_PROGRAMME_TONES) return false;
      read.toneHz[side][count++] = static_cast<int32_t>(hz);
    }
    if (count == 0) return false;
  }
  *programme = read;
  return true;
}

bool SimCard::LoadStations(const std::string& iniPath) {
  ProfileFile file(iniPath);
  bool any = false;
  std::map<int32_t, SimProgramme> programmes;
  std::map<int32_t, bool> timeSignals;
  std::vector<std::pair<int32_t, std::pair<std::string, std::string>>> rdsEntries;
  std::string chip = TrimSpaces(file.GetString("Card", "RDS", ""));
  if (EqualNoCase(chip, "none"))
    SetRdsAddress(0);
  else if (long address = std::strtol(chip.c_str(), nullptr, 0); address > 0 && address < 0x80)
    SetRdsAddress(static_cast<uint32_t>(address));
  for (const std::string& entry : file.GetSection("Stations")) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos) continue;
    std::string key = TrimSpaces(entry.substr(0, equals));
    int32_t frequency = TextToNumber(key);
    if (frequency <= 0) continue;
    std::string value = entry.substr(equals + 1);
    size_t suffix = key.find('.');
    if (suffix != std::string::npos) {
      SimProgramme programme;
      if (key.substr(suffix) == kProgrammeKeySuffix && ParseProgramme(value, &programme))
        programmes[frequency] = programme;
      else if (EqualNoCase(key.substr(suffix), kTimeSignalKeySuffix))
        timeSignals[frequency] = TextToNumber(value) != 0;
      else
        rdsEntries.push_back({frequency, {key.substr(suffix + 1), value}});
      continue;
    }
    size_t semicolon = value.find(';');
    std::string name = semicolon == std::string::npos ? "" : TrimSpaces(value.substr(semicolon + 1));
    if (!any) ClearStations();
    any = true;
    SetStation(frequency, TextToNumber(value.substr(0, semicolon)) != 0, name.c_str());
  }
  for (const auto& [frequency, programme] : programmes) SetProgramme(frequency, programme);
  for (const auto& [frequency, on] : timeSignals) SetTimeSignal(frequency, on);
  for (const auto& [frequency, entry] : rdsEntries) {
    const SimStation* station = Station(frequency);
    if (!station) continue;
    SimRds rds = station->rds;
    if (SimReadRdsEntry(entry.first, entry.second, &rds)) SetRds(frequency, rds);
  }
  return any;
}

bool SimCard::SetStation(int32_t frequency, int32_t stereo, const char* name) {
  int index = 0;
  while (index < s_.stationCount && s_.stations[index].frequency != frequency) ++index;
  if (index == kSimMaxStations) return false;
  SimStation& station = s_.stations[index];
  if (index == s_.stationCount) {
    ++s_.stationCount;
    station.programme = DefaultProgramme(frequency, index);
    station.rds = SimDefaultRds(name, frequency);
  }
  station.frequency = frequency;
  station.stereo = stereo ? 1 : 0;
  std::memset(station.name, 0, sizeof station.name);
  if (name) std::strncpy(station.name, name, sizeof station.name - 1);
  return true;
}

bool SimCard::SetProgramme(int32_t frequency, const SimProgramme& programme) {
  SimStation* station = const_cast<SimStation*>(Station(frequency));
  if (!station) return false;
  int32_t timeSignal = station->programme.timeSignal;
  station->programme = programme;
  station->programme.timeSignal = timeSignal;
  return true;
}

bool SimCard::SetTimeSignal(int32_t frequency, bool on) {
  SimStation* station = const_cast<SimStation*>(Station(frequency));
  if (station) station->programme.timeSignal = on ? 1 : 0;
  return station != nullptr;
}

bool SimCard::SetRds(int32_t frequency, const SimRds& rds) {
  SimStation* station = const_cast<SimStation*>(Station(frequency));
  if (station) station->rds = rds;
  return station != nullptr;
}

const SimStation* SimCard::Station(int32_t frequency) const {
  for (int i = 0; i < s_.stationCount; ++i)
    if (s_.stations[i].frequency == frequency) return &s_.stations[i];
  return nullptr;
}

void SimCard::HoldKey(int32_t way, int32_t code) {
  s_.remoteWay = way;
  s_.remoteCode = code;
}

bool SimCard::Answers(uint32_t vendor, uint32_t device) const {
  return s_.deviceId != 0 && vendor == bt848::kVendorId && device == s_.deviceId;
}

bool SimCard::RadioMode() const {
  return (s_.bandByte & kFmBandMask) == kFmBand;
}

int64_t SimCard::TunedHz() const {
  if (!s_.dividerWritten) return 0;
  int64_t step = kStepHz[(s_.controlByte >> 1) & 3];
  return int64_t{s_.divider} * step - (RadioMode() ? kRadioIfHz : kTvIfHz);
}

uint32_t SimCard::InputPins() const {
  if (s_.remoteCode < 0) return 0;
  uint32_t code = static_cast<uint32_t>(s_.remoteCode);
  if (s_.remoteWay == 2) {
    bool strobed = (s_.gpioOutEn & kTvPhone98Strobe) == kTvPhone98Strobe &&
                   (s_.gpioData & kTvPhone98Strobe) == kTvPhone98Strobe;
    return strobed ? kTvPhone98KeyFlag | ((code & 0xFF) << 15) : 0;
  }
  return kTvPhoneKeyFlag | ((code & 0x1F) << 19);
}

// Driven outputs where enabled, the input pins elsewhere.
uint32_t SimCard::GpioData() const {
  return (s_.gpioData & s_.gpioOutEn) | (InputPins() & ~s_.gpioOutEn);
}

bool SimCard::Muted() const {
  return (GpioData() & s_.audioMask) != (s_.audioValue & s_.audioMask);
}

const SimStation* SimCard::Received(int64_t* deltaHz) const {
  const SimStation* nearest = nullptr;
  int64_t tuned = TunedHz();
  for (int i = 0; RadioMode() && s_.dividerWritten && i < s_.stationCount; ++i) {
    int64_t d = int64_t{s_.stations[i].frequency} * 10000 - tuned;
    if (std::llabs(d) <= kLockRangeHz && (!nearest || std::llabs(d) < std::llabs(*deltaHz))) {
      nearest = &s_.stations[i];
      *deltaHz = d;
    }
  }
  return nearest;
}

bool SimCard::StereoDecoded(const SimStation& station, int64_t deltaHz) const {
  return station.stereo && !(s_.bandByte & kFmMonoBit) && std::llabs(deltaHz) < kStereoRangeHz;
}

uint8_t SimCard::Status() const {
  if (s_.statusOverride >= 0) return static_cast<uint8_t>(s_.statusOverride);
  uint8_t status = s_.powerOnReset ? kStatusPowerOn : 0;
  if (!RadioMode()) return status | kStatusTv | 2;
  int64_t delta = 0;
  const SimStation* nearest = Received(&delta);
  if (!nearest) return status | 2;
  uint8_t afc = 0;
  while (afc < std::size(kAfcBoundsHz) && delta >= kAfcBoundsHz[afc]) ++afc;
  status |= kStatusLock | afc;
  if (StereoDecoded(*nearest, delta)) status |= kStatusStereo;
  return status;
}

SimAir SimCard::Air() const {
  SimAir air{};
  air.muted = Muted() ? 1 : 0;
  int64_t delta = 0;
  if (const SimStation* station = Received(&delta)) {
    air.station = station->frequency;
    air.offsetHz = static_cast<int32_t>(delta);
    air.stereo = StereoDecoded(*station, delta) ? 1 : 0;
    air.programme = station->programme;
  }
  air.clockUs = SimNowMicroseconds();
  return air;
}

uint32_t SimCard::Peek(uint32_t offset) const {
  switch (offset) {
    case bt848::INT_STAT:
      return s_.intStat;
    case bt848::I2C:
      return s_.i2c;
    case bt848::GPIO_OUT_EN:
      return s_.gpioOutEn;
    case bt848::GPIO_DATA:
      return GpioData();
    case bt848::GPIO_DMA_CTL:
      return s_.gpioDmaCtl;
    case bt848::GPIO_REG_INP:
      return s_.gpioRegInp;
    default:
      return 0;
  }
}

uint32_t SimCard::Read(uint32_t offset) {
  if (offset == bt848::INT_STAT && s_.awaitingResult) {
    s_.awaitingResult = 0;
    int64_t waited = SimNowMicroseconds() - s_.lastTransferUs;
    ++s_.busTiming.resultReads;
    s_.busTiming.shortestResultWaitUs =
        std::min<uint32_t>(s_.busTiming.shortestResultWaitUs, ClampedUs(waited));
  }
  return Peek(offset);
}

// A chained transaction (Bt878: NOSTART, NOSTOP) counts as one transfer:
// its gap to the one before is measured at its first byte, the next one's
// from its last. Its bytes are read as each is done; only a single read's
// result waits for the pause.
void SimCard::TimeTransfer(uint32_t value) {
  bool chaining = s_.deviceId >= bt848::kFirstBt878;
  bool continued = chaining && (value & bt848::I2C_NOSTART);
  bool goesOn = chaining && (value & bt848::I2C_NOSTOP);
  int64_t now = SimNowMicroseconds();
  if (!continued) CountTransfer(now);
  s_.lastTransferUs = now;
  s_.awaitingResult = !continued && !goesOn && !(value & bt848::I2C_W3B) ? 1 : 0;
}

void SimCard::CountTransfer(int64_t now) {
  if (s_.lastTransferUs != 0)
    s_.busTiming.shortestGapUs = std::min<uint32_t>(s_.busTiming.shortestGapUs, ClampedUs(now - s_.lastTransferUs));
  ++s_.busTiming.transfers;
}

void SimCard::TimeLines(bool start) {
  int64_t now = SimNowMicroseconds();
  if (start) CountTransfer(now);
  s_.lastTransferUs = now;
  s_.awaitingResult = 0;
}

void SimCard::ClearBusTiming() {
  s_.busTiming = {0, SIM_NO_GAP, 0, SIM_NO_GAP};
}

// Runs the transfer a write to the I2C register asks for; true when the
// addressed device acknowledged.
bool SimCard::TunerTransfer(uint32_t value) {
  uint32_t address = value >> bt848::I2C_DB0_SHIFT;
  uint32_t first = (value >> bt848::I2C_DB1_SHIFT) & 0xFF;
  uint32_t second = (value >> bt848::I2C_DB2_SHIFT) & 0xFF;
  if (value & bt848::I2C_W3B) {
    if (address != kSimTunerWrite) return false;
    if (first & 0x80) {
      s_.controlByte = first;
      s_.bandByte = second;
    } else {
      s_.divider = (first << 8) | second;
      s_.dividerWritten = 1;
    }
    return true;
  }
  if (address != (kSimTunerWrite | 1)) return false;
  s_.i2c = (s_.i2c & ~0xFF00u) | (uint32_t{Status()} << bt848::I2C_DB2_SHIFT);
  s_.powerOnReset = 0;
  return true;
}

// A transfer of the bridge's I2C master. On a Bt878 or Bt879 NOSTART goes
// on with the transaction a NOSTOP left open (DB0 is then the byte itself);
// the Bt848 and Bt849 have no such bits, so every transfer is one whole
// transaction.
bool SimCard::BusTransfer(uint32_t value) {
  bool chaining = s_.deviceId >= bt848::kFirstBt878;
  bool noStart = chaining && (value & bt848::I2C_NOSTART);
  bool noStop = chaining && (value & bt848::I2C_NOSTOP);
  uint32_t first = value >> bt848::I2C_DB0_SHIFT;
  uint32_t address = noStart ? s_.i2cChained : first;
  bool acked = false;
  if (noStart && address == 0) {
    acked = false;  // no transaction to go on with
  } else if (RdsAddressed(address)) {
    bool read = address & 1;
    if (!noStart) RdsStart(read);
    if (read) {
      s_.i2c = (s_.i2c & ~0xFF00u) | (uint32_t{RdsRead()} << bt848::I2C_DB2_SHIFT);
    } else {
      if (noStart) RdsWrite(static_cast<uint8_t>(first));
      if (value & bt848::I2C_W3B) {
        RdsWrite(static_cast<uint8_t>(value >> bt848::I2C_DB1_SHIFT));
        RdsWrite(static_cast<uint8_t>(value >> bt848::I2C_DB2_SHIFT));
      } else if (!noStart) {
        RdsWrite(static_cast<uint8_t>(value >> bt848::I2C_DB1_SHIFT));
      }
    }
    acked = true;
  } else if (!noStart) {
    // The chip heard the old frequency up to now.
    if (s_.rdsChip.address != 0) RdsAdvance();
    acked = TunerTransfer(value);
  }
  s_.i2cChained = noStop && acked ? address : 0;
  return acked;
}

void SimCard::Write(uint32_t offset, uint32_t value) {
  bool acked = false;
  switch (offset) {
    case bt848::INT_STAT:
      s_.intStat &= ~value;
      break;
    case bt848::I2C:
      if (DrivesLines(s_.deviceId, value)) {
        DriveLines(value);
        break;
      }
      TimeTransfer(value);
      s_.i2c = value;
      acked = BusTransfer(value);
      s_.intStat |= bt848::INT_STAT_I2CDONE;
      s_.intStat = acked ? s_.intStat | bt848::INT_STAT_RACK : s_.intStat & ~bt848::INT_STAT_RACK;
      break;
    case bt848::GPIO_OUT_EN:
      s_.gpioOutEn = value;
      break;
    case bt848::GPIO_DATA:
      s_.gpioData = value;
      break;
    case bt848::GPIO_DMA_CTL:
      s_.gpioDmaCtl = value;
      break;
    case bt848::GPIO_REG_INP:
      s_.gpioRegInp = value;
      break;
    default:
      break;
  }
  Trace(offset, value, acked);
}

void SimCard::Trace(uint32_t offset, uint32_t value, bool acked) {
  s_.trace[s_.traceNext] = {offset, value, acked ? 1u : 0u};
  s_.traceNext = (s_.traceNext + 1) % SIM_TRACE_LENGTH;
  if (s_.traceCount < SIM_TRACE_LENGTH) ++s_.traceCount;
}
