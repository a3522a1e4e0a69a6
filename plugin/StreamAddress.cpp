#include "plugin/StreamAddress.h"

#include <climits>
#include <cstdio>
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

namespace {
// Hands the title's pieces to put, in order.
template <typename Put>
void WriteTitle(const char* address, Put&& put) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", AddressFrequency(address));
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
