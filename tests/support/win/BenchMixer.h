#pragma once
// Mixer 0 of the Wine bench seen through a handle of the test's own: the
// first source of its speakers destination ("Master Volume" on the bench's
// PulseAudio) and that source's volume control. Wine numbers mixer handles
// by device, so another process's handle on mixer 0 has the same value.
#include <windows.h>
#include <mmsystem.h>

#include <string>

struct BenchMixer {
  BenchMixer() {
    if (mixerOpen(&handle, 0, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) return;
    MIXERLINEA line = {sizeof line};
    if (mixerGetLineInfoA(Object(), &line, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) return;
    sourceName = line.szName;
    sourceType = line.dwComponentType;
    MIXERCONTROLA control = {sizeof control};
    MIXERLINECONTROLSA request = {sizeof request};
    request.dwLineID = line.dwLineID;
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    request.cControls = 1;
    request.cbmxctrl = sizeof control;
    request.pamxctrl = &control;
    if (mixerGetLineControlsA(Object(), &request, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
      return;
    volumeId = control.dwControlID;
    volumeMax = control.Bounds.lMaximum;
  }
  ~BenchMixer() {
    if (handle) mixerClose(handle);
  }
  BenchMixer(const BenchMixer&) = delete;
  BenchMixer& operator=(const BenchMixer&) = delete;

  HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(handle); }
  // The control's first channel; 0 when it cannot be read.
  DWORD Value(DWORD id) const {
    DWORD value = 0;
    MIXERCONTROLDETAILS details = {sizeof details, id, 1, {0}, sizeof value, &value};
    mixerGetControlDetailsA(Object(), &details, MIXER_GETCONTROLDETAILSF_VALUE);
    return value;
  }

  HMIXER handle = nullptr;
  std::string sourceName;
  DWORD sourceType = 0;
  DWORD volumeId = 0;  // 0: none found
  LONG volumeMax = 0;
};
