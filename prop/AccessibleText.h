#pragma once
// What a screen reader says for the skinned displays: words it speaks well
// rather than the glyphs they show.

#include <string>

#include "radio/Frequency.h"

// "102.90 megahertz, Europa+"; without a channel name (or a blank one) just
// "102.90 megahertz".
std::string SpokenFrequency(Frequency frequency, const std::string& channelName = {});
