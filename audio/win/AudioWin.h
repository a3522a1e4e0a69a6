#pragma once
// The program's one mixer and one reverb, and what the front panel window
// calls of them.
//
// The panel: derives its MixerPanel from WindowMixerPanel (sliders and the
// hint line are its own), calls ProgramMixer().MixerSetup(*this) in its
// initialisation and ends the initialisation when the result is
// MixerSetupResult::Abandoned (the quit request is already posted); routes
// kMixerControlChange to HandleMixerChange, WM_HSCROLL of 3001..3004 to
// ProgramMixer().OnSliderMoved, 40011/40012 to ProgramMixer().StepVolume, 1003 to
// ShowReverbMenu(window, MAKELPARAM(150, 0)); calls ProgramMixer().DetachPanel()
// when it is destroyed. The program's static initialisation calls InitReverb().

#include <windows.h>

#include <vector>

#include "audio/Mixer.h"
#include "audio/Reverb.h"
#include "audio/StreamSound.h"

Mixer& ProgramMixer();
// The stages the card's sound passes through when Etheron plays it, in the
// order the playback calls them (audio/StreamSound.h); the panel's sliders,
// the reverb menu and the level meter act on them.
StreamSound& ProgramStreamSound();
std::vector<SoundStage*> ProgramSoundStages();
Reverb& ProgramReverb();

// Sets up the reverb of the default sound device: opens it on a thread of
// its own; the first use of ProgramReverb() waits for it, then reads the
// reverb's settings, resolving the settings path itself (current directory,
// then beside the executable). Without EAX the stream's software reverb
// takes its place.
void InitReverb();
bool ApplyReverb(int level);
bool ReverbAvailable();
void ShowReverbMenu(HWND window, LPARAM point);
// The same with a reverb of the caller's.
void ShowReverbMenu(Reverb& reverb, HWND window, LPARAM point);

// The window half of a panel: notifications by SendMessage, quit by PostQuitMessage.
class WindowMixerPanel : public MixerPanel {
 public:
  explicit WindowMixerPanel(HWND window = nullptr) : window_(window) {}
  void SetWindow(HWND window) { window_ = window; }
  uintptr_t NotifyTarget() override { return reinterpret_cast<uintptr_t>(window_); }
  void SendControlChange(MixerHandle handle, uint32_t controlId) override;
  void PostQuit() override;

 private:
  HWND window_;
};

// The handler of kMixerControlChange; returns 0.
LRESULT HandleMixerChange(WPARAM handle, LPARAM controlId);
