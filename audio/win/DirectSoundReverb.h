#pragma once
// The reverb property set of the default DirectSound device, reached through
// a silent anchor buffer; nullptr when any step of the way fails.

#include <memory>

#include "audio/Reverb.h"

std::unique_ptr<ReverbPropertySet> CreateDirectSoundReverb();
