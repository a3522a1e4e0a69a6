#include "plugin/StreamAddress.h"

#include <climits>
#include <cstring>

bool IsStreamAddress(const char* address) {
  return address && std::strncmp(address, kAddressPrefix, kAddressPrefixLength) == 0;
}

namespace {
// Whatever the first five characters are, they are passed over; a shorter
// address leaves nothing.
const char* AfterPrefix(const char* address) {
  size_t length = address ? std::strlen(address) : 0;
  return length < kAddressPrefixLength ? "" : address + kAddressPrefixLength;
}
}  // namespace

int AddressFrequency(const char* address) {
  long long value = 0;
  for (const char* p = AfterPrefix(address); *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

std::string AddressTitle(const char* address) {
  std::string number = std::to_string(AddressFrequency(address));
  const char* space = std::strchr(AfterPrefix(address), ' ');
  if (!space) return number + " MHz";
  return std::string(space + 1) + " (" + number + " MHz)";
}

void AddressTitle(const char* address, char* title, size_t size) {
  if (!title || size == 0) return;
  std::string text = AddressTitle(address);
  size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(title, text.data(), n);
  title[n] = '\0';
}
