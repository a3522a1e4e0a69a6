#pragma once
// The protocol's radio over the radio session: what a network client asks
// is done as the user's command (docs/ARCHITECTURE.md, "Who may tune,
// record and mute"), and the strength comes from the status timer's last
// reading, so that a request costs the bus nothing.

#include <functional>

#include "remote/RigProtocol.h"
#include "session/RadioSession.h"

class SessionRig : public RigRadio, public RadioEvents {
 public:
  // pressStereo presses the panel's stereo button, so that its light and
  // the card agree; where it changes nothing (no panel, a skin without the
  // button) the session switches the card itself.
  SessionRig(RadioSession& session, std::function<void()> pressStereo);
  ~SessionRig();

  Frequency CurrentFrequency() override { return session_.Radio().CurrentFrequency(); }
  std::vector<FrequencyRange> FmRanges() override { return session_.Radio().FmRanges(); }
  void Tune(Frequency f) override { session_.Tune(f); }
  bool Stereo() override { return session_.Radio().Stereo() != 0; }
  void SetStereo(bool stereo) override;
  bool Muted() override { return session_.Radio().Muted(); }
  void SetMute(bool on) override { session_.SetMute(on); }
  bool Recording() override { return session_.Recording(); }
  std::string StartRecording() override { return session_.StartRecording(); }
  void StopRecording() override { session_.StopRecording(); }
  int LastStatus() override { return session_.Radio().Ready() ? status_ : -1; }

 private:
  void StatusRead(int status) override { status_ = status; }

  RadioSession& session_;
  std::function<void()> pressStereo_;
  int status_ = -1;
};
