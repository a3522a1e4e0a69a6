#pragma once
// A window that must be seen now (the alarm) is restored and asks for the
// foreground. Windows gives the foreground only to the program the user is
// working in (the foreground lock); refused, the window flashes its taskbar
// button until the user turns to it. The sound never waits for either.

class ForwardWindow {
 public:
  virtual ~ForwardWindow() = default;
  virtual void Restore() = 0;
  // True when the window is now in front.
  virtual bool TakeForeground() = 0;
  virtual void FlashUntilActive() = 0;
};

void ComeForward(ForwardWindow& window);
