#pragma once
// The front panel's behaviour without its window: the two display
// operations and the commands that act on the card, the channels and the
// panel's own life. The window binds its controls, forwards its messages
// here and implements PanelView; the mixer, reverb, about box, channel list
// and configuration commands stay in the window, which owns those objects.

#include "radio/PanelInterfaces.h"

class FrontPanelCore {
 public:
  FrontPanelCore(PanelRadio& radio, ChannelLookup& channels, PanelView& view, ScanPump& pump,
                 PanelCounters& counters = ProcessPanelCounters())
      : radio_(radio), channels_(channels), view_(view), pump_(pump), counters_(counters) {}
  FrontPanelCore(const FrontPanelCore&) = delete;
  FrontPanelCore& operator=(const FrontPanelCore&) = delete;

  // The panel's start, once its window stands: opens the card; a card that
  // did not open is said in a box and nothing more is done. Else it shows
  // the card's channel, lights the stereo button after the card's choice,
  // asks for the channel list when the skin's file keeps it open ("Hide"
  // is 0) or it was open across the skin change, and starts the status
  // timer.
  void Start();
  // After the card was opened again with a changed profile (the sheet's
  // apply): the displays show what the card holds now, and the status timer
  // runs; a card that did not open is said as at the start, unless
  // sayMissing is false (its driver has said why already).
  void ShowCardState(bool sayMissing = true);

  // Makes stored channel n current and shows it; syncList also selects its
  // row in the open channel list (which calls back here with syncList 0).
  void SelectChannelOnPanel(int n, int syncList);
  // Tunes to f and shows its offset from the current channel's frequency.
  void SetFrequencyOnPanel(Frequency f);
  // Shows the card's channel and the offset of its frequency from the
  // channel's, without tuning (the frequency display follows every tune).
  void ShowTunedState();

  // A click (notification code 0) of a command; false when the command is
  // not one of those handled here.
  bool OnCommand(int id);
  // The frequency slider moved to a position.
  void OnFrequencySlider(int position);
  // The dialog's cancel (command 2, Alt+F4, the system menu): closes the
  // list, mutes and ends the panel with 2, also when the card is missing.
  void OnPanelCancel();
  // "nextSkin" of the skin file: stores it and the panel's point as the
  // settings' "Skin" and "xy" and ends the panel with 4. Nothing without one.
  void NextSkin();
  // The status timer's run.
  void OnTimer();

 private:
  // The "no card" decision: true, after saying so, when the card is not open.
  bool ReportMissingCard();
  void ShowOffsetHint();
  void ChannelStep(bool next);
  void Digit(int digit);
  void Escape();
  void StopAnyScan() { counters_.scanning = 0; }

  PanelRadio& radio_;
  ChannelLookup& channels_;
  PanelView& view_;
  ScanPump& pump_;
  PanelCounters& counters_;
};
