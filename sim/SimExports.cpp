// The exported C interface over the model; each call holds the card's lock.

#include <cstdlib>

#include "sim/SimCard.h"
#include "sim/SimControl.h"
#include "sim/SimStorage.h"

namespace {

constexpr const char* kStationsFile = "hwiodrv.ini";

// Mappings are per process, as they would be with the real driver.
int mappedCount = 0;

// The card, set up on first use by whichever process comes first.
class Access {
 public:
  Access() : card_(lock_.State()) {
    if (lock_.State().magic != kSimMagic) PowerOn(card_);
  }
  SimCard& operator*() { return card_; }
  SimCard* operator->() { return &card_; }
  SimCardState& State() { return lock_.State(); }

  static void PowerOn(SimCard& card) {
    card.Reset();
    card.LoadStations(SimLibraryDirectory() + kStationsFile);
  }

 private:
  CardLock lock_;
  SimCard card_;
};

}  // namespace

extern "C" {

int pciGetHardwareResources(uint32_t vendor, uint32_t device, uint32_t* res1, uint32_t* res2,
                            uint32_t* res3) {
  Access card;
  if (!card->Answers(vendor, device)) return 1;
  if (res1) *res1 = kSimRegisterBase;
  if (res2) *res2 = kSimRegisterSize;
  if (res3) *res3 = kSimIrq;
  return 0;
}

int isDriverOpened(void) {
  return 1;
}

uint32_t memoryMap(uint32_t res1, uint32_t res2) {
  Access card;
  if (card.State().deviceId == 0 || res1 != kSimRegisterBase || res2 != kSimRegisterSize) return 0;
  ++mappedCount;
  return res1;
}

void memoryUnmap(uint32_t res1, uint32_t res2) {
  Access card;
  if (mappedCount > 0 && res1 == kSimRegisterBase && res2 == kSimRegisterSize) --mappedCount;
}

uint32_t memoryRead(uint32_t offset) {
  Access card;
  return mappedCount > 0 ? card->Read(offset) : 0xFFFFFFFFu;
}

void memoryWrite(uint32_t offset, uint32_t value) {
  Access card;
  if (mappedCount > 0) card->Write(offset, value);
}

void SimReset(void) {
  Access card;
  Access::PowerOn(*card);
}

void SimSetDeviceId(uint32_t device) {
  Access card;
  card.State().deviceId = device;
}

int SimSetStation(int32_t frequency, int32_t stereo, const char* name) {
  Access card;
  return card->SetStation(frequency, stereo, name) ? 1 : 0;
}

int SimSetProgramme(int32_t frequency, const char* programme) {
  SimProgramme read{};
  if (!programme || !ParseProgramme(programme, &read)) return 0;
  Access card;
  return card->SetProgramme(frequency, read) ? 1 : 0;
}

int SimSetTimeSignal(int32_t frequency, int32_t on) {
  Access card;
  return card->SetTimeSignal(frequency, on != 0) ? 1 : 0;
}

int SimSetRds(int32_t frequency, const SimRds* rds) {
  if (!rds) return 0;
  Access card;
  return card->SetRds(frequency, *rds) ? 1 : 0;
}

int SimGetRds(int32_t frequency, SimRds* rds) {
  Access card;
  const SimStation* station = card->Station(frequency);
  if (!station || !rds) return 0;
  *rds = station->rds;
  return 1;
}

void SimSetRdsAddress(uint32_t address) {
  Access card;
  card->SetRdsAddress(address & 0x7F);
}

void SimSetRdsClock(int64_t us) {
  Access card;
  card->SetRdsClock(us);
}

void SimAirState(SimAir* air) {
  if (!air) return;
  Access card;
  *air = card->Air();
}

void SimClearStations(void) {
  Access card;
  card->ClearStations();
}

void SimSetAudioRoute(uint32_t mask, uint32_t value) {
  Access card;
  card.State().audioMask = mask;
  card.State().audioValue = value;
}

void SimHoldRemoteKey(int32_t way, int32_t code) {
  Access card;
  card->HoldKey(way, code);
}

void SimSetStatusOverride(int32_t status) {
  Access card;
  card.State().statusOverride = status;
}

int32_t SimTunedFrequencyKHz(void) {
  Access card;
  return static_cast<int32_t>(card->TunedHz() / 1000);
}

uint32_t SimDivider(void) {
  Access card;
  return card.State().divider;
}

uint32_t SimBandByte(void) {
  Access card;
  return card.State().bandByte;
}

uint32_t SimControlByte(void) {
  Access card;
  return card.State().controlByte;
}

int SimIsMuted(void) {
  Access card;
  return card->Muted() ? 1 : 0;
}

uint32_t SimPeekRegister(uint32_t offset) {
  Access card;
  return card->Peek(offset);
}

uint32_t SimStatusByte(void) {
  Access card;
  return card->Status();
}

uint32_t SimTraceCount(void) {
  Access card;
  return card.State().traceCount;
}

int SimTraceAt(uint32_t index, SimTraceEntry* entry) {
  Access card;
  const SimCardState& s = card.State();
  if (index >= s.traceCount || !entry) return 0;
  uint32_t oldest = (s.traceNext + SIM_TRACE_LENGTH - s.traceCount) % SIM_TRACE_LENGTH;
  *entry = s.trace[(oldest + index) % SIM_TRACE_LENGTH];
  return 1;
}

void SimClearTrace(void) {
  Access card;
  card.State().traceCount = 0;
  card.State().traceNext = 0;
  card->ClearBusTiming();
}

void SimGetBusTiming(SimBusTiming* timing) {
  Access card;
  if (timing) *timing = card.State().busTiming;
}

void SimExitHoldingLock(uint32_t code) {
  Access card;
  std::_Exit(static_cast<int>(code));
}

}  // extern "C"
