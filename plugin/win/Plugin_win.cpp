// in_etheron.dll: the module record the player asks for, its entries, and
// the platform services of the play sequence (registry, current directory,
// files, winmm).
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "audio/LineInCapture.h"
#include "common/Settings.h"
#include "common/win/SystemPaths.h"
#include "common/win/WideText.h"
#include "audio/win/WaveIn_win.h"
#include "plugin/RadioPlugin.h"
#include "radio/StationAddress.h"
#include "plugin/TunerRadioCard.h"
#include "plugin/win/PlayerRecords.h"

namespace {

constexpr const wchar_t* kRegistryKey = L"Software\\Nivo\\Etheron";
constexpr const wchar_t* kRegistryValue = L"Directory";
constexpr DWORD kRegistryValueChars = 299;
constexpr UINT kTimerResolutionMs = 1;

In_Module module;

// The player's entries, as the player filled them into the module record.
class ModuleEntries : public PlayerEntries {
 public:
  int OutputOpen(int rate, int channels, int bits, int bufferMs, int prebufferMs) override {
    return module.outMod->Open(rate, channels, bits, bufferMs, prebufferMs);
  }
  void OutputClose() override { module.outMod->Close(); }
  int OutputWrite(char* data, int length) override { return module.outMod->Write(data, length); }
  int OutputCanWrite() override { return module.outMod->CanWrite(); }
  void OutputFlush(int ms) override { module.outMod->Flush(ms); }
  int OutputPause(int pause) override { return module.outMod->Pause(pause); }
  void OutputSetVolume(int volume) override { module.outMod->SetVolume(volume); }
  void OutputSetPan(int pan) override { module.outMod->SetPan(pan); }
  int OutputGetOutputTime() override { return module.outMod->GetOutputTime(); }
  int OutputGetWrittenTime() override { return module.outMod->GetWrittenTime(); }
  void SetInfo(int bitrate, int rateKHz, int channels, int synched) override {
    module.SetInfo(bitrate, rateKHz, channels, synched);
  }
  void SAVSAInit(int latency, int rate) override { module.SAVSAInit(latency, rate); }
  void SAVSADeInit() override { module.SAVSADeInit(); }
  void VSASetInfo(int rate, int channels) override { module.VSASetInfo(rate, channels); }
  void SAAddPCMData(void* pcm, int channels, int bits, int t) override {
    module.SAAddPCMData(pcm, channels, bits, t);
  }
  void VSAAddPCMData(void* pcm, int channels, int bits, int t) override {
    module.VSAAddPCMData(pcm, channels, bits, t);
  }
  int DspDoSamples(short* samples, int frames, int bits, int channels, int rate) override {
    return module.dsp_dosamples(samples, frames, bits, channels, rate);
  }
};

bool HasAttributes(const std::string& path, bool folder) {
  DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

class WindowsPlatform : public PluginPlatform {
 public:
  std::string CurrentDirectory() override { return CurrentDirectoryPath(); }
  bool FileExists(const std::string& path) override { return HasAttributes(path, false); }
  bool FolderExists(const std::string& path) override { return HasAttributes(path, true); }
  // Read through the W function: a value the program stored in UTF-16 comes
  // back whole, and one an older program stored in ANSI is converted.
  bool ReadProgramDirectory(RegistryRoot root, std::string& dir) override {
    HKEY key = nullptr;
    HKEY rootKey = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    if (RegOpenKeyExW(rootKey, kRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    wchar_t value[kRegistryValueChars + 1] = {};
    DWORD bytes = kRegistryValueChars * sizeof(wchar_t);
    DWORD type = 0;
    LONG r = RegQueryValueExW(key, kRegistryValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    // A value too long for the buffer counts as unreadable; one stored
    // without its terminator still ends inside the buffer.
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    DWORD chars = bytes / sizeof(wchar_t);
    value[chars < kRegistryValueChars ? chars : kRegistryValueChars] = L'\0';
    dir = Utf8FromWide(value);
    return true;
  }
  bool RaiseTimerResolution() override { return timeBeginPeriod(kTimerResolutionMs) == TIMERR_NOERROR; }
  void RestoreTimerResolution() override { timeEndPeriod(kTimerResolutionMs); }
  // The mutex is opened, never owned, and closed at once: the program's
  // own start waits for ownership only, which this handle never takes.
  bool ProgramRunning() override {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kProgramMutexName);
    bool exists = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex) CloseHandle(mutex);
    return exists;
  }
};

ModuleEntries entries;
WinWaveIn waveIn;
PlayerStream stream(entries);
LineInCapture capture(waveIn, stream);
WindowsPlatform platform;
RadioPlugin plugin(platform, entries, capture, stream, &OpenTunerCard);

void PLAYER_CALL Config(HWND parent) {
  MessageBoxA(parent, "To use, open 'fm://10290 Europa+' (for 102.90 MHz).", "Configuration", MB_OK);
}
void PLAYER_CALL About(HWND parent) {
  MessageBoxA(parent,
              "Etheron v2.0\n\nFM radio for TV cards with the BT848 family.\n"
              "Questions and reports: the Etheron developers, dev@etheron.example",
              "About Etheron", MB_OK);
}
void PLAYER_CALL Nothing() {}
void PLAYER_CALL GetFileInfo(const char* file, char* title, int* lengthMs) {
  plugin.GetFileInfo(file, title, kTitleBufferSize, lengthMs);
}
int PLAYER_CALL InfoBox(const char* file, HWND parent) {
  MessageBoxA(parent, file ? file : "", "Info", MB_OK);
  return 0;
}
int PLAYER_CALL IsOurFile(const char* file) {
  return IsStreamAddress(file) ? 1 : 0;
}
int PLAYER_CALL Play(const char* file) {
  return plugin.Play(file);
}
void PLAYER_CALL Pause() {
  plugin.Pause();
}
void PLAYER_CALL UnPause() {
  plugin.UnPause();
}
int PLAYER_CALL IsPaused() {
  return plugin.IsPaused();
}
void PLAYER_CALL Stop() {
  plugin.Stop();
}
int PLAYER_CALL GetLength() {
  return plugin.GetLength();
}
int PLAYER_CALL GetOutputTime() {
  return plugin.GetOutputTime();
}
void PLAYER_CALL SetOutputTime(int ms) {
  plugin.SetOutputTime(ms);
}
void PLAYER_CALL SetVolume(int volume) {
  plugin.SetVolume(volume);
}
void PLAYER_CALL SetPan(int pan) {
  plugin.SetPan(pan);
}
void PLAYER_CALL EQSet(int, char*, int) {}

In_Module MakeModule() {
  In_Module m = {};
  m.version = kInModuleVersion;
  m.description = kPluginDescription;
  m.FileExtensions = "\0";  // no extension: addresses are claimed by IsOurFile
  m.is_seekable = 1;  // within the timeshift
  m.UsesOutputPlug = 1;
  m.Config = Config;
  m.About = About;
  m.Init = Nothing;
  // The player calls Quit before it unloads the module, outside the loader
  // lock: the place to end a stream it never stopped, since the capture's
  // thread cannot be joined from the library's detach.
  m.Quit = Stop;
  m.GetFileInfo = GetFileInfo;
  m.InfoBox = InfoBox;
  m.IsOurFile = IsOurFile;
  m.Play = Play;
  m.Pause = Pause;
  m.UnPause = UnPause;
  m.IsPaused = IsPaused;
  m.Stop = Stop;
  m.GetLength = GetLength;
  m.GetOutputTime = GetOutputTime;
  m.SetOutputTime = SetOutputTime;
  m.SetVolume = SetVolume;
  m.SetPan = SetPan;
  m.EQSet = EQSet;
  return m;
}

struct ModuleSetUp {
  ModuleSetUp() { module = MakeModule(); }
} moduleSetUp;

}  // namespace

extern "C" __declspec(dllexport) In_Module* __cdecl winampGetInModule2() {
  return &module;
}
