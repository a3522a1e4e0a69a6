#include <chrono>
#include <cstdio>
#include <thread>

#include "common/Host.h"

namespace {
class ConsoleHost : public Host {
 public:
  int ShowMessage(const std::string& text, const std::string& caption, unsigned) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};
}  // namespace

Host& DefaultHost() {
  static ConsoleHost host;
  return host;
}
