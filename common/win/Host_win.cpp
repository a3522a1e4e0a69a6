#include <windows.h>

#include "common/Host.h"

namespace {
class WindowsHost : public Host {
 public:
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
  }
  void Beep(unsigned frequencyHz, unsigned durationMs) override { ::Beep(frequencyHz, durationMs); }
  void Pause(unsigned milliseconds) override { Sleep(milliseconds); }
};
}  // namespace

Host& DefaultHost() {
  static WindowsHost host;
  return host;
}
