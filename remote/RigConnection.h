#pragma once
// One network client's lines and the limits that close it: a line longer
// than kMaxRigLine, a minute without a byte, or more lines than a client
// that waits for its answers could send (a flood). Portable; the server
// feeds it what it received and the time.

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxRigLine = 1024;
constexpr uint32_t kRigIdleMs = 60000;
// A burst of kRigBurstLines, then kRigLinesPerSecond.
constexpr int kRigBurstLines = 200;
constexpr int kRigLinesPerSecond = 100;

enum class RigClose { None, LongLine, Idle, Flood };

class RigConnection {
 public:
  explicit RigConnection(uint32_t nowMs) : lastHeardMs_(nowMs), refilledMs_(nowMs) {}
  // The complete lines in data, in order; a line cut off at the end waits
  // for the rest. Once a limit is passed the client is closed and nothing
  // more is taken.
  std::vector<std::string> Feed(const char* data, size_t size, uint32_t nowMs);
  // Whether it has said nothing for too long.
  bool IdleAt(uint32_t nowMs);
  RigClose Closed() const { return closed_; }

 private:
  std::string partial_;
  uint32_t lastHeardMs_;
  uint32_t refilledMs_;
  int tokens_ = kRigBurstLines;
  RigClose closed_ = RigClose::None;
};
