#pragma once
// Stream addresses "fm://10290 Europa+": the frequency in 10 kHz units after
// the prefix, then optionally a space and a station name for the playlist.

#include <cstddef>
#include <string>

constexpr const char* kAddressPrefix = "fm://";
constexpr size_t kAddressPrefixLength = 5;
// The player's title buffer, terminator included.
constexpr size_t kTitleBufferSize = 2048;
constexpr int kStreamLengthMs = -1000;

// Claimed only with the exact lower-case prefix.
bool IsStreamAddress(const char* address);

// The decimal digits that start at the sixth character; 0 when there are
// none or the address is shorter. A run too long for an int saturates, so
// the tuning step clamps it to the top of the band like any high value.
int AddressFrequency(const char* address);

// "Name (10290 MHz)" or "10290 MHz": the Frequency as written, not scaled.
std::string AddressTitle(const char* address);
// The same title in a caller's buffer of size characters with the
// terminator, cut short when it does not fit; nothing written for size 0.
// Allocates nothing, so it cannot fail.
void AddressTitle(const char* address, char* title, size_t size);
