#include <windows.h>

#include <string>

#include "sim/SimStorage.h"

namespace {

// The section and its lock, opened when the process first touches the card
// and closed when the library is unloaded.
class SharedCard {
 public:
  SharedCard() {
    char named[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("ETHERON_SIM_CARD", named, sizeof named);
    std::string name = n > 0 && n < sizeof named ? named : "EtheronSimCard";
    mutex_ = CreateMutexA(nullptr, FALSE, (name + ".lock").c_str());
    section_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SimCardState),
                                  name.c_str());
    if (section_) view_ = MapViewOfFile(section_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SimCardState));
    // Without shared memory the card still works, seen by this process only.
    state_ = view_ ? static_cast<SimCardState*>(view_) : &local_;
  }
  ~SharedCard() {
    if (view_) UnmapViewOfFile(view_);
    if (section_) CloseHandle(section_);
    if (mutex_) CloseHandle(mutex_);
  }
  void Lock() {
    if (mutex_) WaitForSingleObject(mutex_, INFINITE);
  }
  void Unlock() {
    if (mutex_) ReleaseMutex(mutex_);
  }
  SimCardState& State() { return *state_; }

 private:
  HANDLE mutex_ = nullptr;
  HANDLE section_ = nullptr;
  void* view_ = nullptr;
  SimCardState local_{};
  SimCardState* state_ = nullptr;
};

SharedCard& Card() {
  static SharedCard card;
  return card;
}

}  // namespace

CardLock::CardLock() {
  Card().Lock();
}
CardLock::~CardLock() {
  Card().Unlock();
}
SimCardState& CardLock::State() {
  return Card().State();
}

std::string SimLibraryDirectory() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&SimLibraryDirectory), &self);
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  std::string text(path, n);
  size_t slash = text.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
