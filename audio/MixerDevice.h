#pragma once
// The part of the Windows multimedia mixer that the mixer module uses, shaped
// like the winmm calls (mixerGetNumDevs, mixerOpen, mixerGetDevCaps,
// mixerGetLineInfo, mixerGetLineControls, mixerGetControlDetails,
// mixerSetControlDetails). Every call answers with an MMRESULT, 0 for success.
// winmm implements it on Windows (audio/win/WinmmMixer), fakes in the tests.

#include <cstdint>
#include <string>

using MixerHandle = uintptr_t;  // 0: no mixer open

constexpr uint32_t kLineSpeakers = 0x4;  // MIXERLINE_COMPONENTTYPE_DST_SPEAKERS
constexpr uint32_t kLineLineIn = 0x1002;
constexpr uint32_t kLineCompactDisc = 0x1005;
constexpr uint32_t kLineWaveOut = 0x1008;
constexpr uint32_t kLineMicrophone = 0x1003;

constexpr uint32_t kControlVolume = 0x50030001;
constexpr uint32_t kControlBass = 0x50030002;
constexpr uint32_t kControlTreble = 0x50030003;
constexpr uint32_t kControlOnOff = 0x20010001;
constexpr uint32_t kControlMute = 0x20010002;
constexpr uint32_t kControlDisabled = 0x80000000;  // MIXERCONTROL_CONTROLF_DISABLED

// MM_MIXM_CONTROL_CHANGE: first parameter the mixer handle, second the control.
constexpr unsigned kMixerControlChange = 0x3D1;

constexpr unsigned kMixerMaxChannels = 5;  // the values exchanged per control

struct MixerLineInfo {
  uint32_t lineId = 0;
  uint32_t componentType = 0;
  uint32_t connections = 0;
  std::string name;  // the full name, in the system's code page
};

struct MixerControlInfo {
  uint32_t controlId = 0;
  uint32_t controlType = 0;
  uint32_t flags = 0;
  std::string name;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

class MixerDevice {
 public:
  virtual ~MixerDevice() = default;
  virtual unsigned DeviceCount() = 0;
  // notifyTarget: the window that receives kMixerControlChange.
  virtual unsigned Open(unsigned device, uintptr_t notifyTarget, MixerHandle& handle) = 0;
  virtual void Close(MixerHandle handle) = 0;
  virtual unsigned GetDestinationCount(unsigned device, unsigned& destinations) = 0;
  virtual unsigned GetDestination(MixerHandle handle, unsigned destination, MixerLineInfo& line) = 0;
  virtual unsigned GetSource(MixerHandle handle, unsigned destination, unsigned source,
                             MixerLineInfo& line) = 0;
  // The one control of the type on the line.
  virtual unsigned GetControlByType(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                    MixerControlInfo& control) = 0;
  // channels values of 4 bytes each, no multiple items.
  virtual unsigned GetDetails(MixerHandle handle, uint32_t controlId, unsigned channels, int32_t* values) = 0;
  virtual unsigned SetDetails(MixerHandle handle, uint32_t controlId, unsigned channels,
                              const int32_t* values) = 0;
};
