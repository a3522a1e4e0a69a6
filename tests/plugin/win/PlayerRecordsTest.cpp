// The module records against the player's ABI for 32-bit Windows, written out
// here byte by byte rather than taken from the shared header: the plug-in and
// the player host both use that header, so two swapped fields would pass every
// other test.
#include <cstddef>

#include "plugin/win/PlayerRecords.h"

#define AT(record, field, offset) \
  static_assert(offsetof(record, field) == (offset), #record "::" #field " at " #offset)

AT(In_Module, version, 0);
AT(In_Module, description, 4);
AT(In_Module, hMainWindow, 8);
AT(In_Module, hDllInstance, 12);
AT(In_Module, FileExtensions, 16);
AT(In_Module, is_seekable, 20);
AT(In_Module, UsesOutputPlug, 24);
AT(In_Module, Config, 28);
AT(In_Module, About, 32);
AT(In_Module, Init, 36);
AT(In_Module, Quit, 40);
AT(In_Module, GetFileInfo, 44);
AT(In_Module, InfoBox, 48);
AT(In_Module, IsOurFile, 52);
AT(In_Module, Play, 56);
AT(In_Module, Pause, 60);
AT(In_Module, UnPause, 64);
AT(In_Module, IsPaused, 68);
AT(In_Module, Stop, 72);
AT(In_Module, GetLength, 76);
AT(In_Module, GetOutputTime, 80);
AT(In_Module, SetOutputTime, 84);
AT(In_Module, SetVolume, 88);
AT(In_Module, SetPan, 92);
AT(In_Module, SAVSAInit, 96);
AT(In_Module, SAVSADeInit, 100);
AT(In_Module, SAAddPCMData, 104);
AT(In_Module, SAGetMode, 108);
AT(In_Module, SAAdd, 112);
AT(In_Module, VSAAddPCMData, 116);
AT(In_Module, VSAGetMode, 120);
AT(In_Module, VSAAdd, 124);
AT(In_Module, VSASetInfo, 128);
AT(In_Module, dsp_isactive, 132);
AT(In_Module, dsp_dosamples, 136);
AT(In_Module, EQSet, 140);
AT(In_Module, SetInfo, 144);
AT(In_Module, outMod, 148);
static_assert(sizeof(In_Module) == 152, "In_Module size");

AT(Out_Module, version, 0);
AT(Out_Module, description, 4);
AT(Out_Module, id, 8);
AT(Out_Module, hMainWindow, 12);
AT(Out_Module, hDllInstance, 16);
AT(Out_Module, Config, 20);
AT(Out_Module, About, 24);
AT(Out_Module, Init, 28);
AT(Out_Module, Quit, 32);
AT(Out_Module, Open, 36);
AT(Out_Module, Close, 40);
AT(Out_Module, Write, 44);
AT(Out_Module, CanWrite, 48);
AT(Out_Module, IsPlaying, 52);
AT(Out_Module, Pause, 56);
AT(Out_Module, SetVolume, 60);
AT(Out_Module, SetPan, 64);
AT(Out_Module, Flush, 68);
AT(Out_Module, GetOutputTime, 72);
AT(Out_Module, GetWrittenTime, 76);
static_assert(sizeof(Out_Module) == 80, "Out_Module size");

static_assert(kInModuleVersion == 0x100, "the input-module version the player accepts");
