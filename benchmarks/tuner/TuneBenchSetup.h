#pragma once
// What both tuner benchmarks share: a card opened on the simulated card with
// a settings file of its own, and a host whose pause is real or nothing.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/Host.h"
#include "common/Settings.h"
#include "tuner/DriverLoader.h"
#include "tuner/TunerCard.h"

class BenchLoader : public DriverLoader {
 public:
  void* Load(const std::string& name) override {
#ifdef ETHERON_SIM_LIBRARY
    return SystemDriverLoader().Load(name == kDriverLibrary ? ETHERON_SIM_LIBRARY : name);
#else
    return SystemDriverLoader().Load(name);
#endif
  }
  void* Symbol(void* module, const char* name) override {
    return SystemDriverLoader().Symbol(module, name);
  }
  void Release(void* module) override {
    SystemDriverLoader().Release(module);
  }
};

// Pauses as the platform does, or not at all to time the work around the
// transfers.
class BenchHost : public Host {
 public:
  explicit BenchHost(bool pause) : pause_(pause) {}
  int ShowMessage(const std::string&, const std::string&, unsigned) override { return kBoxAnswerOk; }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned ms) override {
    if (pause_) real_.Pause(ms);
  }
  void WaitUntil(int64_t deadline) override {
    if (pause_) real_.WaitUntil(deadline);
  }

 private:
  bool pause_;
  Host& real_ = CurrentHost();
};

class BenchCard {
 public:
  explicit BenchCard(bool pause, const CardProfile& c = {}) : host_(pause) {
    // ETHERON_BENCH_FOLDER puts the settings elsewhere, e.g. on a file system
    // in memory to see what the disk's costs in a tune.
    const char* folder = std::getenv("ETHERON_BENCH_FOLDER");
    std::filesystem::path parent =
        folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    dir_ = parent / ("etheron-tune-bench-" + std::to_string(++counter_));
    std::filesystem::create_directories(dir_);
    SettingsFile().SetPath((dir_ / "Etheron.ini").string());
    previousHost_ = SetHost(&host_);
    SetDriverLoader(&loader_);
    TunerProfile t;
    card.Open(&c, &t);
  }
  ~BenchCard() {
    SetDriverLoader(nullptr);
    SetHost(previousHost_);
    SettingsFile().SetPath({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TunerCard card;

 private:
  static inline int counter_ = 0;
  BenchLoader loader_;
  BenchHost host_;
  Host* previousHost_ = nullptr;
  std::filesystem::path dir_;
};
