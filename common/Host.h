#pragma once
// What the core asks of the platform it runs on: message boxes, the system
// beep and pauses. The Windows shell installs the real one; tests install a
// recorder, so that a test sees a warning box or a pause without waiting.

#include <functional>
#include <string>

// Message box styles, with the values of the Windows MB_ flags.
constexpr unsigned kBoxOk = 0x0;
constexpr unsigned kBoxIconStop = 0x10;
constexpr unsigned kBoxIconWarning = 0x30;
constexpr unsigned kBoxIconInformation = 0x40;
constexpr unsigned kBoxSystemModal = 0x1000;
constexpr int kBoxAnswerOk = 1;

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
};

// The host in use. Until SetHost is called: on Windows the real one; in the
// native build one that writes boxes to stderr and really pauses.
Host& CurrentHost();
// Installs a host (nullptr restores the default); returns the previous one.
Host* SetHost(Host* host);
