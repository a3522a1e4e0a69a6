#include <dlfcn.h>

#include "tuner/DriverLoader.h"

namespace {
class DlopenLoader : public DriverLoader {
 public:
  void* Load(const std::string& name) override { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }
  void* Symbol(void* module, const char* name) override { return dlsym(module, name); }
  void Release(void* module) override { dlclose(module); }
};
}  // namespace

DriverLoader& SystemDriverLoader() {
  static DlopenLoader loader;
  return loader;
}
