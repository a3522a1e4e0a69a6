#pragma once
// Station addresses "fm://10290 Europa+": the frequency in 10 kHz units after
// the prefix, then optionally a space and the station's name, which is only a
// label. One grammar for every peer that hands one over: the player to the
// plug-in, a playlist or a list to the import, a browser's link to the
// program's command line.

#include <cstddef>
#include <string>

#include "radio/Frequency.h"

constexpr const char* kAddressPrefix = "fm://";
constexpr size_t kAddressPrefixLength = 5;
// Up to 9999.99 MHz: beyond any FM band, and within what the player's
// playlists and the links ever carry.
constexpr size_t kMaxAddressDigits = 6;

// The exact lower-case prefix: what the player hands to the plug-in, and
// the only form the plug-in claims.
bool IsStreamAddress(const char* address);
// The prefix in any letter case, as a scheme is read: how a list file or a
// link may write it.
bool HasAddressPrefix(const std::string& text);

// An address as the peers write it: the prefix (HasAddressPrefix), 1 to kMaxAddressDigits
// digits, then the end or a space and the label. A browser may add "/"
// after the digits and write the space as "%20"; both are taken. The label
// is returned as it stands (a caller cuts it to what it holds); false for
// anything else.
bool ReadStationAddress(const std::string& address, Frequency& frequency, std::string& label);

// "fm://10290 Europa+", or "fm://10290" for an empty label; the label is
// made one line (OneLine), so that it reads back as written.
std::string StationAddress(Frequency frequency, const std::string& label = {});

// The player's reading, which never refuses: the decimal digits that start
// at the sixth character; 0 when there are none or the address is shorter.
// A run too long for an int saturates, so the tuning step clamps it to the
// top of the band like any high value.
int AddressFrequency(const char* address);

// "Name (102.90 MHz)" or "102.90 MHz" for "fm://10290 Name" or "fm://10290".
std::string AddressTitle(const char* address);
// The same title in a caller's buffer of size characters with the
// terminator, cut short when it does not fit; nothing written for size 0.
// Allocates nothing, so it cannot fail.
void AddressTitle(const char* address, char* title, size_t size);
