// broadcaster [DRIVER.dll]
// broadcaster --stop
// Reads the simulated card's audio state through its driver library (by
// default hwiodrv.dll beside this program; the card named by
// ETHERON_SIM_CARD, as for every process on the card) and plays the sound
// of the card's audio output into the default wave-out device until it is
// asked to stop: `broadcaster --stop` on the same card (exit code 1 when no
// broadcaster is on the air there). Neither the program nor the plug-in
// knows it runs. A device that refuses a block is reopened once; when that
// fails too it exits with code 1 and says why.
//
// A windows program, not a console one: the Start menu's entry starts it
// with no window. What it says goes to its standard output and error where
// it has them (a script, a test, a console's redirection); started without
// them, its errors come in a box.
#include <windows.h>
#include <mmsystem.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/SimBroadcast.h"
#include "sim/SimControl.h"
#include "sim/win/BenchLine.h"

namespace {

// Blocks of 10 ms, four queued: each is rendered from the card's state of
// the moment it is queued, so that a register write is heard after the
// queue and the device's own latency (docs/PERFORMANCE.md).
constexpr int kBlockFrames = kSimAudioRate / 100;
constexpr int kBlocks = 4;

constexpr const char* kBoxCaption = "Etheron simulated stations";

bool HasStream(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// On standard error, else (an error, with nobody to read it) in a box.
void SayError(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (HasStream(STD_ERROR_HANDLE)) {
    std::fprintf(stderr, "broadcaster: %s\n", text);
    std::fflush(stderr);
  } else {
    MessageBoxA(nullptr, text, kBoxCaption, MB_OK | MB_ICONEXCLAMATION);
  }
}

std::string BesideThisProgram(const char* name) {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path, n < MAX_PATH ? n : 0);
  return text.substr(0, text.find_last_of("\\/") + 1) + name;
}

// One stop event per card, so that stopping the broadcaster of one card
// leaves those of parallel tests on theirs.
std::string StopEventName() {
  char named[MAX_PATH] = {};
  DWORD n = GetEnvironmentVariableA("ETHERON_SIM_CARD", named, sizeof named);
  return std::string(n > 0 && n < sizeof named ? named : "EtheronSimCard") + ".BroadcasterStop";
}

class WaveOut {
 public:
  WaveOut(HANDLE done) : done_(done) {}
  ~WaveOut() { Close(); }
  MMRESULT Open() {
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, kSimAudioRate, kSimAudioRate * 4, 4, 16, 0};
    MMRESULT r = waveOutOpen(&out_, BenchLineDevice(), &format, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT);
    if (r != MMSYSERR_NOERROR) {
      out_ = nullptr;
      return r;
    }
    for (int i = 0; i < kBlocks; ++i) {
      headers_[i] = WAVEHDR{};
      headers_[i].lpData = reinterpret_cast<char*>(buffers_[i].data());
      headers_[i].dwBufferLength = static_cast<DWORD>(buffers_[i].size() * sizeof(int16_t));
      waveOutPrepareHeader(out_, &headers_[i], sizeof(WAVEHDR));
      headers_[i].dwFlags |= WHDR_DONE;  // free to fill
    }
    return MMSYSERR_NOERROR;
  }
  void Close() {
    if (!out_) return;
    waveOutReset(out_);  // returns every queued block
    for (auto& h : headers_) waveOutUnprepareHeader(out_, &h, sizeof(WAVEHDR));
    waveOutClose(out_);
    out_ = nullptr;
  }
  bool Free(int i) const { return (headers_[i].dwFlags & WHDR_DONE) != 0; }
  int16_t* Buffer(int i) { return buffers_[i].data(); }
  MMRESULT Write(int i) {
    headers_[i].dwFlags &= ~WHDR_DONE;
    MMRESULT r = waveOutWrite(out_, &headers_[i], sizeof(WAVEHDR));
    if (r != MMSYSERR_NOERROR) headers_[i].dwFlags |= WHDR_DONE;
    return r;
  }

 private:
  HANDLE done_;
  HWAVEOUT out_ = nullptr;
  std::vector<std::vector<int16_t>> buffers_ =
      std::vector<std::vector<int16_t>>(kBlocks, std::vector<int16_t>(2 * kBlockFrames));
  WAVEHDR headers_[kBlocks] = {};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--stop") == 0) {
    HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, StopEventName().c_str());
    if (!stop) {
      SayError("none is on the air on this card");
      return 1;
    }
    SetEvent(stop);
    CloseHandle(stop);
    return 0;
  }
  if (argc > 2) {
    SayError("usage: broadcaster [DRIVER.dll] | broadcaster --stop");
    return 2;
  }
  std::string driver = argc == 2 ? argv[1] : BesideThisProgram("hwiodrv.dll");
  HMODULE card = LoadLibraryA(driver.c_str());
  auto airState = card ? reinterpret_cast<decltype(&SimAirState)>(
                             reinterpret_cast<void*>(GetProcAddress(card, "SimAirState")))
                       : nullptr;
  if (!airState) {
    SayError("%s is not the simulated card's driver", driver.c_str());
    return 2;
  }

  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, StopEventName().c_str());
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  WaveOut out(done);
  MMRESULT opened = out.Open();
  if (opened != MMSYSERR_NOERROR) {
    SayError("no wave-out device (error %u)", opened);
    return 1;
  }
  // Under Wine a change reaches the recording after about 70 ms in some runs
  // and 230 ms in others, whatever this loop does: a raised priority, more
  // blocks, blocks paced by the play position and DirectSound were tried
  // (docs/PERFORMANCE.md).
  std::printf("broadcaster: on the air from %s\n", driver.c_str());
  std::fflush(stdout);

  SimBroadcast broadcast;
  bool reopened = false;
  // Each returned block is refilled, in the order they were queued.
  for (int next = 0;; next = (next + 1) % kBlocks) {
    while (!out.Free(next)) {
      HANDLE events[] = {stop, done};
      if (WaitForMultipleObjects(2, events, FALSE, 100) == WAIT_OBJECT_0) return 0;
    }
    if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return 0;
    SimAir air{};
    airState(&air);
    broadcast.Render(air, out.Buffer(next), kBlockFrames);
    MMRESULT written = out.Write(next);
    if (written == MMSYSERR_NOERROR) {
      reopened = false;
      continue;
    }
    // A block the device refused never comes back: without a new device
    // the loop would wait for it for ever while looking alive.
    if (HasStream(STD_ERROR_HANDLE)) {
      std::fprintf(stderr, "broadcaster: the wave-out device refused a block (error %u)%s\n", written,
                   reopened ? "" : "; reopening it");
      std::fflush(stderr);
    }
    out.Close();
    if (reopened || (opened = out.Open()) != MMSYSERR_NOERROR) {
      SayError("off the air, the wave-out device failed");
      return 1;
    }
    reopened = true;
    next = kBlocks - 1;  // start again from the first block
  }
}
