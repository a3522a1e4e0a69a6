#pragma once
// The output that stands for the card's audio cable. On the Wine bench the
// line is a sink of its own ("EtheronNull"), whose monitor is the default
// recording device, and the default playback device is the speakers: what
// plays the card into the line names that sink. Elsewhere (a real PC with
// a cable looped back) the line is the default output.

#include <windows.h>
#include <mmsystem.h>

#include <cstring>

inline UINT BenchLineDevice() {
  UINT n = waveOutGetNumDevs();
  for (UINT i = 0; i < n; ++i) {
    WAVEOUTCAPSA caps = {};
    if (waveOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, "EtheronNull") == 0)
      return i;
  }
  return WAVE_MAPPER;
}
