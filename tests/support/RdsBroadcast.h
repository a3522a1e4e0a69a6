#pragma once
// RDS groups of one station as the card's chip hands the blocks on.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "radio/RdsReading.h"

// Groups of one station (blocks B, C, D after its PI).
inline std::vector<RdsReading> RdsReadings(const std::vector<std::array<uint16_t, 3>>& groups) {
  std::vector<RdsReading> blocks;
  for (const auto& g : groups) {
    for (uint16_t information : {uint16_t{0xC201}, g[0], g[1], g[2]}) {
      RdsReading reading;
      reading.number = static_cast<uint8_t>(blocks.size() % 4);
      reading.sync = true;
      reading.information = information;
      blocks.push_back(reading);
    }
  }
  return blocks;
}

inline uint16_t RdsPair(const std::string& s, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
}

// A station's PS twice over, then its RadioText: enough for the decoder to
// confirm both.
inline std::vector<RdsReading> RdsBroadcast(const std::string& ps, const std::string& text) {
  std::vector<std::array<uint16_t, 3>> groups;
  for (int round = 0; round < 2; ++round)
    for (int segment = 0; segment < 4; ++segment)
      groups.push_back({static_cast<uint16_t>(segment), 0xE0CD, RdsPair(ps, 2 * segment)});
  std::string padded = text + "\r   ";
  for (int segment = 0; segment * 4 < static_cast<int>(padded.size()) - 3; ++segment)
    groups.push_back({static_cast<uint16_t>((2 << 12) | segment), RdsPair(padded, 4 * segment),
                      RdsPair(padded, 4 * segment + 2)});
  return RdsReadings(groups);
}
