#include "remote/RigConnection.h"

#include <algorithm>

std::vector<std::string> RigConnection::Feed(const char* data, size_t size, uint32_t nowMs) {
  std::vector<std::string> lines;
  if (closed_ != RigClose::None) return lines;
  lastHeardMs_ = nowMs;
  uint32_t refill = (nowMs - refilledMs_) * kRigLinesPerSecond / 1000;
  if (refill > 0) {
    tokens_ = static_cast<int>(std::min<uint32_t>(kRigBurstLines, static_cast<uint32_t>(tokens_) + refill));
    refilledMs_ = nowMs;
  }
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\n') {
      if (partial_.size() == kMaxRigLine) {
        closed_ = RigClose::LongLine;
        return {};
      }
      partial_ += data[i];
      continue;
    }
    if (tokens_ == 0) {
      closed_ = RigClose::Flood;
      return {};
    }
    --tokens_;
    lines.push_back(std::move(partial_));
    partial_.clear();
  }
  return lines;
}

bool RigConnection::IdleAt(uint32_t nowMs) {
  if (closed_ == RigClose::None && nowMs - lastHeardMs_ >= kRigIdleMs) closed_ = RigClose::Idle;
  return closed_ == RigClose::Idle;
}
