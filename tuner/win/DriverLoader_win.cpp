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
    const std::wstring wide = WideFromUtf8(name);
    // A path found elsewhere than the system's search (the plug-in's, in
    // the program's folder): the driver's own imports resolve beside it.
    HMODULE module = name.find_first_of("\\/") == std::string::npos
                         ? LoadLibraryW(wide.c_str())
                         : LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
