#pragma once
// A host that records the tones asked of it (frequency, duration) instead
// of sounding them, and answers boxes with OK, while it exists.
#include <string>
#include <utility>
#include <vector>

#include "common/Host.h"

class ToneRecorder : public Host {
 public:
  ToneRecorder() : previous_(SetHost(this)) {}
  ~ToneRecorder() override { SetHost(previous_); }
  int ShowMessage(const std::string&, const std::string&, unsigned) override { return kBoxAnswerOk; }
  void Beep(unsigned frequencyHz, unsigned durationMs) override {
    tones.emplace_back(frequencyHz, durationMs);
  }
  void Pause(unsigned) override {}
  std::vector<std::pair<unsigned, unsigned>> tones;

 private:
  Host* previous_;
};
