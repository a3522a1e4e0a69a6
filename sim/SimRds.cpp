#include "sim/SimRds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "common/Text.h"
#include "rds/RdsBlock.h"
#include "rds/RdsProgramme.h"
#include "rds/RdsText.h"

namespace {

constexpr int kAfFiller = 205;
constexpr int kAfCountBase = 224;
constexpr int64_t kMinuteUs = 60000000;

int64_t GroupStartUs(int64_t group) {
  // 4 blocks of 26 bits at 1187.5 bit/s.
  return group * 4 * kSimRdsUsPerUnit / kSimRdsBlocksPerUnit;
}

bool MinuteStarts(int64_t group) {
  return group > 0 && GroupStartUs(group) / kMinuteUs != GroupStartUs(group - 1) / kMinuteUs;
}

int TextLength(const SimRds& rds) {
  return static_cast<int>(strnlen(rds.radioText, SIM_RDS_RT));
}

int TextSegments(const SimRds& rds) {
  int length = TextLength(rds);
  return length == SIM_RDS_RT ? 16 : (length + 1 + 3) / 4;
}

uint8_t TextCode(const SimRds& rds, int at) {
  int length = TextLength(rds);
  if (at < length) return static_cast<uint8_t>(rds.radioText[at]);
  return at == length ? rds::kEndOfText : ' ';
}

int AfCode(int32_t frequency) {
  int code = (frequency - 8750) / 10;
  return code >= 1 && code <= 204 ? code : kAfFiller;
}

// The n-th pair of the AF list: its count and the first frequency, then
// the others two by two.
uint16_t AfPair(const SimRds& rds, int64_t n) {
  if (rds.afCount <= 0) return (kAfCountBase << 8) | kAfFiller;
  int count = std::min(rds.afCount, SIM_RDS_AFS);
  int pair = static_cast<int>(n % (count / 2 + 1));
  int first = pair == 0 ? kAfCountBase + count : AfCode(rds.af[2 * pair - 1]);
  int second = pair == 0 ? AfCode(rds.af[0]) : 2 * pair < count ? AfCode(rds.af[2 * pair]) : kAfFiller;
  return static_cast<uint16_t>((first << 8) | second);
}

uint16_t Pair(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>((high << 8) | low);
}

}  // namespace

SimRds SimDefaultRds(const char* name, int32_t frequency) {
  SimRds rds{};
  rds.on = 1;
  uint32_t hash = 2166136261u;  // FNV-1a of the name
  for (const char* c = name; c && *c; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
  rds.pi = 0xD000 | (hash & 0x0FFF);
  rds.ct = 1;
  std::string ps = UpperAscii(SimRdsCodes(name ? name : ""));
  for (int i = 0; i < SIM_RDS_PS; ++i) rds.ps[i] = i < static_cast<int>(ps.size()) ? ps[i] : ' ';
  char text[SIM_RDS_RT + 1];
  std::snprintf(text, sizeof text, "%s on %d.%02d MHz", name ? name : "", frequency / 100, frequency % 100);
  std::string codes = SimRdsCodes(text);
  std::strncpy(rds.radioText, codes.c_str(), SIM_RDS_RT);
  return rds;
}

std::string SimRdsCodes(const std::string& text) {
  std::string codes;
  for (char c : text) {
    unsigned point = static_cast<uint8_t>(c);
    if (point == 0x80) point = 0x20AC;  // the one Windows-1252 letter the table has outside Latin-1
    uint8_t code = rds::CodeOf(point);
    codes += static_cast<char>(code ? code : '?');
  }
  return codes;
}

uint32_t SimRdsBlock(const SimRds& rds, int64_t n) {
  int64_t group = n / 4;
  int position = static_cast<int>(n % 4);
  if (position == 0) return rds::EncodeBlock(static_cast<uint16_t>(rds.pi), rds::kBlockA);

  bool withText = rds.radioText[0] != 0;
  int slot = static_cast<int>(group % 3);
  uint16_t b = static_cast<uint16_t>(((rds.tp & 1) << 10) | ((rds.pty & 0x1F) << 5));
  uint16_t c = 0, d = 0;
  if (rds.ct && MinuteStarts(group)) {
    // The minute the group begins in, in UTC, from the system's clock.
    auto wall = std::chrono::system_clock::now().time_since_epoch();
    int64_t minutes = std::chrono::duration_cast<std::chrono::minutes>(wall).count();
    int64_t mjd = rds::kUnixEpochMjd + minutes / 1440;
    int hour = static_cast<int>(minutes / 60 % 24), minute = static_cast<int>(minutes % 60);
    b |= (4 << 12) | ((mjd >> 15) & 3);
    c = static_cast<uint16_t>(((mjd & 0x7FFF) << 1) | (hour >> 4));
    d = static_cast<uint16_t>(((hour & 0xF) << 12) | (minute << 6));
  } else if (slot == 2 && withText) {
    int segment = static_cast<int>(group / 3 % TextSegments(rds));
    b |= (2 << 12) | ((rds.textFlag & 1) << 4) | segment;
    c = Pair(TextCode(rds, 4 * segment), TextCode(rds, 4 * segment + 1));
    d = Pair(TextCode(rds, 4 * segment + 2), TextCode(rds, 4 * segment + 3));
  } else {
    int64_t sent = withText ? group / 3 * 2 + slot : group;
    int segment = static_cast<int>(sent % 4);
    b |= ((rds.ta & 1) << 4) | (1 << 3) | segment;  // music
    c = AfPair(rds, sent / 4);
    d = Pair(static_cast<uint8_t>(rds.ps[2 * segment]), static_cast<uint8_t>(rds.ps[2 * segment + 1]));
  }
  if (position == 1) return rds::EncodeBlock(b, rds::kBlockB);
  if (position == 2) return rds::EncodeBlock(c, rds::kBlockC);
  return rds::EncodeBlock(d, rds::kBlockD);
}

bool SimReadRdsEntry(const std::string& key, const std::string& value, SimRds* rds) {
  std::string text = TrimSpaces(value);
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 0);
  bool isNumber = !text.empty() && *end == 0;
  if (EqualNoCase(key, "PS")) {
    std::string codes = SimRdsCodes(text);
    for (int i = 0; i < SIM_RDS_PS; ++i) rds->ps[i] = i < static_cast<int>(codes.size()) ? codes[i] : ' ';
    return true;
  }
  if (EqualNoCase(key, "RT")) {
    std::string codes = SimRdsCodes(text);
    std::memset(rds->radioText, 0, sizeof rds->radioText);
    std::strncpy(rds->radioText, codes.c_str(), SIM_RDS_RT);
    return true;
  }
  if (EqualNoCase(key, "RTFlag")) {
    if (!EqualNoCase(text, "A") && !EqualNoCase(text, "B")) return false;
    rds->textFlag = EqualNoCase(text, "B") ? 1 : 0;
    return true;
  }
  if (EqualNoCase(key, "AF")) {
    std::istringstream words(text);
    std::string word;
    rds->afCount = 0;
    while (words >> word && rds->afCount < SIM_RDS_AFS) rds->af[rds->afCount++] = TextToNumber(word);
    return true;
  }
  if (EqualNoCase(key, "RdsErrors")) {
    double rate = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !(rate >= 0 && rate <= 1)) return false;
    rds->errorsPerMillion = static_cast<int32_t>(rate * 1e6 + 0.5);
    return true;
  }
  struct Field {
    const char* key;
    int32_t SimRds::*field;
    long highest;
  };
  static const Field kFields[] = {{"RDS", &SimRds::on, 1}, {"PTY", &SimRds::pty, 31}, {"TP", &SimRds::tp, 1},
                                  {"TA", &SimRds::ta, 1},  {"CT", &SimRds::ct, 1}};
  if (EqualNoCase(key, "PI")) {
    if (!isNumber || number < 0 || number > 0xFFFF) return false;
    rds->pi = static_cast<uint32_t>(number);
    return true;
  }
  for (const Field& field : kFields) {
    if (!EqualNoCase(key, field.key)) continue;
    if (!isNumber || number < 0 || number > field.highest) return false;
    rds->*field.field = static_cast<int32_t>(number);
    return true;
  }
  return false;
}
