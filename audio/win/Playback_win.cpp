#include "audio/win/Playback_win.h"

#include <windows.h>
#include <mmsystem.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <cstring>

#include "common/CodePage.h"
#include "common/win/WideText.h"

namespace {

const CLSID kMMDeviceEnumerator = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID kIMMDeviceEnumerator = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID kIMMNotificationClient = {0x7991EEC9, 0x7E89, 0x4D85, {0x83, 0x90, 0x6C, 0x70, 0x3C, 0xEC, 0x60, 0xC0}};
const IID kIAudioClient = {0x1CB9AD4C, 0xDBFA, 0x4C32, {0xB1, 0x78, 0xC2, 0xF5, 0x68, 0xA7, 0x03, 0xB2}};
const IID kIAudioRenderClient = {0xF294ACFC, 0x3146, 0x4483, {0xA7, 0xBF, 0xAD, 0xDC, 0xA7, 0xC2, 0x60, 0xE2}};
// Windows' own Sound control panel keeps "Listen to this device" of a
// recording endpoint under this key (VT_BOOL, pid 1; pid 0 names the
// endpoint it plays to). The SDK does not declare it: where it is absent,
// as under Wine, the choice is left to the setting.
const PROPERTYKEY kListenToThisDevice = {
    {0x24DBB0FC, 0x9311, 0x4B3D, {0x9C, 0xF0, 0x18, 0xFF, 0x15, 0x56, 0x39, 0xD4}}, 1};
const PROPERTYKEY kFriendlyName = {
    {0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 14};

constexpr HRESULT kDeviceInvalidated = static_cast<HRESULT>(0x88890004);  // AUDCLNT_E_DEVICE_INVALIDATED
constexpr DWORD kAutoConvert = 0x80000000 | 0x08000000;  // AUTOCONVERTPCM | SRC_DEFAULT_QUALITY
constexpr REFERENCE_TIME kDeviceBuffer = 200000;           // 20 ms, in 100 ns
// A device that signals nothing for this long has stopped.
constexpr DWORD kStalledMs = 1000;
constexpr unsigned kRetryMs = 2000;
constexpr unsigned kReopenMs = 100;
constexpr int kRate = SharedLineIn::kSamplesPerSec;
constexpr uint32_t kFrameBytes = SharedLineIn::kChannels * SharedLineIn::kBitsPerSample / 8;

template <typename T>
void Release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

WAVEFORMATEX LineFormat() {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = SharedLineIn::kChannels;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = SharedLineIn::kBitsPerSample;
  format.nBlockAlign = kFrameBytes;
  format.nAvgBytesPerSec = kRate * kFrameBytes;
  return format;
}

IMMDeviceEnumerator* Enumerator() {
  IMMDeviceEnumerator* e = nullptr;
  if (FAILED(CoCreateInstance(kMMDeviceEnumerator, nullptr, CLSCTX_ALL, kIMMDeviceEnumerator,
                              reinterpret_cast<void**>(&e))))
    return nullptr;
  return e;
}

std::wstring FriendlyName(IMMDevice* device) {
  std::wstring name;
  IPropertyStore* store = nullptr;
  if (device && SUCCEEDED(device->OpenPropertyStore(STGM_READ, &store))) {
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(store->GetValue(kFriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
      name = value.pwszVal;
    PropVariantClear(&value);
    store->Release();
  }
  return name;
}

// A device's name as the About box's text shows it.
std::string InCodePage(const std::wstring& name) {
  int replaced = 0;
  return CurrentCodePage().FromUtf8(Utf8FromWide(name), replaced);
}

struct Endpoints {
  LineListened listened = LineListened::Unknown;
  bool captureHearsOutput = false;
};

// What the default recording endpoint (the wave mapper's, the line input)
// says of itself and of the default playback endpoint.
Endpoints ReadEndpoints() {
  Endpoints found;
  IMMDeviceEnumerator* e = Enumerator();
  if (!e) return found;
  IMMDevice* capture = nullptr;
  IMMDevice* render = nullptr;
  e->GetDefaultAudioEndpoint(eCapture, eConsole, &capture);
  e->GetDefaultAudioEndpoint(eRender, eConsole, &render);
  IPropertyStore* store = nullptr;
  if (capture && SUCCEEDED(capture->OpenPropertyStore(STGM_READ, &store))) {
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(store->GetValue(kListenToThisDevice, &value)) && value.vt == VT_BOOL)
      found.listened = value.boolVal ? LineListened::Yes : LineListened::No;
    PropVariantClear(&value);
    store->Release();
  }
  // A sound server's monitor of the speakers (PulseAudio under Wine names
  // it so) records whatever is played: playing into it would feed back.
  std::wstring output = FriendlyName(render);
  found.captureHearsOutput = !output.empty() && FriendlyName(capture) == L"Monitor of " + output;
  Release(capture);
  Release(render);
  e->Release();
  return found;
}

// Tells the playback's thread that the default playback device changed.
class DefaultDeviceWatch : public IMMNotificationClient {
 public:
  DefaultDeviceWatch(std::atomic<bool>& reopen, HANDLE wake) : reopen_(reopen), wake_(wake) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == kIMMNotificationClient) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the playback thread's stack, unregistered before it goes.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override {
    if (flow == eRender && role == eConsole) {
      reopen_ = true;
      SetEvent(wake_);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

 private:
  std::atomic<bool>& reopen_;
  HANDLE wake_;
};

}  // namespace

WinPlayback::WinPlayback(SharedLineIn& line) : line_(line) {}

void WinPlayback::End() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    quit_ = true;
  }
  wake_.notify_all();
  if (wakeEvent_) SetEvent(wakeEvent_);
  if (thread_.joinable()) thread_.join();
  if (wakeEvent_) CloseHandle(wakeEvent_);
  wakeEvent_ = nullptr;
}

void WinPlayback::Apply(MonitorSetting setting) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    setting_ = setting;
    ++generation_;
    applied_ = true;
    if (!thread_.joinable() && !quit_) {
      wakeEvent_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (...) {
        notice_ = "Etheron cannot play the sound: no thread for it.";
      }
    }
  }
  wake_.notify_all();
  if (wakeEvent_) SetEvent(wakeEvent_);
}

std::string WinPlayback::DeviceName() {
  std::lock_guard<std::mutex> lock(lock_);
  return device_;
}

void WinPlayback::Opened(const char* kind, const std::string& device, int bufferMs) {
  constexpr int kBlockMs = 1000 * LineInCapture::kPlayedBlockSize / (kRate * kFrameBytes);
  constexpr int kStartMs = 1000 * kStartBytes / (kRate * kFrameBytes);
  outputKind_ = kind ? kind : "";
  latencyMs_ = kind ? kBlockMs + kStartMs + bufferMs : 0;
  {
    std::lock_guard<std::mutex> lock(lock_);
    device_ = kind ? device : std::string();
  }
  serving_.Set(StreamServesSliders(chosenSetting_, listened_, hearsOutput_, kind != nullptr));
}

std::string WinPlayback::TakeNotice() {
  std::lock_guard<std::mutex> lock(lock_);
  std::string text;
  text.swap(notice_);
  return text;
}

void WinPlayback::Say(const std::string& text) {
  std::lock_guard<std::mutex> lock(lock_);
  notice_ = text;
}

// Called by the playing loops between blocks: a new setting or the end.
bool WinPlayback::Changed() {
  return reopen_.load() || [this] {
    std::lock_guard<std::mutex> lock(lock_);
    return quit_ || applied_;
  }();
}

// True when something changed within ms.
bool WinPlayback::WaitForChange(unsigned ms) {
  std::unique_lock<std::mutex> lock(lock_);
  return wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return quit_ || applied_; });
}

void WinPlayback::Run() {
  bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  IMMDeviceEnumerator* watcher = com ? Enumerator() : nullptr;
  DefaultDeviceWatch watch(reopen_, wakeEvent_);
  if (watcher && FAILED(watcher->RegisterEndpointNotificationCallback(&watch))) Release(watcher);
  bool play = false, saidNoOutput = false, saidNoLine = false;
  for (;;) {
    MonitorSetting setting;
    bool fresh;
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (quit_) break;
      setting = setting_;
      fresh = applied_;
      applied_ = false;
    }
    if (fresh) {
      Endpoints endpoints = ReadEndpoints();
      MonitorChoice choice = ChooseMonitor(setting, endpoints.listened, endpoints.captureHearsOutput);
      chosenSetting_ = setting;
      listened_ = endpoints.listened;
      hearsOutput_ = endpoints.captureHearsOutput;
      play = choice.play;
      playing_ = play;
      if (!play) Opened(nullptr, {}, 0);
      Say(choice.hint);
      saidNoOutput = saidNoLine = false;
    }
    if (!play) {
      line_.Leave(queue_);
      WaitForChange(INFINITE);
      continue;
    }
    if (!line_.Join(queue_)) {
      Opened(nullptr, {}, 0);
      if (!saidNoLine) Say(std::string("Etheron cannot play the sound: the line input does not open. ") + kLineInPrivacyText);
      saidNoLine = true;
      WaitForChange(kRetryMs);
      continue;
    }
    reopen_ = false;
    queue_.Clear();
    Ended ended = com ? PlayWasapi() : Ended::Unavailable;
    if (ended == Ended::Unavailable) ended = PlayWaveOut();
    if (ended == Ended::Unavailable) {
      Opened(nullptr, {}, 0);
      if (!saidNoOutput) Say(kPlaybackLostText);
      saidNoOutput = true;
      WaitForChange(kRetryMs);
    } else {
      saidNoOutput = false;
      // An output that stopped is opened again, though not in a tight loop
      // when it stops at once each time.
      if (ended == Ended::Reopen) WaitForChange(kReopenMs);
    }
  }
  line_.Leave(queue_);
  if (watcher) {
    watcher->UnregisterEndpointNotificationCallback(&watch);
    watcher->Release();
  }
  if (com) CoUninitialize();
}

WinPlayback::Ended WinPlayback::PlayWasapi() {
  IMMDeviceEnumerator* e = Enumerator();
  IMMDevice* device = nullptr;
  IAudioClient* client = nullptr;
  IAudioRenderClient* render = nullptr;
  HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  Ended ended = Ended::Unavailable;
  WAVEFORMATEX format = LineFormat();
  UINT32 frames = 0;
  bool open = e && ready && SUCCEEDED(e->GetDefaultAudioEndpoint(eRender, eConsole, &device)) &&
              SUCCEEDED(device->Activate(kIAudioClient, CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client)));
  if (open) {
    // Vista converts no format of its own: then only a device whose mix
    // format is the line's plays it.
    HRESULT hr = client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK | kAutoConvert,
                                    kDeviceBuffer, 0, &format, nullptr);
    if (FAILED(hr))
      hr = client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK, kDeviceBuffer, 0,
                              &format, nullptr);
    open = SUCCEEDED(hr) && SUCCEEDED(client->SetEventHandle(ready)) && SUCCEEDED(client->GetBufferSize(&frames)) &&
           SUCCEEDED(client->GetService(kIAudioRenderClient, reinterpret_cast<void**>(&render))) &&
           SUCCEEDED(client->Start());
  }
  if (open) {
    Opened("WASAPI", InCodePage(FriendlyName(device)), static_cast<int>(1000 * frames / kRate));
    HANDLE waits[2] = {ready, wakeEvent_};
    for (;;) {
      if (Changed()) {
        ended = Ended::Changed;
        break;
      }
      DWORD woke = WaitForMultipleObjects(2, waits, FALSE, kStalledMs);
      if (woke == WAIT_TIMEOUT) {
        ended = Ended::Reopen;
        break;
      }
      if (woke != WAIT_OBJECT_0) continue;
      UINT32 padding = 0;
      HRESULT hr = client->GetCurrentPadding(&padding);
      BYTE* data = nullptr;
      UINT32 room = frames - padding;
      if (SUCCEEDED(hr) && room > 0) hr = render->GetBuffer(room, &data);
      if (FAILED(hr)) {
        // A device removed (kDeviceInvalidated) or taken for exclusive use:
        // the default device of now is opened instead.
        ended = Ended::Reopen;
        break;
      }
      if (room == 0) continue;
      uint32_t bytes = queue_.Pull(reinterpret_cast<char*>(data), room * kFrameBytes, padding == 0);
      UINT32 written = bytes / kFrameBytes;
      chain_.Run(reinterpret_cast<int16_t*>(data), written, kRate);
      render->ReleaseBuffer(written, 0);
    }
    client->Stop();
  }
  Release(render);
  Release(client);
  Release(device);
  Release(e);
  if (ready) CloseHandle(ready);
  return ended;
}

WinPlayback::Ended WinPlayback::PlayWaveOut() {
  constexpr int kBlocks = 4;
  constexpr uint32_t kBlockBytes = LineInCapture::kPlayedBlockSize;
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!done) return Ended::Unavailable;
  WAVEFORMATEX format = LineFormat();
  HWAVEOUT out = nullptr;
  if (waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    CloseHandle(done);
    return Ended::Unavailable;
  }
  WAVEOUTCAPSA caps = {};
  waveOutGetDevCapsA(reinterpret_cast<UINT_PTR>(out), &caps, sizeof caps);
  Opened("waveOut", caps.szPname, static_cast<int>(kBlocks * 1000 * kBlockBytes / (kRate * kFrameBytes)));
  std::vector<char> buffers(kBlocks * kBlockBytes);
  WAVEHDR headers[kBlocks] = {};
  for (int i = 0; i < kBlocks; ++i) {
    headers[i].lpData = &buffers[i * kBlockBytes];
    headers[i].dwBufferLength = kBlockBytes;
    waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
    headers[i].dwFlags |= WHDR_DONE;
  }
  Ended ended = Ended::Changed;
  HANDLE waits[2] = {done, wakeEvent_};
  bool failed = false;
  while (!Changed() && !failed) {
    bool dry = true;
    for (auto& h : headers) dry = dry && (h.dwFlags & WHDR_DONE) != 0;
    for (auto& h : headers) {
      if (!(h.dwFlags & WHDR_DONE)) continue;
      uint32_t bytes = queue_.Pull(h.lpData, kBlockBytes, dry);
      dry = false;
      if (bytes == 0) break;
      chain_.Run(reinterpret_cast<int16_t*>(h.lpData), bytes / kFrameBytes, kRate);
      h.dwBufferLength = bytes;
      if (waveOutWrite(out, &h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        failed = true;
        ended = Ended::Reopen;
        break;
      }
    }
    // Blocks arrive every 10 ms; a wait of one block's time picks them up
    // while the device still plays the ones before.
    WaitForMultipleObjects(2, waits, FALSE, 10);
  }
  waveOutReset(out);
  for (auto& h : headers) waveOutUnprepareHeader(out, &h, sizeof(WAVEHDR));
  waveOutClose(out);
  CloseHandle(done);
  return ended;
}
