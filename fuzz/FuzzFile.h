#pragma once
// A file of the fuzzing process's own, rewritten for each input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline const std::string& FuzzFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/etheron-fuzz-XXXXXX";
    const char* made = mkdtemp(name);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

inline std::string WriteFuzzFile(const std::string& name, const std::string& content) {
  std::string path = FuzzFolder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}

inline std::string ReadFuzzFile(const std::string& path) {
  std::string content;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return content;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
  std::fclose(f);
  return content;
}

// Fails the run with a message libFuzzer keeps beside the input.
#define FUZZ_CHECK(cond)                                                                 \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
