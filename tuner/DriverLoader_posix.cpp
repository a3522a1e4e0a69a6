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
  // Never destroyed: the program's card is a static too, and its destructor
  // releases the driver through this loader at exit, in whatever order the
  // statics go.
  static DlopenLoader* loader = new DlopenLoader;
  return *loader;
}
