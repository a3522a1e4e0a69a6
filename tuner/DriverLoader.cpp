#include "tuner/DriverLoader.h"

namespace {
DriverLoader* installed = nullptr;
}

DriverLoader& CurrentDriverLoader() {
  return installed ? *installed : SystemDriverLoader();
}

DriverLoader* SetDriverLoader(DriverLoader* loader) {
  DriverLoader* previous = installed;
  installed = loader;
  return previous;
}
