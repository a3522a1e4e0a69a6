#include "audio/win/WaveIn_win.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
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
// winmm's thread sets the flag before it signals the event.
bool IsDone(WaveBlockHeader* header) {
  bool done = (*reinterpret_cast<volatile DWORD*>(&Header(header)->dwFlags) & WHDR_DONE) != 0;
  MemoryBarrier();
  return done;
}
}  // namespace

WinWaveIn::~WinWaveIn() {
  StopThread();
}

bool WinWaveIn::Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback cb, void* inst) {
  StopThread();
  WAVEFORMATEX wave = {};
  wave.wFormatTag = format.formatTag;
  wave.nChannels = format.channels;
  wave.nSamplesPerSec = format.samplesPerSec;
  wave.nAvgBytesPerSec = format.avgBytesPerSec;
  wave.nBlockAlign = format.blockAlign;
  wave.wBitsPerSample = format.bitsPerSample;
  callback_ = cb;
  instance_ = inst;
  {
    std::lock_guard<std::mutex> lock(queued_);
    queue_.clear();
  }
  event_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!event_) return false;
  HWAVEIN handle = nullptr;
  MMRESULT r = waveInOpen(&handle, deviceId_, &wave, reinterpret_cast<DWORD_PTR>(event_), 0, CALLBACK_EVENT);
  if (r != MMSYSERR_NOERROR) {
    CloseHandle(event_);
    event_ = nullptr;
    return false;
  }
  device_ = handle;
  quit_ = false;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (...) {
    waveInClose(handle);
    CloseHandle(event_);
    event_ = nullptr;
    device_ = nullptr;
    return false;
  }
  *device = handle;
  return true;
}

void WinWaveIn::Run() {
  // A wake that comes late costs the device a buffer, as winmm's own
  // callback thread would.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  for (;;) {
    WaitForSingleObject(event_, INFINITE);
    if (quit_) return;
    HandBackDone();
  }
}

void WinWaveIn::HandBackDone() {
  std::lock_guard<std::mutex> order(handingBack_);
  for (;;) {
    WaveBlockHeader* header = nullptr;
    {
      std::lock_guard<std::mutex> lock(queued_);
      if (queue_.empty() || !IsDone(queue_.front())) return;
      header = queue_.front();
      queue_.pop_front();
    }
    callback_(device_, kWaveInData, instance_, reinterpret_cast<uintptr_t>(header), 0);
  }
}

void WinWaveIn::StopThread() {
  if (thread_.joinable()) {
    quit_ = true;
    SetEvent(event_);
    thread_.join();
  }
  if (event_) CloseHandle(event_);
  event_ = nullptr;
  device_ = nullptr;
}

bool WinWaveIn::Prepare(WaveInHandle device, WaveBlockHeader* header) {
  return waveInPrepareHeader(Handle(device), Header(header), sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Unprepare(WaveInHandle device, WaveBlockHeader* header) {
  {
    // The buffer's memory may go after this: the thread must not look at it.
    std::lock_guard<std::mutex> lock(queued_);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), header), queue_.end());
  }
  return waveInUnprepareHeader(Handle(device), Header(header), sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::AddBuffer(WaveInHandle device, WaveBlockHeader* header) {
  std::lock_guard<std::mutex> lock(queued_);
  if (waveInAddBuffer(Handle(device), Header(header), sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return false;
  queue_.push_back(header);
  return true;
}
bool WinWaveIn::Start(WaveInHandle device) {
  return waveInStart(Handle(device)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Stop(WaveInHandle device) {
  return waveInStop(Handle(device)) == MMSYSERR_NOERROR;
}
bool WinWaveIn::Reset(WaveInHandle device) {
  bool reset = waveInReset(Handle(device)) == MMSYSERR_NOERROR;
  HandBackDone();
  return reset;
}
bool WinWaveIn::Close(WaveInHandle device) {
  if (waveInClose(Handle(device)) != MMSYSERR_NOERROR) return false;
  StopThread();
  std::lock_guard<std::mutex> lock(queued_);
  queue_.clear();
  return true;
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
