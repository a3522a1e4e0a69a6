#pragma once
// What the plug-in calls of the player: its output module, visualisation and
// DSP entries. The Windows shell forwards these to the player's records;
// tests record them.

#include <cstddef>

class PlayerEntries {
 public:
  virtual ~PlayerEntries() = default;

  // Output module.
  virtual int OutputOpen(int sampleRate, int channels, int bitsPerSample, int bufferLenMs,
                         int prebufferMs) = 0;
  virtual void OutputClose() = 0;
  virtual int OutputWrite(char* data, int length) = 0;
  // The bytes Write may be given now.
  virtual int OutputCanWrite() = 0;
  // Drops what the output holds; its times start again at ms.
  virtual void OutputFlush(int ms) = 0;
  virtual int OutputPause(int pause) = 0;
  virtual void OutputSetVolume(int volume) = 0;
  virtual void OutputSetPan(int pan) = 0;
  virtual int OutputGetOutputTime() = 0;
  virtual int OutputGetWrittenTime() = 0;

  // Visualisation, DSP and stream information.
  virtual void SetInfo(int bitrate, int sampleRateKHz, int channels, int synched) = 0;
  virtual void SAVSAInit(int maxLatencyMs, int sampleRate) = 0;
  virtual void SAVSADeInit() = 0;
  virtual void VSASetInfo(int sampleRate, int channels) = 0;
  virtual void SAAddPCMData(void* pcm, int channels, int bitsPerSample, int timestampMs) = 0;
  virtual void VSAAddPCMData(void* pcm, int channels, int bitsPerSample, int timestampMs) = 0;
  // Works in the buffer itself; returns the frames it now holds.
  virtual int DspDoSamples(short* samples, int frames, int bitsPerSample, int channels, int sampleRate) = 0;
};

// The largest block the output module takes in one Write.
constexpr int kMaxOutputWrite = 8192;
// The player's title buffer, terminator included.
constexpr size_t kTitleBufferSize = 2048;
// What a stream without an end reports as its length.
constexpr int kStreamLengthMs = -1000;
