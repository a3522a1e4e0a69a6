#pragma once
// The plug-in's own TunerCard behind the play sequence's card interface.

#include <memory>
#include <string>

#include "plugin/RadioPlugin.h"

// Reads the two profile names and records from the settings file (the card
// record without "Delay": the plug-in's pause is fixed) and opens a new card
// with them through the driver `driver` names, for the plug-in's use
// (kPluginCardUse). It writes no settings.
std::unique_ptr<RadioCard> OpenTunerCard(const std::string& driver);
