#include "audio/win/WaveIn_win.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstddef>

static_assert(sizeof(WaveBlockHeader) == sizeof(WAVEHDR), "header layout");
static_assert(offsetof(WaveBlockHeader, data) == offsetof(WAVEHDR, lpData), "header layout");
static_assert(offsetof(WaveBlockHeader, bytesRecorded) == offsetof(WAVEHDR, dwBytesRecorded),
              "header layout");
static_assert(offsetof(WaveBlockHeader, flags) == offsetof(WAVEHDR, dwFlags), "header layout");
static_assert(offsetof(WaveBlockHeader, next) == offsetof(WAVEHDR, lpNext), "header layout");
static_assert(kWaveInData == WIM_DATA && kWaveInOpened == WIM_OPEN && kWaveInClosed == WIM_CLOSE, "codes");

namespace {
HWAVEIN Handle(WaveInHandle device) {
  return static_cast<HWAVEIN>(device);
}
WAVEHDR* Header(WaveBlockHeader* header) {
  return reinterpret_cast<WAVEHDR*>(header);
}

void CALLBACK WaveInProc(HWAVEIN device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                         DWORD_PTR param2) {
  auto* self = reinterpret_cast<WinWaveIn*>(instance);
  if (self && self->callback) self->callback(device, message, self->instance, param1, param2);
}
}  // namespace

bool WinWaveIn::Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback cb, void* inst) {
  WAVEFORMATEX wave = {};
  wave.wFormatTag = format.formatTag;
  wave.nChannels = format.channels;
  wave.nSamplesPerSec = format.samplesPerSec;
  wave.nAvgBytesPerSec = format.avgBytesPerSec;
  wave.nBlockAlign = format.blockAlign;
  wave.wBitsPerSample = format.bitsPerSample;
  callback = cb;
  instance = inst;
  HWAVEIN handle = nullptr;
  MMRESULT r = waveInOpen(&handle, WAVE_MAPPER, &wave, reinterpret_cast<DWORD_PTR>(&WaveInProc),
                          reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
  if (r != MMSYSERR_NOERROR) return false;
  *device = handle;
  return true;
}

bool WinWaveIn::Prepare(WaveInHandle device, WaveBlockHeader* header) {
  return waveInPrepareHeader(Handle(device), Header(header), sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Unprepare(WaveInHandle device, WaveBlockHeader* header) {
  return waveInUnprepareHeader(Handle(device), Header(header), sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::AddBuffer(WaveInHandle device, WaveBlockHeader* header) {
  return waveInAddBuffer(Handle(device), Header(header), sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Start(WaveInHandle device) {
  return waveInStart(Handle(device)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Stop(WaveInHandle device) {
  return waveInStop(Handle(device)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Reset(WaveInHandle device) {
  return waveInReset(Handle(device)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Close(WaveInHandle device) {
  return waveInClose(Handle(device)) == MMSYSERR_NOERROR;
}

void* WinWaveIn::AllocateBlock(size_t bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes);
  if (!memory) return nullptr;
  void* block = GlobalLock(memory);
  if (!block) GlobalFree(memory);
  return block;
}

void WinWaveIn::FreeBlock(void* block) {
  HGLOBAL memory = GlobalHandle(block);
  if (!memory) return;
  GlobalUnlock(memory);
  GlobalFree(memory);
}
