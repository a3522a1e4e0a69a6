#pragma once
// The process's one instance of a platform service (the host's boxes and
// pauses, the file system, the driver loader), which a test may replace:
// the platform's own until another is installed.

#include <utility>

template <typename Service>
class Installed {
 public:
  constexpr explicit Installed(Service& (*platform)()) : platform_(platform) {}
  Service& Current() const { return installed_ ? *installed_ : platform_(); }
  // nullptr gives the platform's back; returns the one installed before.
  Service* Install(Service* service) { return std::exchange(installed_, service); }

 private:
  Service& (*platform_)();
  Service* installed_ = nullptr;
};
