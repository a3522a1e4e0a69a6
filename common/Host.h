#pragma once
// What the core asks of the platform it runs on: message boxes, the system
// beep and pauses. The Windows shell installs the real one; tests install a
// recorder, so that a test sees a warning box or a pause without waiting.

#include <cstdint>
#include <functional>
#include <string>

// Message box styles, with the values of the Windows MB_ flags.
constexpr unsigned kBoxOk = 0x0;
constexpr unsigned kBoxIconStop = 0x10;
constexpr unsigned kBoxIconWarning = 0x30;
constexpr unsigned kBoxIconInformation = 0x40;
constexpr unsigned kBoxSystemModal = 0x1000;
constexpr int kBoxAnswerOk = 1;

// The user's own folders, which the system places (and may move or omit).
enum class UserFolder { Music, Documents };

class Host {
 public:
  virtual ~Host() = default;
  // Shows a message box, owned by the calling thread's window when it has
  // one; returns the button pressed.
  virtual int ShowMessage(const std::string& text, const std::string& caption, unsigned style) = 0;
  virtual void Beep(unsigned frequencyHz, unsigned durationMs) = 0;
  virtual void Pause(unsigned milliseconds) = 0;
  // Runs work on a thread that nobody waits for; false when no thread could
  // be started (work is then dropped). On Windows the thread keeps the module
  // holding its code loaded until it ends, so that a plug-in unloaded while
  // the thread still shows a box is never returned into.
  virtual bool RunDetached(std::function<void()> work);
  // A monotonic clock in microseconds and a wait until a moment on it; the
  // I2C bus keeps its pauses as deadlines on this clock. By default the
  // platform's high-resolution clock, and a wait that ends at the deadline
  // (WaitUntilDeadline below); a test host may keep a clock of its own.
  virtual int64_t NowMicroseconds();
  virtual void WaitUntil(int64_t deadlineMicroseconds);
  // The folder's path in the program's UTF-8; empty where the system has
  // none or it does not exist. By default PlatformUserFolder.
  virtual std::string UserFolderPath(UserFolder which);
  // A path read from the settings file (whose text is ANSI) in the
  // program's UTF-8; natively unchanged.
  virtual std::string PathFromSettingsText(const std::string& text);
};

std::string PlatformUserFolder(UserFolder which);

// The platform's clocks: a high-resolution monotonic counter, a sleep (as
// fine as the platform's own: under Wine to tens of microseconds, on
// Windows to its timer tick) and a short pause of a busy wait.
int64_t PlatformNowMicroseconds();
void PlatformSleepMilliseconds(unsigned milliseconds);
void PlatformSleepMicroseconds(int64_t microseconds);
void PlatformSpinPause();

// Where the sleep hands over to watching the counter: at first 200 us before
// the deadline, then following the sleep's own lateness (twice the latest
// seen, shrinking slowly), within 50 to 200 us. The busy finish never
// exceeds the bound: where the sleep overshoots by more (Windows' timer
// tick), the wait ends late rather than spinning through milliseconds.
constexpr int64_t kFirstSleepMarginMicroseconds = 200;
constexpr int64_t kMinSleepMarginMicroseconds = 50;
constexpr int64_t kMaxSleepMarginMicroseconds = 200;

struct WaitClock {
  int64_t (*now)();
  void (*sleepUs)(int64_t);
  void (*spin)();
};

// Sleeps until `margin` before the deadline, then finishes on the counter,
// so that the wait never ends early and carries no overshoot the margin can
// catch; learns the margin for the next wait. Returns at once for a deadline
// already passed.
void WaitUntilDeadline(int64_t deadlineMicroseconds, const WaitClock& clock, int64_t& margin);

// Which sleep the platform's wait takes. The system's delay is as fine as
// timeBeginPeriod made it, except where Windows 11 ignores that for the
// process of a minimised or hidden window and stretches it to the 15.6 ms
// tick; there a high-resolution waitable timer (Windows 10 1803 and later)
// keeps time, but where the delay is fine (a shown window, Wine) the timer
// comes back later than the delay. So the delay serves until one comes back
// a tick late; then the timer, and after kTimerWaits of its waits the delay
// is tried again (the window may be shown by then).
class SleepChoice {
 public:
  static constexpr int64_t kTickLateMicroseconds = 1000;
  static constexpr int kTimerWaits = 256;
  bool UseTimer() const { return timerWaitsLeft_ > 0; }
  // After each sleep: whether the timer took it, and how late it ended.
  void Observed(bool timer, int64_t lateMicroseconds);

 private:
  int timerWaitsLeft_ = 0;
};

// The host in use. Until SetHost is called: on Windows the real one; in the
// native build one that writes boxes to stderr and really pauses.
Host& CurrentHost();
// Installs a host (nullptr restores the default); returns the previous one.
Host* SetHost(Host* host);
