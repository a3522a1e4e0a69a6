#include "FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {
constexpr size_t kNoLimit = static_cast<size_t>(-1);
thread_local size_t failAbove = kNoLimit;
}  // namespace

FailingAllocations::FailingAllocations(size_t above) {
  failAbove = above;
}
FailingAllocations::~FailingAllocations() {
  failAbove = kNoLimit;
}

void* operator new(size_t size) {
  if (size > failAbove) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
