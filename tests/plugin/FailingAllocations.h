#pragma once
// Lets allocations fail on the calling thread, as when memory runs out in the
// middle of a call: while one lives, every allocation of more than the given
// number of bytes throws std::bad_alloc. The test binary's operator new is
// replaced for this (FailingAllocations.cpp).

#include <cstddef>

class FailingAllocations {
 public:
  explicit FailingAllocations(size_t above);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};
