#pragma once
// Hamlib's rigctld network protocol, the part a broadcast FM receiver can
// answer: one request a line, its answer in the plain form or, after a '+'
// (or ';', '|', ','), in the extended response form with that separator.
// Portable: read on the server's thread, answered on the interface thread.

#include <string>
#include <vector>

#include "radio/Frequency.h"

// Hamlib's error codes, as "RPRT n" carries them.
constexpr int kRigOk = 0;
constexpr int kRigInvalid = -1;      // RIG_EINVAL: a bad or out-of-range value
constexpr int kRigTimeout = -5;      // RIG_ETIMEOUT: the radio did not answer in time
constexpr int kRigRejected = -9;     // RIG_ERJCTED: the radio refused (a recording that cannot start)
constexpr int kRigNotAvailable = -11;  // RIG_ENAVAIL: a command or a name Etheron has not

enum class RigCommand {
  None,  // an empty line: no answer
  Unknown,
  SetFreq, GetFreq, SetMode, GetMode, GetLevel, SetFunc, GetFunc, SetVfo, GetVfo, GetSplitVfo,
  CheckVfo, DumpState, PowerStatus, Info, Quit
};

struct RigRequest {
  RigCommand command = RigCommand::None;
  bool extended = false;
  char separator = '\n';          // between the extended form's lines
  std::vector<std::string> args;  // as sent
  bool argsOk = true;             // as many as the command takes
};

RigRequest ReadRigLine(const std::string& line);

// Whether the answer needs the radio (the interface thread); the others are
// answered where the line was read.
bool TouchesRadio(const RigRequest& request);

// What the protocol reads and changes, over the radio session.
class RigRadio {
 public:
  virtual Frequency CurrentFrequency() = 0;
  virtual std::vector<FrequencyRange> FmRanges() = 0;
  virtual void Tune(Frequency f) = 0;
  virtual bool Stereo() = 0;
  virtual void SetStereo(bool stereo) = 0;
  virtual bool Muted() = 0;
  virtual void SetMute(bool on) = 0;
  virtual bool Recording() = 0;
  // "" when it records, else why not.
  virtual std::string StartRecording() = 0;
  virtual void StopRecording() = 0;
  // The last status byte the card gave (TunerCard::ReadStatus); -1 for none.
  virtual int LastStatus() = 0;

 protected:
  ~RigRadio() = default;
};

// The whole answer with its line ends. radio may be null for a request
// that does not touch it.
std::string AnswerRig(const RigRequest& request, RigRadio* radio);
// The answer of a request the radio could not take in time.
std::string RigFailure(const RigRequest& request, int code);

// The STRENGTH level in dB over S9 from the tuner's tuning indicator (no
// RSSI: the tuner has none): -54 (S0) without the lock bit, else 0 at the
// centre of a station and 12 dB less for each step of the offset reading.
int RigStrength(int status);
