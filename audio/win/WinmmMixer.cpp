#include "audio/win/WinmmMixer.h"

#include <windows.h>
#include <mmsystem.h>

#include "common/Text.h"

namespace {
HMIXEROBJ Object(MixerHandle handle) {
  return reinterpret_cast<HMIXEROBJ>(handle);
}

unsigned ReadLine(MixerHandle handle, MIXERLINEA& raw, DWORD flags, MixerLineInfo& line) {
  raw.cbStruct = sizeof raw;
  MMRESULT result = mixerGetLineInfoA(Object(handle), &raw, MIXER_OBJECTF_HMIXER | flags);
  if (result != MMSYSERR_NOERROR) return result;
  line.lineId = raw.dwLineID;
  line.componentType = raw.dwComponentType;
  line.connections = raw.cConnections;
  line.name = FieldText(raw.szName);
  return result;
}

MIXERCONTROLDETAILS Details(uint32_t controlId, unsigned channels, void* values) {
  MIXERCONTROLDETAILS details = {};
  details.cbStruct = sizeof details;
  details.dwControlID = controlId;
  details.cChannels = channels;
  details.cMultipleItems = 0;
  details.cbDetails = sizeof(int32_t);
  details.paDetails = values;
  return details;
}
}  // namespace

unsigned WinmmMixer::DeviceCount() {
  return mixerGetNumDevs();
}

unsigned WinmmMixer::Open(unsigned device, uintptr_t notifyTarget, MixerHandle& handle) {
  HMIXER mixer = nullptr;
  MMRESULT result = mixerOpen(&mixer, device, notifyTarget, 0, CALLBACK_WINDOW | MIXER_OBJECTF_MIXER);
  handle = result == MMSYSERR_NOERROR ? reinterpret_cast<MixerHandle>(mixer) : 0;
  return result;
}

void WinmmMixer::Close(MixerHandle handle) {
  mixerClose(reinterpret_cast<HMIXER>(handle));
}

unsigned WinmmMixer::GetDestinationCount(unsigned device, unsigned& destinations) {
  MIXERCAPSA caps = {};
  MMRESULT result = mixerGetDevCapsA(device, &caps, sizeof caps);
  destinations = result == MMSYSERR_NOERROR ? caps.cDestinations : 0;
  return result;
}

unsigned WinmmMixer::GetDestination(MixerHandle handle, unsigned destination, MixerLineInfo& line) {
  MIXERLINEA raw = {};
  raw.dwDestination = destination;
  return ReadLine(handle, raw, MIXER_GETLINEINFOF_DESTINATION, line);
}

unsigned WinmmMixer::GetSource(MixerHandle handle, unsigned destination, unsigned source,
                               MixerLineInfo& line) {
  MIXERLINEA raw = {};
  raw.dwDestination = destination;
  raw.dwSource = source;
  return ReadLine(handle, raw, MIXER_GETLINEINFOF_SOURCE, line);
}

unsigned WinmmMixer::GetControlByType(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                      MixerControlInfo& control) {
  MIXERCONTROLA raw = {};
  MIXERLINECONTROLSA request = {};
  request.cbStruct = sizeof request;
  request.dwLineID = lineId;
  request.dwControlType = controlType;
  request.cControls = 1;
  request.cbmxctrl = sizeof raw;
  request.pamxctrl = &raw;
  MMRESULT result = mixerGetLineControlsA(Object(handle), &request,
                                          MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
  control.controlId = raw.dwControlID;
  control.controlType = raw.dwControlType;
  control.flags = raw.fdwControl;
  control.name = FieldText(raw.szName);
  control.minimum = raw.Bounds.lMinimum;
  control.maximum = raw.Bounds.lMaximum;
  return result;
}

unsigned WinmmMixer::GetDetails(MixerHandle handle, uint32_t controlId, unsigned channels, int32_t* values) {
  MIXERCONTROLDETAILS details = Details(controlId, channels, values);
  return mixerGetControlDetailsA(Object(handle), &details,
                                 MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
}

unsigned WinmmMixer::SetDetails(MixerHandle handle, uint32_t controlId, unsigned channels,
                                const int32_t* values) {
  MIXERCONTROLDETAILS details = Details(controlId, channels, const_cast<int32_t*>(values));
  return mixerSetControlDetails(Object(handle), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
}
