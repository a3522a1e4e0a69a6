#pragma once
// How the core binds the hardware I/O driver at run time. The system loader
// uses the platform's library search for a bare name and loads a path as
// given, the library's own imports then found beside it (LoadLibrary and
// LoadLibraryEx, with the system's error box suppressed during the call;
// dlopen natively). Tests install their own,
// e.g. to map the bare name to the native simulated card.

#include <string>

class DriverLoader {
 public:
  virtual ~DriverLoader() = default;
  // nullptr when the library cannot be loaded.
  virtual void* Load(const std::string& name) = 0;
  // nullptr when the library has no such export.
  virtual void* Symbol(void* module, const char* name) = 0;
  virtual void Release(void* module) = 0;
};

DriverLoader& SystemDriverLoader();
// The loader in use: the system loader until SetDriverLoader installs another.
DriverLoader& CurrentDriverLoader();
// nullptr restores the system loader; returns the previous one.
DriverLoader* SetDriverLoader(DriverLoader* loader);
