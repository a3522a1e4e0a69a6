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
  void Pause(unsigned milliseconds) override { PlatformSleepMilliseconds(milliseconds); }
};
}  // namespace

// Never destroyed: the program's card still waits for its bus while static
// objects go away at exit.
Host& DefaultHost() {
  static ConsoleHost* host = new ConsoleHost;
  return *host;
}

int64_t PlatformNowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void PlatformSleepMilliseconds(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PlatformSleepMicroseconds(int64_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// The program's folders are Windows'; natively only tests ask, through
// hosts of their own.
std::string PlatformUserFolder(UserFolder) {
  return {};
}

// A pause instruction, not a yield: a yield on a busy machine can give the
// processor away for a whole time slice, past the deadline.
void PlatformSpinPause() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_ia32_pause();
#endif
}
