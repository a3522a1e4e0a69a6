#pragma once
// The mixer device through winmm, notifying a window (CALLBACK_WINDOW).

#include "audio/MixerDevice.h"

class WinmmMixer : public MixerDevice {
 public:
  unsigned DeviceCount() override;
  unsigned Open(unsigned device, uintptr_t notifyTarget, MixerHandle& handle) override;
  void Close(MixerHandle handle) override;
  unsigned GetDestinationCount(unsigned device, unsigned& destinations) override;
  unsigned GetDestination(MixerHandle handle, unsigned destination, MixerLineInfo& line) override;
  unsigned GetSource(MixerHandle handle, unsigned destination, unsigned source, MixerLineInfo& line) override;
  unsigned GetControlByType(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                            MixerControlInfo& control) override;
  unsigned GetDetails(MixerHandle handle, uint32_t controlId, unsigned channels, int32_t* values) override;
  unsigned SetDetails(MixerHandle handle, uint32_t controlId, unsigned channels,
                      const int32_t* values) override;
};
