#pragma once
// The capture's wave-in calls on winmm: the wave mapper, a callback function,
// buffers in movable shared global memory.

#include "audio/WaveIn.h"

class WinWaveIn : public WaveInDevice {
 public:
  bool Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback callback, void* instance) override;
  bool Prepare(WaveInHandle device, WaveBlockHeader* header) override;
  bool Unprepare(WaveInHandle device, WaveBlockHeader* header) override;
  bool AddBuffer(WaveInHandle device, WaveBlockHeader* header) override;
  bool Start(WaveInHandle device) override;
  bool Stop(WaveInHandle device) override;
  bool Reset(WaveInHandle device) override;
  bool Close(WaveInHandle device) override;
  void* AllocateBlock(size_t bytes) override;
  void FreeBlock(void* block) override;

  // winmm calls back with __stdcall; the capture's callback is plain.
  WaveInCallback callback = nullptr;
  void* instance = nullptr;
};
