#include "radio/StationAddress.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/Text.h"

namespace {

// The run of decimal digits at text, saturating at INT_MAX; count says how
// many there were.
int ScanDigits(const char* text, size_t& count) {
  long long value = 0;
  for (count = 0; text[count] >= '0' && text[count] <= '9'; ++count) {
    value = value * 10 + (text[count] - '0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(value);
}

// Whatever the first five characters are, they are passed over; a shorter
// address leaves nothing.
const char* AfterPrefix(const char* address) {
  size_t length = address ? std::strlen(address) : 0;
  return length < kAddressPrefixLength ? "" : address + kAddressPrefixLength;
}

}  // namespace

bool IsStreamAddress(const char* address) {
  return address && std::strncmp(address, kAddressPrefix, kAddressPrefixLength) == 0;
}

bool HasAddressPrefix(const std::string& text) {
  return StartsWithNoCase(text, kAddressPrefix);
}

bool ReadStationAddress(const std::string& address, Frequency& frequency, std::string& label) {
  if (!HasAddressPrefix(address)) return false;
  size_t digits = 0;
  int value = ScanDigits(address.c_str() + kAddressPrefixLength, digits);
  if (digits == 0 || digits > kMaxAddressDigits) return false;
  std::string rest = address.substr(kAddressPrefixLength + digits);
  if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  if (rest.empty())
    label.clear();
  else if (rest[0] == ' ')
    label = rest.substr(1);
  else if (rest.compare(0, 3, "%20") == 0)
    label = rest.substr(3);
  else
    return false;
  frequency = value;
  return true;
}

std::string StationAddress(Frequency frequency, const std::string& label) {
  std::string address = kAddressPrefix + std::to_string(frequency);
  std::string line = OneLine(label);
  return line.empty() ? address : address + " " + line;
}

int AddressFrequency(const char* address) {
  size_t digits = 0;
  return ScanDigits(AfterPrefix(address), digits);
}

namespace {
// Hands the title's pieces to put, in order.
template <typename Put>
void WriteTitle(const char* address, Put&& put) {
  // The address counts 10 kHz; the title says MHz. Formatted on the stack:
  // the player's buffer takes no allocation.
  Frequency f = AddressFrequency(address);
  char number[16];
  std::snprintf(number, sizeof number, "%d.%02d", f / 100, f % 100);
  const char* space = std::strchr(AfterPrefix(address), ' ');
  if (!space) {
    put(number);
    put(" MHz");
    return;
  }
  put(space + 1);
  put(" (");
  put(number);
  put(" MHz)");
}
}  // namespace

std::string AddressTitle(const char* address) {
  std::string title;
  WriteTitle(address, [&](const char* piece) { title += piece; });
  return title;
}

void AddressTitle(const char* address, char* title, size_t size) {
  if (!title || size == 0) return;
  // Straight into the player's buffer: no allocation that could fail.
  size_t n = 0;
  WriteTitle(address, [&](const char* piece) {
    while (*piece && n + 1 < size) title[n++] = *piece++;
  });
  title[n] = '\0';
}
