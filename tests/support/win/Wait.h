#pragma once
// How Wine tests wait: for what they check, with the suite's long bound,
// never for a guessed time. A loaded machine may take long; a fault still
// fails, only later.

#include <windows.h>

#include <functional>

// The suite's long wait: a bound for what a loaded machine still does, never
// a guess at how long it takes; every wait ends as soon as its check holds.
constexpr DWORD kWaitMs = 15000;

// True as soon as done() is, false once `ms` have passed without it.
inline bool WaitFor(const std::function<bool()>& done, DWORD ms = kWaitMs) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(20))
    if (done()) return true;
  return done();
}
