#pragma once
// What the radio session tells the windows that show it: the panel, the
// channel list, the band view, the tray's tip and the screen reader all
// listen here, and none of them is asked to decide anything. Every event
// has an empty default, so a listener takes only what it shows.

#include <string>

#include "radio/PanelInterfaces.h"

class RadioEvents {
 public:
  // Each tune, at the moment its frequency is chosen: inside the pause of
  // the band's transfer, so what is drawn here costs the bus nothing.
  virtual void FrequencyChanged(Frequency f) { (void)f; }
  // What the station's RDS says, in the settings' code page: its name (PS,
  // without the spaces around it) and its RadioText, each empty until
  // decoded; both go empty at a tune, just before FrequencyChanged.
  // onStoredChannel: the frequency belongs to a stored channel, whose name
  // the panel keeps showing.
  virtual void StationNamed(const std::string& name, const std::string& radioText, bool onStoredChannel) {
    (void)name, (void)radioText, (void)onStoredChannel;
  }
  // A stored channel became current (entry as the store has it); syncList
  // asks an open channel list to select its row.
  virtual void ChannelChanged(int n, const ChannelEntry& entry, bool syncList) {
    (void)n, (void)entry, (void)syncList;
  }
  // The hint line's text, kept until the next one.
  virtual void HintChanged(const std::string& text) { (void)text; }
  // A hint that goes after durationMs (a card that stopped answering).
  virtual void ShortHint(const std::string& text, unsigned durationMs) { (void)text, (void)durationMs; }
  virtual void RecordingChanged(bool recording) { (void)recording; }
  // The card went quiet or gave its sound back (a tune unmutes it).
  virtual void MuteChanged(bool muted) { (void)muted; }
  // A survey asks for the channel list, reports how far it got, stored a channel.
  virtual void ChannelListWanted() {}
  virtual void SurveyProgressed(const SurveyProgress& progress) { (void)progress; }
  virtual void ChannelStored(int n) { (void)n; }
  // Channels came in from elsewhere (an import): rows and the band are read again.
  virtual void ChannelsReloaded() {}
  // The status timer's reading of the card, and a remote control's command.
  virtual void StatusRead(int status) { (void)status; }
  virtual void RemoteCommand(int command) { (void)command; }
  // The alarm sounds: the radio comes forward, from the tray or the taskbar.
  virtual void AlarmSounds() {}
  // The sleep timer's end: the program closes as by Escape.
  virtual void CloseWanted() {}
  // A box the user must answer (a failed start of a recording, a timer's news).
  virtual void MessageDue(const std::string& text) { (void)text; }

 protected:
  ~RadioEvents() = default;
};
