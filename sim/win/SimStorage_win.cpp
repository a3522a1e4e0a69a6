#include <windows.h>

#include <string>

#include "common/win/SystemPaths.h"
#include "sim/SimStorage.h"

namespace {

// The lock word sits in the section beside the card. A spin lock, because a
// named mutex costs a trip to the Wine server on every register access,
// which would dwarf the work it guards (a few instructions).
struct SharedView {
  volatile LONG lock;
  SimCardState card;
};

// The section, opened when the process first touches the card and closed
// when the library is unloaded.
class SharedCard {
 public:
  SharedCard() {
    char named[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("ETHERON_SIM_CARD", named, sizeof named);
    std::string name = n > 0 && n < sizeof named ? named : "EtheronSimCard";
    section_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedView),
                                  name.c_str());
    if (section_) view_ = MapViewOfFile(section_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SharedView));
    // Without shared memory the card still works, seen by this process only.
    shared_ = view_ ? static_cast<SharedView*>(view_) : &local_;
  }
  ~SharedCard() {
    if (view_) UnmapViewOfFile(view_);
    if (section_) CloseHandle(section_);
  }
  void Lock() {
    while (InterlockedCompareExchange(&shared_->lock, 1, 0) != 0) Sleep(0);
  }
  void Unlock() { InterlockedExchange(&shared_->lock, 0); }
  SimCardState& State() { return shared_->card; }

 private:
  HANDLE section_ = nullptr;
  void* view_ = nullptr;
  SharedView local_{};
  SharedView* shared_ = nullptr;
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
  std::string text = ModuleFilePath(self);
  size_t slash = text.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
