#pragma once
// Reads a WAV file as a strict player does: chunks walked within the RIFF
// size, the data chunk's size believed, the cues with their labels.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WavContents {
  bool valid = false;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint16_t bitsPerSample = 0;
  std::string data;
  std::vector<std::pair<uint32_t, std::string>> cues;  // sample, label
  // Each cue's play-order position beside its sample offset: with one data
  // chunk and no playlist, a player seeks by either, so they must agree.
  bool cuePositionsAgree = true;
};

inline WavContents ReadWav(const std::string& file) {
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(file[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(file[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(file[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(file[at + 3])) << 24;
  };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(u32(at) & 0xFFFF); };
  WavContents wav;
  if (file.size() < 12 || file.compare(0, 4, "RIFF") || file.compare(8, 4, "WAVE")) return wav;
  size_t end = 8 + static_cast<size_t>(u32(4));
  if (end > file.size()) return wav;
  std::map<uint32_t, uint32_t> cueSample;
  std::map<uint32_t, std::string> labels;
  bool fmt = false, data = false;
  for (size_t at = 12; at < end;) {
    if (at + 8 > end) return wav;
    std::string id = file.substr(at, 4);
    size_t size = u32(at + 4), body = at + 8;
    if (body + size > end) return wav;
    if (id == "fmt ") {
      if (size < 16 || u16(body) != 1) return wav;
      wav.channels = u16(body + 2);
      wav.samplesPerSec = u32(body + 4);
      wav.bitsPerSample = u16(body + 14);
      fmt = true;
    } else if (id == "data") {
      wav.data = file.substr(body, size);
      data = true;
    } else if (id == "cue ") {
      uint32_t n = u32(body);
      if (4 + 24ull * n > size) return wav;
      for (uint32_t i = 0; i < n; ++i) {
        size_t point = body + 4 + 24 * i;
        cueSample[u32(point)] = u32(point + 20);
        if (u32(point + 4) != u32(point + 20)) wav.cuePositionsAgree = false;
      }
    } else if (id == "LIST" && size >= 4 && file.compare(body, 4, "adtl") == 0) {
      for (size_t s = body + 4; s + 8 <= body + size;) {
        size_t len = u32(s + 4);
        if (s + 8 + len > body + size) return wav;
        if (file.compare(s, 4, "labl") == 0 && len >= 4)
          labels[u32(s + 8)] = std::string(file.c_str() + s + 12);
        s += 8 + len + (len & 1);
      }
    }
    at = body + size + (size & 1);
  }
  for (auto& [id, sample] : cueSample) wav.cues.push_back({sample, labels[id]});
  wav.valid = fmt && data;
  return wav;
}
