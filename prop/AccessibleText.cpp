#include "prop/AccessibleText.h"

#include <cstdio>

namespace {

// A name padded with spaces or control characters would be read aloud as
// pauses or noise.
std::string Trimmed(const std::string& s) {
  auto blank = [](unsigned char c) { return c <= ' '; };
  size_t first = 0, last = s.size();
  while (first < last && blank(s[first])) ++first;
  while (last > first && blank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

}  // namespace

// Two decimals always: a reader says "102.90" as the display shows it, and
// "102.9" would read as a different kind of number beside it.
std::string SpokenFrequency(Frequency frequency, const std::string& channelName) {
  Frequency f = ClampFrequency(frequency);
  std::string text = MhzText(f) + " megahertz";
  std::string name = Trimmed(channelName);
  return name.empty() ? text : text + (", " + name);
}
