#pragma once
// The simulated card's model: BT848 registers, the hardware I2C master, a
// Philips-type PLL tuner receiving stations, GPIO audio routing and the
// remote control. It works on a SimCardState of plain data, so that the
// state can live in memory that several processes share.

#include <cstdint>
#include <string>

#include "sim/SimControl.h"
#include "sim/SimRds.h"

constexpr int kSimMaxStations = 64;
constexpr int kSimNameChars = 48;
constexpr uint32_t kSimTunerWrite = 0xC2;
constexpr uint32_t kSimDefaultDevice = 0x036E;  // Bt878

// The PCI resources the card reports: register window base and size, IRQ.
constexpr uint32_t kSimRegisterBase = 0xE3000000;
constexpr uint32_t kSimRegisterSize = 0x1000;
constexpr uint32_t kSimIrq = 11;

struct SimStation {
  int32_t frequency;  // 10 kHz units
  int32_t stereo;
  char name[kSimNameChars];
  SimProgramme programme;
  SimRds rds;
};

// The text form of a programme in "hwiodrv.ini" ("440 660 | 550 825");
// false when it does not read.
bool ParseProgramme(const std::string& text, SimProgramme* programme);

// The bus's two lines where software drives them (Bt848, Bt849), and the
// addressed device's side of the transaction on them.
struct SimI2CLines {
  uint32_t scl;  // as the master drives them: 1 released
  uint32_t sda;
  uint32_t deviceSda;  // as the device drives SDA: 0 pulls it low
  int32_t phase;       // where the device is in the transaction (SimLines.cpp)
  int32_t bits;        // of the byte under way
  uint32_t byte;
  uint32_t address;  // 8-bit, once its byte is in
  int32_t addressed;
  int32_t masterAcked;
};

struct SimCardState {
  uint32_t magic;  // kSimMagic once set up
  uint32_t deviceId;
  uint32_t intStat;
  uint32_t i2c;
  uint32_t gpioOutEn;
  uint32_t gpioData;  // the output latch
  uint32_t gpioDmaCtl;
  uint32_t gpioRegInp;
  uint32_t controlByte;
  uint32_t bandByte;
  uint32_t divider;
  int32_t dividerWritten;
  int32_t powerOnReset;
  uint32_t audioMask;
  uint32_t audioValue;
  int32_t remoteWay;
  int32_t remoteCode;  // negative: no key
  int32_t statusOverride;
  int32_t stationCount;
  SimStation stations[kSimMaxStations];
  uint32_t traceNext;
  uint32_t traceCount;
  SimTraceEntry trace[SIM_TRACE_LENGTH];
  int64_t lastTransferUs;  // 0: none yet
  int32_t awaitingResult;  // a read transfer whose result was not looked at
  SimBusTiming busTiming;
  uint32_t i2cChained;  // the 8-bit address of a transaction left open (NOSTOP); 0 none
  SimRdsChip rdsChip;
  SimI2CLines lines;
};

constexpr uint32_t kSimMagic = 0x53494D32;  // "SIM2"

class SimCard {
 public:
  explicit SimCard(SimCardState& state) : s_(state) {}

  // Power-on state with the built-in stations.
  void Reset();
  // Replaces the stations with those of the file's section "Stations";
  // false (stations unchanged) when it has none.
  bool LoadStations(const std::string& iniPath);

  bool Answers(uint32_t vendor, uint32_t device) const;
  uint32_t Read(uint32_t offset);
  void Write(uint32_t offset, uint32_t value);
  uint32_t Peek(uint32_t offset) const;

  // A new station gets the built-in programme of its place in the table.
  bool SetStation(int32_t frequency, int32_t stereo, const char* name);
  // The tones; the station keeps its time signal.
  bool SetProgramme(int32_t frequency, const SimProgramme& programme);
  bool SetTimeSignal(int32_t frequency, bool on);
  bool SetRds(int32_t frequency, const SimRds& rds);
  const SimStation* Station(int32_t frequency) const;
  void SetRdsAddress(uint32_t address) { s_.rdsChip.address = address; }
  // A clock set back (a test's own) starts the chip's decoding anew.
  void SetRdsClock(int64_t us) {
    if (us >= 0 && SimRdsBlocksDone(us) < s_.rdsChip.nextBlock) s_.rdsChip.nextBlock = -1;
    s_.rdsChip.clockUs = us;
  }
  void ClearStations() { s_.stationCount = 0; }
  void HoldKey(int32_t way, int32_t code);

  int64_t TunedHz() const;
  bool Muted() const;
  // The status byte a read gives now (the read itself clears power-on reset).
  uint8_t Status() const;
  // What the tuner's audio output carries now.
  SimAir Air() const;
  void ClearBusTiming();

 private:
  // The station within the lock range nearest to the tuned frequency, with
  // its offset (station - tuned); null when there is none.
  const SimStation* Received(int64_t* deltaHz) const;
  bool StereoDecoded(const SimStation& station, int64_t deltaHz) const;
  bool RadioMode() const;
  uint32_t InputPins() const;
  uint32_t GpioData() const;
  bool TunerTransfer(uint32_t value);
  bool BusTransfer(uint32_t value);
  // The RDS chip (SimRdsChip.cpp): a byte written to it, the next byte it
  // gives, and its decoding of the blocks up to now.
  bool RdsAddressed(uint32_t address) const;
  void RdsStart(bool read);
  void RdsWrite(uint8_t byte);
  uint8_t RdsRead();
  void RdsAdvance();
  void RdsDecode(int64_t n);
  int64_t RdsNowUs() const;
  // A write of the lines alone on a bridge that lets software drive them
  // (SimLines.cpp): an I2C device on them, the same chip as the master's.
  static bool DrivesLines(uint32_t device, uint32_t value);
  void DriveLines(uint32_t value);
  void LineRising();
  void LineFalling();
  bool LineAddressed(uint32_t address);
  uint8_t LineNextByte();
  void Trace(uint32_t offset, uint32_t value, bool acked);
  void TimeTransfer(uint32_t value);
  void CountTransfer(int64_t now);
  // A transaction on the lines counts as one transfer, as a chained one
  // does: at its START, the gap to the next one from its STOP.
  void TimeLines(bool start);

  SimCardState& s_;
};
