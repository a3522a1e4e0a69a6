#pragma once
// The front panel's own behaviour without its window: its start, the
// commands that act on the panel and its channel list (digits that press a
// preset, arrows that walk the open list, Escape's order, the skin change,
// the panel's end) and the status timer's displays. The radio's commands go
// to the session, which decides them; the window binds its controls,
// forwards its messages here and implements PanelView.

#include "radio/CommandIds.h"
#include "radio/PanelInterfaces.h"
#include "session/RadioSession.h"

// The panel's window as its core sees it.
class PanelView {
 public:
  virtual ~PanelView() = default;
  virtual bool ChannelListOpen() const = 0;
  // Opens the channel list when it is closed.
  virtual void ShowChannelList() = 0;
  virtual void SendToChannelList(int command) = 0;

  // A child window with the id, and whether its window rectangle has width.
  virtual bool HasControl(int id) const = 0;
  virtual bool ControlVisible(int id) const = 0;
  // Button down at the control's (0, 0), 150 ms, button up, focus back.
  virtual void PressControl(int id) = 0;
  virtual void PostCommand(int id) = 0;
  virtual void FocusPanel() = 0;
  virtual bool StereoButtonLit() const = 0;
  virtual void SetStereoButtonLit(bool lit) = 0;
  // The program's message box, with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
  // Starts the status timer unless it runs, and runs it once at once.
  virtual void StartStatusTimer() = 0;
  // Ends the modal panel with the code (1 OK, 2 cancel, 4 next skin).
  virtual void EndPanel(int code) = 0;

  virtual ClockTime LocalTime() const = 0;
  virtual void ShowClock(int value) = 0;
  virtual char ClockSeparator() const = 0;
  virtual void SetClockSeparator(char separator) = 0;
  // Replaces the status display's text with the one glyph and repaints it.
  virtual void ShowStatusGlyph(char glyph) = 0;
};

class FrontPanelCore : private RadioEvents {
 public:
  // reopenList: the channel list was open when the panel before this one
  // changed skin, so this one opens it again whatever its skin remembers.
  FrontPanelCore(RadioSession& session, PanelView& view, bool reopenList = false);
  ~FrontPanelCore();
  FrontPanelCore(const FrontPanelCore&) = delete;
  FrontPanelCore& operator=(const FrontPanelCore&) = delete;

  // The panel's start, once its window stands: opens the card; a card that
  // did not open is said in a box, and only the status timer starts (the
  // clock radio's tick; the card's reading stays off). Else it shows
  // the card's channel, lights the stereo button after the card's choice,
  // asks for the channel list when the skin's file keeps it open ("Hide"
  // is 0) or it was open across the skin change, and starts the status
  // timer.
  void Start();
  // What the display shows before Start: the card's frequency where an
  // earlier panel's start tuned it (a skin change), else the stored
  // channel's, which Start tunes; so the panel can show before the card's
  // set-up.
  Frequency StartFrequency();
  // After the card was opened again with a changed profile (the sheet's
  // apply): the displays show what the card holds now, and the status timer
  // runs; a card that did not open is said as at the start, unless
  // sayMissing is false (its driver has said why already).
  void ShowCardState(bool sayMissing = true);

  // A click (notification code 0) of a command: the session's first, then
  // the panel's own; false when it is neither (the window's own commands).
  bool OnCommand(int id);
  // The frequency slider moved to a position.
  void OnFrequencySlider(int position) { session_.Tune(position); }
  // The dialog's cancel (command 2, Alt+F4, the system menu): closes the
  // list, mutes and ends the panel with 2, also when the card is missing.
  void OnPanelCancel();
  // The system ends the user's session (a log-off, a shutdown): the
  // program's last chance, as by the panel's cancel.
  void OnEndSession();
  // "nextSkin" of the skin file: stores it and the panel's point as the
  // settings' "Skin" and "xy" and ends the panel with 4. Nothing without one.
  void NextSkin();
  // The status timer's run; ShowStatus is its first run, at its start (the
  // clock and the card's reading, not yet the timers and the clock radio).
  void OnTimer();
  void OnRdsTimer() { session_.PollRds(); }
  void ShowStatus();
  // The list was open as this panel changed skin.
  bool ListAcrossSkins() const { return listAcrossSkins_; }

 private:
  // What the session tells the panel's own parts: the status glyph, the
  // remote's command (a visible press of its control, else posted), the
  // survey's list, the sleep timer's end (as by Escape) and the boxes.
  void StatusRead(int status) override;
  void RemoteCommand(int command) override;
  void ChannelListWanted() override { view_.ShowChannelList(); }
  void CloseWanted() override { view_.PostCommand(kCmdEscape); }
  void MessageDue(const std::string& text) override { view_.ShowMessage(text); }
  // The "no card" decision: true, after saying so, when the card is not open.
  bool ReportMissingCard();
  // Every tenth run, the first among them.
  void ShowClock();
  void Digit(int digit);
  void Escape();
  // Every way out of the program (Escape, Exit, OK, the end of the user's
  // session): the session's shutdown while the panel's sound is there.
  void Leave();

  RadioSession& session_;
  PanelView& view_;
  bool reopenList_;
  bool listAcrossSkins_ = false;
};
