// The remote control's lines: any bytes a network client sends, cut into
// lines under the client's limits and answered over a radio that holds
// what it was told. Every answer ends its line, and the radio is only ever
// tuned inside its FM ranges.
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "remote/RigConnection.h"
#include "remote/RigProtocol.h"

namespace {

class Radio : public RigRadio {
 public:
  Frequency CurrentFrequency() override { return frequency; }
  std::vector<FrequencyRange> FmRanges() override { return {{6500, 7400}, {8750, 10800}}; }
  void Tune(Frequency f) override {
    FUZZ_CHECK((f >= 6500 && f <= 7400) || (f >= 8750 && f <= 10800));
    frequency = f;
  }
  bool Stereo() override { return stereo; }
  void SetStereo(bool on) override { stereo = on; }
  bool Muted() override { return muted; }
  void SetMute(bool on) override { muted = on; }
  bool Recording() override { return recording; }
  std::string StartRecording() override {
    recording = !recording;  // refused every other time
    return recording ? "" : "refused";
  }
  void StopRecording() override { recording = false; }
  int LastStatus() override { return status; }

  Frequency frequency = 10290;
  bool stereo = true, muted = false, recording = false;
  int status = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Radio radio;
  radio.status = data[0];
  RigConnection connection(0);
  std::vector<std::string> lines =
      connection.Feed(reinterpret_cast<const char*>(data) + 1, size - 1, static_cast<uint32_t>(size));
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.size() <= kMaxRigLine && line.find('\n') == std::string::npos);
    RigRequest request = ReadRigLine(line);
    std::string answer = AnswerRig(request, TouchesRadio(request) ? &radio : nullptr);
    FUZZ_CHECK(answer.empty() == (request.command == RigCommand::None));
    FUZZ_CHECK(answer.empty() || answer.back() == '\n');
  }
  return 0;
}
