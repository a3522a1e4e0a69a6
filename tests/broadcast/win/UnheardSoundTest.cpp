// The bench's speakers carry only what the tests holding the sound bench
// play: any radio a test starts plays the line, which carries the station of
// whichever test is on the air, and a test recording the speakers would hear
// it in its silences. This test holds no sound lock, so what it plays to the
// default device must arrive in the sink no test records.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DeviceRecording.h"

namespace {

// Far from every programme's tones, the time signal's and their overtones.
constexpr double kToneHz = 7350;
constexpr double kAmplitude = 0.25;

// A tone on the default playback device, looped until the test ends.
class ToneOut {
 public:
  ToneOut() : pcm_(2 * kFramesPerSecond) {
    for (size_t i = 0; i < kFramesPerSecond; ++i) {
      double v = kAmplitude * std::sin(2 * 3.14159265358979323846 * kToneHz * i / kFramesPerSecond);
      pcm_[2 * i] = pcm_[2 * i + 1] = static_cast<int16_t>(v * 32767);
    }
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    if (waveOutOpen(&out_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
      out_ = nullptr;
      return;
    }
    header_.lpData = reinterpret_cast<char*>(pcm_.data());
    header_.dwBufferLength = static_cast<DWORD>(pcm_.size() * sizeof(int16_t));
    header_.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header_.dwLoops = 1000;
    waveOutPrepareHeader(out_, &header_, sizeof header_);
    playing_ = waveOutWrite(out_, &header_, sizeof header_) == MMSYSERR_NOERROR;
  }
  ~ToneOut() {
    if (!out_) return;
    waveOutReset(out_);
    waveOutUnprepareHeader(out_, &header_, sizeof header_);
    waveOutClose(out_);
  }
  bool Playing() const { return playing_; }

 private:
  std::vector<int16_t> pcm_;
  HWAVEOUT out_ = nullptr;
  WAVEHDR header_ = {};
  bool playing_ = false;
};

TEST(UnheardSound, ATestWithoutTheSoundBenchPlaysWhereNoTestRecords) {
  DeviceRecording speakers("Monitor of EtheronSpeakers"), unheard("Monitor of EtheronUnheard");
  ASSERT_TRUE(speakers.Start());
  ASSERT_TRUE(unheard.Start());
  ToneOut tone;
  ASSERT_TRUE(tone.Playing());
  double aside = 0;
  ASSERT_TRUE(WaitFor([&] {
    aside = sound::TonePower(unheard.Listen(300).left, kToneHz);
    return aside > kAmplitude * kAmplitude / 8;
  })) << "the tone's power where no test records: " << aside;
  // Heard aside, so playing now: on the speakers at least 20 dB below.
  double heard = sound::TonePower(speakers.Listen(500).left, kToneHz);
  EXPECT_LT(heard, aside / 100) << "on the speakers: " << heard;
}

}  // namespace
