// Stands in for the system's icacls.exe, whose Wine build changes nothing:
// appends its command line to the file ETHERON_ICACLS_LOG names, one line a
// call, so that a test sees which rights Setup grants on which files. With
// ETHERON_ICACLS_FAIL set it fails as icacls does on a refused change.
#include <windows.h>

#include <cstdio>

int main() {
  char log[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("ETHERON_ICACLS_LOG", log, sizeof log)) return 1;
  FILE* f = std::fopen(log, "ab");
  if (!f) return 1;
  std::fprintf(f, "%s\n", GetCommandLineA());
  std::fclose(f);
  return GetEnvironmentVariableA("ETHERON_ICACLS_FAIL", nullptr, 0) ? 5 : 0;
}
