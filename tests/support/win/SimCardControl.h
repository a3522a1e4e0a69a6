#pragma once
// The simulated card's control interface for Wine tests, bound from a driver
// library by path. A test beside a program under test may load a copy under
// another name, so that the program's own "hwiodrv.dll" stays a module of its
// own; every copy loaded with the same ETHERON_SIM_CARD shares the one card.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/SimControl.h"

constexpr uint32_t kGpioOutEn = 0x118;

class SimCard {
 public:
  // reset: back to the power-on state, as a test of its own card wants; a
  // test that joins a card another process already opened leaves it as it is.
  explicit SimCard(const std::string& path, bool reset = true) {
    module_ = LoadLibraryA(path.c_str());
    if (!module_) throw std::runtime_error("cannot load " + path);
    if (reset) Fn<decltype(&::SimReset)>("SimReset")();
    uint32_t r1 = 0, r2 = 0, r3 = 0;
    Fn<decltype(&::pciGetHardwareResources)>("pciGetHardwareResources")(0x109E, 0x036E, &r1, &r2, &r3);
    Fn<decltype(&::memoryMap)>("memoryMap")(r1, r2);
  }
  ~SimCard() { FreeLibrary(module_); }
  SimCard(const SimCard&) = delete;
  SimCard& operator=(const SimCard&) = delete;

  template <typename F>
  F Fn(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  int TunedKHz() const { return Fn<decltype(&::SimTunedFrequencyKHz)>("SimTunedFrequencyKHz")(); }
  bool Muted() const { return Fn<decltype(&::SimIsMuted)>("SimIsMuted")() != 0; }
  uint32_t BandByte() const { return Fn<decltype(&::SimBandByte)>("SimBandByte")(); }
  uint32_t Peek(uint32_t offset) const { return Fn<decltype(&::SimPeekRegister)>("SimPeekRegister")(offset); }
  void Write(uint32_t offset, uint32_t value) const {
    Fn<decltype(&::memoryWrite)>("memoryWrite")(offset, value);
  }
  void SetDevice(uint32_t id) const { Fn<decltype(&::SimSetDeviceId)>("SimSetDeviceId")(id); }
  void Reset() const { Fn<decltype(&::SimReset)>("SimReset")(); }
  void SetStation(int32_t frequency, int32_t stereo, const char* name) const {
    Fn<decltype(&::SimSetStation)>("SimSetStation")(frequency, stereo, name);
  }
  bool SetProgramme(int32_t frequency, const char* programme) const {
    return Fn<decltype(&::SimSetProgramme)>("SimSetProgramme")(frequency, programme) != 0;
  }
  bool SetTimeSignal(int32_t frequency, bool on) const {
    return Fn<decltype(&::SimSetTimeSignal)>("SimSetTimeSignal")(frequency, on ? 1 : 0) != 0;
  }
  SimAir Air() const {
    SimAir air{};
    Fn<decltype(&::SimAirState)>("SimAirState")(&air);
    return air;
  }
  uint32_t ControlByte() const { return Fn<decltype(&::SimControlByte)>("SimControlByte")(); }
  void ClearStations() const { Fn<decltype(&::SimClearStations)>("SimClearStations")(); }
  void HoldRemoteKey(int32_t way, int32_t code) const {
    Fn<decltype(&::SimHoldRemoteKey)>("SimHoldRemoteKey")(way, code);
  }
  void SetStatusOverride(int32_t status) const {
    Fn<decltype(&::SimSetStatusOverride)>("SimSetStatusOverride")(status);
  }
  void ClearTrace() const { Fn<decltype(&::SimClearTrace)>("SimClearTrace")(); }
  // 0 removes the RDS chip.
  void SetRdsAddress(uint32_t address) const { Fn<decltype(&::SimSetRdsAddress)>("SimSetRdsAddress")(address); }
  std::vector<SimTraceEntry> Trace() const {
    std::vector<SimTraceEntry> out;
    uint32_t n = Fn<decltype(&::SimTraceCount)>("SimTraceCount")();
    for (uint32_t i = 0; i < n; ++i) {
      SimTraceEntry e{};
      Fn<decltype(&::SimTraceAt)>("SimTraceAt")(i, &e);
      out.push_back(e);
    }
    return out;
  }
  // Whether the trace holds a write of GPIO_OUT_EN with bit 12 cleared: the
  // plug-in's own step of the tuner set-up.
  bool TraceClearedOutEnBit12() const {
    for (const auto& e : Trace())
      if (e.offset == kGpioOutEn && !(e.value & 0x1000)) return true;
    return false;
  }

 private:
  HMODULE module_;
};
