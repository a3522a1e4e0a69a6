#include <windows.h>

#include "panel/win/EtheronApp.h"

namespace {
EtheronApp application;
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return application.Run(instance);
}
