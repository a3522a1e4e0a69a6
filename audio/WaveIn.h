#pragma once
// The wave-in calls the capture makes, shaped like winmm's waveIn* family so
// that the Windows adapter is one line per call and a test fake can deliver
// blocks on a thread of its own, as the device does.

#include <cstddef>
#include <cstdint>

// The platform's 32-byte wave buffer header, field for field (on 32-bit
// Windows the adapter hands it to winmm as it is).
struct WaveBlockHeader {
  char* data;
  uint32_t bufferLength;
  uint32_t bytesRecorded;
  uintptr_t user;
  uint32_t flags;
  uint32_t loops;
  WaveBlockHeader* next;
  uintptr_t reserved;
};

struct PcmFormat {
  uint16_t formatTag;  // 1 = PCM
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};

// Notification codes, with winmm's values.
constexpr unsigned kWaveInOpened = 0x3BE;  // WIM_OPEN
constexpr unsigned kWaveInClosed = 0x3BF;  // WIM_CLOSE
constexpr unsigned kWaveInData = 0x3C0;    // WIM_DATA

using WaveInHandle = void*;
// Called on the device's notification thread; param1 carries the header of
// a filled buffer.
using WaveInCallback = void (*)(WaveInHandle device, unsigned message, void* instance, uintptr_t param1,
                                uintptr_t param2);

class WaveInDevice {
 public:
  virtual ~WaveInDevice() = default;
  // The system's default recording device (the wave mapper).
  virtual bool Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback callback,
                    void* instance) = 0;
  virtual bool Prepare(WaveInHandle device, WaveBlockHeader* header) = 0;
  virtual bool Unprepare(WaveInHandle device, WaveBlockHeader* header) = 0;
  virtual bool AddBuffer(WaveInHandle device, WaveBlockHeader* header) = 0;
  virtual bool Start(WaveInHandle device) = 0;
  virtual bool Stop(WaveInHandle device) = 0;
  // Returns every queued buffer through the callback before it returns.
  virtual bool Reset(WaveInHandle device) = 0;
  virtual bool Close(WaveInHandle device) = 0;
  // Movable, shareable, locked memory for a buffer; null when none is left.
  virtual void* AllocateBlock(size_t bytes) = 0;
  virtual void FreeBlock(void* block) = 0;
};
