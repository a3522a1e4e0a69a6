#include "tuner/DriverLoader.h"

#include "common/Installed.h"

namespace {
Installed<DriverLoader> loaders(&SystemDriverLoader);
}

DriverLoader& CurrentDriverLoader() {
  return loaders.Current();
}

DriverLoader* SetDriverLoader(DriverLoader* loader) {
  return loaders.Install(loader);
}
