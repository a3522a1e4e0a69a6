#pragma once
// The mixer module: ties the front panel's Volume, Treble, Bass and
// Reverberation sliders to controls of mixer device 0, and the panel's
// handlers for slider moves, volume steps and change notifications.
//
// The rule of the sliders: a slider drives the mixer's own control where
// the mixer has one (an XP-style mixer), else the stream's stage when the
// sound plays through Etheron (ServeByStream), never both; with neither it
// is disabled. The fourth slider is the card's EAX level, else the mixer's
// stereo switch, else the software reverb's level.

#include <array>
#include <cstdint>
#include <string>

#include "audio/MixerDevice.h"
#include "audio/MixerPanel.h"

class Reverb;
class StreamSound;

enum class MixerSetupResult {
  Stopped,    // ran into a line that could not be read, or there is no mixer
  Done,       // ran through
  Abandoned,  // the mixer could not be opened: the box was shown and the quit
              // request posted; the panel must end its initialisation here
};

class Mixer {
 public:
  Mixer(MixerDevice& device, Reverb& reverb) : device_(device), reverb_(reverb) {}
  // The stages that serve the sliders the mixer lacks; nullptr when the
  // sound does not play through Etheron. The attached panel's sliders follow
  // at once: those the mixer has no control for are the stream's, or off.
  void ServeByStream(StreamSound* stream);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Binds the panel's sliders; the panel stays attached until DetachPanel or
  // the next set-up. A set-up again (a new panel) opens the mixer anew.
  MixerSetupResult MixerSetup(MixerPanel& panel);
  void DetachPanel() { panel_ = nullptr; }
  bool BindMixerControl(int sliderId, uint32_t lineId, uint32_t controlType);
  int GetMixerValue(MixerHandle handle, uint32_t controlId);
  void SetMixerValue(MixerHandle handle, uint32_t controlId, int value);

  MixerHandle Handle() const { return handle_; }
  // The control bound to a slider, 0 when none.
  uint32_t ControlOf(int sliderId) const;
  // Whether a slider's moves reach the sound: a control or a stream's stage.
  bool Serves(int sliderId) const;
  // Sets what a slider drives to value (the mixer's control or the stage);
  // false when nothing serves it.
  bool SetSliderValue(int sliderId, int value);

  // Why sliders came up disabled for want of a control (the mixer has no
  // such control, or there is no EAX for the reverb), once per process:
  // the text the first time a set-up disabled any, empty before and after.
  std::string TakeDisabledNotice();

  // The panel's handlers.
  void OnControlChange(MixerHandle handle, uint32_t controlId);
  // false for a slider that is not one of the four audio sliders.
  bool OnSliderMoved(int sliderId);
  void StepVolume(bool up);

 private:
  MixerSlider* Slider(int id) const { return panel_ ? panel_->Slider(id) : nullptr; }
  // false (after the warning box) when the value cannot be read.
  bool ReadMixerValue(MixerHandle handle, uint32_t controlId, int& value);
  void DisableSlider(int id) const;
  // A slider disabled because the mixer has no control for it.
  void Lacks(int id);
  // A slider that drives the stream's stage: its range, its stored position.
  void ServeFromStream(int id);
  bool HasStereoSwitch(uint32_t lineId);
  // The sliders without a control of the mixer's: the stream's, or off.
  void ServeTheLacking();
  void ShowReverbLevel();

  MixerDevice& device_;
  Reverb& reverb_;
  StreamSound* stream_ = nullptr;
  MixerPanel* panel_ = nullptr;
  MixerHandle handle_ = 0;
  std::array<uint32_t, 4> controls_{};
  std::array<bool, 4> lacking_{};
  std::array<bool, 4> streamed_{};
  // The reverb slider has only the stream's software reverb to drive.
  bool softwareReverb_ = false;
  // A control that carries the disabled flag: said by its own warning box.
  std::array<bool, 4> flagged_{};
  std::string notice_;
  bool noticeTaken_ = false;
};

// The hint line's words for sliders off for want of a control: those the
// mixer does not offer, and the reverb without EAX; empty when none.
std::string DisabledSlidersNotice(bool volume, bool treble, bool bass, bool reverb);

// Formats into at most 1000 characters and shows the application's warning box.
void MixerWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// true when result is 0; otherwise the stop box "Error %i in %s Line: #%d",
// and false: the caller abandons what it was doing.
bool MixerCheck(unsigned result, const char* sourcePath, int line);

// Upper case by the rules of code page 1251 (Latin and Cyrillic letters).
std::string UpperCase1251(const std::string& text);
