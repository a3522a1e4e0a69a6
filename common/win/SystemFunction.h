#pragma once
// A system library's function looked up when first needed, so that a
// library only some features use (the sound device, the file dialogs, the
// shell, accessibility) is not loaded, nor initialised, at every start.
// nullptr when the library or the function is missing; the library stays
// loaded for the rest of the process.

#include <windows.h>

template <typename Fn>
Fn SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  // Through void* as the documented way from FARPROC to the real signature.
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
