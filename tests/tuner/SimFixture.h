#pragma once
// Drives the tuner core against the simulated card through the real driver
// binding: natively the native library through dlopen, under Wine
// hwiodrv.dll through LoadLibrary. Each fixture gets a card of its own, a
// fresh settings file, and records what the host was asked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "common/Host.h"
#include "sim/SimControl.h"
#include "tuner/DriverLoader.h"

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style;
};

class RecordingHost : public Host {
 public:
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    boxes.push_back({text, caption, style});
    return kBoxAnswerOk;
  }
  void Beep(unsigned frequencyHz, unsigned durationMs) override {
    beeps.emplace_back(frequencyHz, durationMs);
  }
  void Pause(unsigned milliseconds) override {
    pauses.push_back(milliseconds);
    now += int64_t{milliseconds} * 1000;
    if (moved) moved(now);
  }
  // A clock of its own that moves only when waited on: a wait records how
  // long it had to wait and jumps to its deadline.
  int64_t NowMicroseconds() override { return now; }
  void WaitUntil(int64_t deadline) override {
    if (deadline <= now) return;
    waits.push_back(deadline - now);
    now = deadline;
    if (moved) moved(now);
  }

  std::vector<ShownBox> boxes;
  std::vector<std::pair<unsigned, unsigned>> beeps;
  std::vector<unsigned> pauses;
  std::vector<int64_t> waits;  // microseconds
  int64_t now = 1000000;
  // Told each time the clock moves (the simulated RDS chip can follow it).
  std::function<void(int64_t now)> moved;
};

// The platform's loader with the bare driver name mapped to the simulated
// card, and hooks to fail the load, hide or replace an export, and count.
class TestLoader : public DriverLoader {
 public:
  void* Load(const std::string& name) override;
  void* Symbol(void* module, const char* name) override;
  void Release(void* module) override;

  bool failLoad = false;
  std::set<std::string> hidden;
  std::map<std::string, void*> replaced;
  int loads = 0;
  int releases = 0;
};

// The simulated card's control interface, bound from the library.
class SimDriver {
 public:
  SimDriver();
  ~SimDriver();
  SimDriver(const SimDriver&) = delete;
  SimDriver& operator=(const SimDriver&) = delete;

  void* Symbol(const char* name) const;
  template <typename Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

  std::vector<SimTraceEntry> Trace() const;
  std::vector<SimTraceEntry> Writes(uint32_t offset) const;
  // The values written to the I2C register, in order.
  std::vector<uint32_t> I2CValues() const;
  SimBusTiming BusTiming() const;

 private:
  void* module_ = nullptr;
};

#define SIM(driver, name) ((driver).Get<decltype(&::name)>(#name))

class SimCardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string IniText() const { return dir.Exists("Etheron.ini") ? dir.Read("Etheron.ini") : std::string(); }

  TempDir dir;
  RecordingHost host;
  TestLoader loader;
  SimDriver* sim = nullptr;

 private:
  Host* previousHost_ = nullptr;
};
