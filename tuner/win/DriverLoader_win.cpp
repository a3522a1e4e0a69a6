#include <windows.h>

#include "common/win/WideText.h"
#include "tuner/DriverLoader.h"

namespace {
class LibraryLoader : public DriverLoader {
 public:
  void* Load(const std::string& name) override {
    // Without this a missing library would stop the program with the
    // system's own box before the caller can report it.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(WideFromUtf8(name).c_str());
    SetErrorMode(previous);
    return module;
  }
  void* Symbol(void* module, const char* name) override {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
  }
  void Release(void* module) override { FreeLibrary(static_cast<HMODULE>(module)); }
};
}  // namespace

DriverLoader& SystemDriverLoader() {
  // Never destroyed: the program's card is a static too, and its destructor
  // releases the driver through this loader at exit, in whatever order the
  // statics go.
  static LibraryLoader* loader = new LibraryLoader;
  return *loader;
}
