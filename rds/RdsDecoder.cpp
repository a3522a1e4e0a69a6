#include "rds/RdsDecoder.h"

#include <algorithm>

#include "rds/RdsBlock.h"
#include "rds/RdsText.h"

namespace rds {

namespace {
constexpr int kGroupPs = 0;
constexpr int kGroupRadioText = 2;
constexpr int kGroupClock = 4;
}  // namespace

void Decoder::Clear() {
  *this = Decoder();
}

unsigned Decoder::Take(const Block& block) {
  if (!block.sync || block.error >= 2) {
    nextBlock_ = 0;
    return kNothing;
  }
  int position = -1;
  switch (block.number) {
    case kBlockA:
      position = 0;
      break;
    case kBlockB:
      position = 1;
      break;
    case kBlockC:
    case kBlockCPrime:
      position = 2;
      break;
    case kBlockD:
      position = 3;
      break;
    default:
      break;
  }
  // An A always begins a group; anything out of order drops the one begun.
  if (position == 0) nextBlock_ = 0;
  if (position < 0 || position != nextBlock_) {
    nextBlock_ = 0;
    return kNothing;
  }
  group_[position] = block.information;
  if (position == 2) groupHasCPrime_ = block.number == kBlockCPrime;
  if (++nextBlock_ < 4) return kNothing;
  nextBlock_ = 0;
  return TakeGroup();
}

unsigned Decoder::Take(const RdsReading* readings, int count) {
  unsigned change = kNothing;
  for (int i = 0; i < count; ++i)
    change |= Take(Block{readings[i].number, readings[i].information, readings[i].error, readings[i].sync});
  return change;
}

unsigned Decoder::TakePi(uint16_t pi) {
  bool twice = piSeen_ && pi == piCandidate_;
  piCandidate_ = pi;
  piSeen_ = true;
  if (!twice || (station_.piKnown && station_.pi == pi)) return kNothing;
  unsigned change = kPiChanged;
  if (station_.piKnown) {
    Clear();
    change |= kCleared;
    piCandidate_ = pi;
    piSeen_ = true;
  }
  station_.piKnown = true;
  station_.pi = pi;
  return change;
}

unsigned Decoder::TakeGroup() {
  uint16_t b = group_[1];
  int type = b >> 12;
  bool versionB = (b >> 11) & 1;
  // A version B group repeats the PI in its C' block; C' elsewhere is wrong.
  if (versionB != groupHasCPrime_) return kNothing;
  unsigned change = TakePi(group_[0]);
  if (versionB && group_[2] != group_[0]) return change;
  // A group of a PI other than the station's is a stray: it changes nothing.
  if (station_.piKnown && group_[0] != station_.pi) return change;

  int pty = (b >> 5) & 0x1F;
  if (pty == ptyCandidate_ && station_.pty != pty) {
    station_.pty = pty;
    change |= kPtyChanged;
  }
  ptyCandidate_ = pty;
  station_.tp = (b >> 10) & 1;

  if (type == kGroupPs) {
    station_.ta = (b >> 4) & 1;
    change |= TakePs(b & 3, group_[3]);
  } else if (type == kGroupRadioText) {
    int flag = (b >> 4) & 1;
    int segment = b & 0xF;
    if (versionB) {
      uint8_t codes[2] = {static_cast<uint8_t>(group_[3] >> 8), static_cast<uint8_t>(group_[3])};
      change |= TakeRadioText(flag, segment, codes, 2);
    } else {
      uint8_t codes[4] = {static_cast<uint8_t>(group_[2] >> 8), static_cast<uint8_t>(group_[2]),
                          static_cast<uint8_t>(group_[3] >> 8), static_cast<uint8_t>(group_[3])};
      change |= TakeRadioText(flag, segment, codes, 4);
    }
  } else if (type == kGroupClock && !versionB) {
    change |= TakeClock(b, group_[2], group_[3]);
  }
  return change;
}

unsigned Decoder::TakePs(int segment, uint16_t pair) {
  for (int i = 0; i < 2; ++i) {
    int at = segment * 2 + i;
    uint8_t code = static_cast<uint8_t>(i == 0 ? pair >> 8 : pair);
    bool twice = psHeard_[at] && psCandidate_[at] == code;
    psCandidate_[at] = code;
    psHeard_[at] = true;
    if (!twice) continue;
    if (psOk_[at] && psConfirmed_[at] != code) {
      // Another name: every character must be heard twice again.
      std::fill(std::begin(psOk_), std::end(psOk_), false);
      std::fill(std::begin(psHeard_), std::end(psHeard_), false);
      psHeard_[at] = true;
    }
    psConfirmed_[at] = code;
    psOk_[at] = true;
  }
  if (!std::all_of(std::begin(psOk_), std::end(psOk_), [](bool ok) { return ok; })) return kNothing;
  std::string ps(std::begin(psConfirmed_), std::end(psConfirmed_));
  if (ps == station_.ps) return kNothing;
  station_.ps = ps;
  return kPsChanged;
}

unsigned Decoder::TakeRadioText(int flag, int segment, const uint8_t* codes, int count) {
  if (flag != rtFlag_) {
    rtFlag_ = flag;
    rtSegments_ = 0;
    std::fill(std::begin(rt_), std::end(rt_), ' ');
  }
  std::copy(codes, codes + count, rt_ + segment * count);
  rtSegments_ |= 1u << segment;
  int length = 16 * count;
  for (int at = 0; at < 16 * count; ++at) {
    if (!(rtSegments_ & (1u << (at / count)))) return kNothing;
    if (rt_[at] == kEndOfText) {
      length = at;
      break;
    }
  }
  std::string text(rt_, rt_ + length);
  text.erase(text.find_last_not_of(' ') + 1);
  if (text == station_.radioText) return kNothing;
  station_.radioText = text;
  return kRadioTextChanged;
}

unsigned Decoder::TakeClock(uint16_t b, uint16_t c, uint16_t d) {
  StationTime time;
  if (!DecodeClock(b, c, d, time)) return kNothing;
  if (clockHeard_ && time == lastClock_) return kNothing;  // the same minute again
  bool follows = clockHeard_ && time.utcMinutes == lastClock_.utcMinutes + 1 &&
                 time.offsetHalfHours == lastClock_.offsetHalfHours;
  clockHeard_ = true;
  lastClock_ = time;
  bool wasKnown = station_.timeKnown;
  station_.timeKnown = follows;
  if (follows) station_.time = time;
  return follows || wasKnown ? kTimeChanged : kNothing;
}

}  // namespace rds
