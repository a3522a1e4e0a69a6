#pragma once
// The media player's input- and output-module records, declared from their
// published layout: every field 4 bytes on 32-bit Windows, every function
// __cdecl. The plug-in fills an In_Module; the player fills its entries for
// visualisation, DSP and output.

#include <windows.h>

#define PLAYER_CALL __cdecl

struct Out_Module {
  int version;
  const char* description;
  int id;
  HWND hMainWindow;
  HINSTANCE hDllInstance;
  void(PLAYER_CALL* Config)(HWND parent);
  void(PLAYER_CALL* About)(HWND parent);
  void(PLAYER_CALL* Init)();
  void(PLAYER_CALL* Quit)();
  // The latency in ms, or < 0 when the output cannot open.
  int(PLAYER_CALL* Open)(int sampleRate, int channels, int bitsPerSample, int bufferLenMs, int prebufferMs);
  void(PLAYER_CALL* Close)();
  // At most 8192 bytes a call.
  int(PLAYER_CALL* Write)(char* data, int length);
  int(PLAYER_CALL* CanWrite)();
  int(PLAYER_CALL* IsPlaying)();
  int(PLAYER_CALL* Pause)(int pause);
  // -666 applies the stored volume again.
  void(PLAYER_CALL* SetVolume)(int volume);
  void(PLAYER_CALL* SetPan)(int pan);
  void(PLAYER_CALL* Flush)(int ms);
  int(PLAYER_CALL* GetOutputTime)();
  int(PLAYER_CALL* GetWrittenTime)();
};

struct In_Module {
  int version;
  const char* description;
  HWND hMainWindow;
  HINSTANCE hDllInstance;
  const char* FileExtensions;
  int is_seekable;
  int UsesOutputPlug;
  void(PLAYER_CALL* Config)(HWND parent);
  void(PLAYER_CALL* About)(HWND parent);
  void(PLAYER_CALL* Init)();
  void(PLAYER_CALL* Quit)();
  // The title buffer holds 2048 characters.
  void(PLAYER_CALL* GetFileInfo)(const char* file, char* title, int* lengthMs);
  int(PLAYER_CALL* InfoBox)(const char* file, HWND parent);
  int(PLAYER_CALL* IsOurFile)(const char* file);
  int(PLAYER_CALL* Play)(const char* file);
  void(PLAYER_CALL* Pause)();
  void(PLAYER_CALL* UnPause)();
  int(PLAYER_CALL* IsPaused)();
  void(PLAYER_CALL* Stop)();
  int(PLAYER_CALL* GetLength)();
  int(PLAYER_CALL* GetOutputTime)();
  void(PLAYER_CALL* SetOutputTime)(int ms);
  void(PLAYER_CALL* SetVolume)(int volume);
  void(PLAYER_CALL* SetPan)(int pan);
  void(PLAYER_CALL* SAVSAInit)(int maxLatencyMs, int sampleRate);
  void(PLAYER_CALL* SAVSADeInit)();
  void(PLAYER_CALL* SAAddPCMData)(void* pcm, int channels, int bitsPerSample, int timestampMs);
  int(PLAYER_CALL* SAGetMode)();
  int(PLAYER_CALL* SAAdd)(void* data, int timestampMs, int type);
  void(PLAYER_CALL* VSAAddPCMData)(void* pcm, int channels, int bitsPerSample, int timestampMs);
  int(PLAYER_CALL* VSAGetMode)(int* specNch, int* waveNch);
  int(PLAYER_CALL* VSAAdd)(void* data, int timestampMs);
  void(PLAYER_CALL* VSASetInfo)(int sampleRate, int channels);
  int(PLAYER_CALL* dsp_isactive)();
  int(PLAYER_CALL* dsp_dosamples)(short* samples, int frames, int bitsPerSample, int channels,
                                  int sampleRate);
  void(PLAYER_CALL* EQSet)(int on, char data[10], int preamp);
  void(PLAYER_CALL* SetInfo)(int bitrate, int sampleRateKHz, int channels, int synched);
  Out_Module* outMod;
};

constexpr int kInModuleVersion = 0x100;
using GetInModuleFn = In_Module*(PLAYER_CALL*)();
constexpr const char* kGetInModuleExport = "winampGetInModule2";

#if defined(__i386__)
static_assert(sizeof(In_Module) == 152, "the player's input-module record");
static_assert(sizeof(Out_Module) == 80, "the player's output-module record");
#endif
