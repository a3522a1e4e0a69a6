#include "audio/win/DirectSoundReverb.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "common/win/SystemFunction.h"

namespace {
// Declared here from their published values, so nothing links the SDK's GUID library.
constexpr GUID kEaxReverbProperties = {
    0x4A4E6FC1, 0xC341, 0x11D1, {0xB7, 0x3A, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr GUID kIdDirectSound3DBuffer = {
    0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
constexpr GUID kIdKsPropertySet = {
    0x31EFAC30, 0x515C, 0x11D0, {0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93}};

using DirectSoundCreateFn = HRESULT(WINAPI*)(const GUID*, IDirectSound**, IUnknown*);

template <typename T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

class DirectSoundReverb : public ReverbPropertySet {
 public:
  ~DirectSoundReverb() override {
    Release(properties_);
    Release(buffer3d_);
    Release(buffer_);
    Release(sound_);
  }

  bool Create() {
    static const auto create = SystemFunction<DirectSoundCreateFn>(L"dsound.dll", "DirectSoundCreate");
    if (!create || FAILED(create(nullptr, &sound_, nullptr))) return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(DSBUFFERDESC1);  // the DirectX 1 form, 20 bytes
    description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRL3D;
    description.dwBufferBytes = 128;
    description.lpwfxFormat = &format;
    if (FAILED(sound_->CreateSoundBuffer(&description, &buffer_, nullptr))) return false;
    if (FAILED(buffer_->QueryInterface(kIdDirectSound3DBuffer, reinterpret_cast<void**>(&buffer3d_))))
      return false;
    return SUCCEEDED(buffer3d_->QueryInterface(kIdKsPropertySet, reinterpret_cast<void**>(&properties_)));
  }

  long QuerySupport(uint32_t property, uint32_t& support) override {
    ULONG bits = 0;
    HRESULT result = properties_->QuerySupport(kEaxReverbProperties, property, &bits);
    support = bits;
    return result;
  }
  long Get(uint32_t property, void* data, uint32_t size, uint32_t& returned) override {
    ULONG got = 0;
    HRESULT result = properties_->Get(kEaxReverbProperties, property, nullptr, 0, data, size, &got);
    returned = got;
    return result;
  }
  long Set(uint32_t property, const void* data, uint32_t size) override {
    return properties_->Set(kEaxReverbProperties, property, nullptr, 0, const_cast<void*>(data), size);
  }

 private:
  IDirectSound* sound_ = nullptr;
  IDirectSoundBuffer* buffer_ = nullptr;
  IDirectSound3DBuffer* buffer3d_ = nullptr;
  IKsPropertySet* properties_ = nullptr;
};
}  // namespace

std::unique_ptr<ReverbPropertySet> CreateDirectSoundReverb() {
  auto reverb = std::make_unique<DirectSoundReverb>();
  if (!reverb->Create()) return nullptr;
  return reverb;
}
