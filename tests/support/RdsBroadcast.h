#pragma once
// A station's PS twice over, then its RadioText, as the card's chip hands
// the blocks on: enough for the decoder to confirm both.

#include <cstdint>
#include <string>
#include <vector>

#include "radio/RdsReading.h"

inline std::vector<RdsReading> RdsBroadcast(const std::string& ps, const std::string& text) {
  std::vector<RdsReading> blocks;
  auto group = [&](uint16_t b, uint16_t c, uint16_t d) {
    for (uint16_t information : {uint16_t{0xC201}, b, c, d}) {
      RdsReading reading;
      reading.number = static_cast<uint8_t>(blocks.size() % 4);
      reading.sync = true;
      reading.information = information;
      blocks.push_back(reading);
    }
  };
  auto pair = [](const std::string& s, size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
  };
  for (int round = 0; round < 2; ++round)
    for (int segment = 0; segment < 4; ++segment)
      group(static_cast<uint16_t>(segment), 0xE0CD, pair(ps, 2 * segment));
  std::string padded = text + "\r   ";
  for (int segment = 0; segment * 4 < static_cast<int>(padded.size()) - 3; ++segment)
    group(static_cast<uint16_t>((2 << 12) | segment), pair(padded, 4 * segment), pair(padded, 4 * segment + 2));
  return blocks;
}
