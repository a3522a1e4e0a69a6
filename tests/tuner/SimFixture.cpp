#include "SimFixture.h"

#include <atomic>
#include <string>

#include "common/Settings.h"
#include "tuner/TunerCard.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string SimPath(const std::string& name) {
#ifdef _WIN32
  return name;  // found beside the test through the system's search
#else
  return name == kDriverLibrary ? std::string(ETHERON_SIM_LIBRARY) : name;
#endif
}

// Parallel tests must not share one card.
void UseOwnCard() {
#ifdef _WIN32
  static std::atomic<int> counter{0};
  std::string name = "etheron-sim-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
  SetEnvironmentVariableA("ETHERON_SIM_CARD", name.c_str());
#endif
}

}  // namespace

void* TestLoader::Load(const std::string& name) {
  if (failLoad) return nullptr;
  void* module = SystemDriverLoader().Load(SimPath(name));
  if (module) ++loads;
  return module;
}

void* TestLoader::Symbol(void* module, const char* name) {
  if (hidden.count(name)) return nullptr;
  auto it = replaced.find(name);
  if (it != replaced.end()) return it->second;
  return SystemDriverLoader().Symbol(module, name);
}

void TestLoader::Release(void* module) {
  ++releases;
  SystemDriverLoader().Release(module);
}

SimDriver::SimDriver() {
  UseOwnCard();
  module_ = SystemDriverLoader().Load(SimPath(kDriverLibrary));
  if (!module_) throw std::runtime_error("the simulated card cannot be loaded");
  SIM(*this, SimReset)();
}

SimDriver::~SimDriver() {
  SystemDriverLoader().Release(module_);
}

void* SimDriver::Symbol(const char* name) const {
  void* symbol = SystemDriverLoader().Symbol(module_, name);
  if (!symbol) throw std::runtime_error(std::string("the simulated card lacks ") + name);
  return symbol;
}

std::vector<SimTraceEntry> SimDriver::Trace() const {
  std::vector<SimTraceEntry> trace(SIM(*this, SimTraceCount)());
  for (uint32_t i = 0; i < trace.size(); ++i) SIM(*this, SimTraceAt)(i, &trace[i]);
  return trace;
}

std::vector<SimTraceEntry> SimDriver::Writes(uint32_t offset) const {
  std::vector<SimTraceEntry> writes;
  for (const SimTraceEntry& e : Trace()) {
    if (e.offset == offset) writes.push_back(e);
  }
  return writes;
}

std::vector<uint32_t> SimDriver::I2CValues() const {
  std::vector<uint32_t> values;
  for (const SimTraceEntry& e : Writes(0x110)) values.push_back(e.value);
  return values;
}

SimBusTiming SimDriver::BusTiming() const {
  SimBusTiming timing{};
  SIM(*this, SimGetBusTiming)(&timing);
  return timing;
}

void SimCardTest::SetUp() {
  SettingsFile().SetPath(dir.File("Etheron.ini"));
  previousHost_ = SetHost(&host);
  SetDriverLoader(&loader);
  sim = new SimDriver;
}

void SimCardTest::TearDown() {
  delete sim;
  SetDriverLoader(nullptr);
  SetHost(previousHost_);
  SettingsFile().SetPath({});
}
