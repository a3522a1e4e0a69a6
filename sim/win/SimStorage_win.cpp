#include <windows.h>

#include <string>

#include "common/win/SystemPaths.h"
#include "sim/SimStorage.h"

namespace {

// The card's lock is a named mutex beside the section, not a spin lock in
// it: the system releases a mutex whose holder ends (killed in the middle
// of a register access), where a lock word would stay set and freeze every
// other process on the card. It costs a trip to the Wine server per access,
// small beside the I2C pause that follows each transfer.
struct SharedView {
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
    mutex_ = CreateMutexA(nullptr, FALSE, view_ ? (name + ".Lock").c_str() : nullptr);
    if (!mutex_) mutex_ = CreateMutexA(nullptr, FALSE, nullptr);
  }
  ~SharedCard() {
    if (view_) UnmapViewOfFile(view_);
    if (section_) CloseHandle(section_);
    if (mutex_) CloseHandle(mutex_);
  }
  // WAIT_ABANDONED hands over the lock of a process that ended holding it;
  // the card's state is plain registers, each write whole, so it stays usable.
  void Lock() { WaitForSingleObject(mutex_, INFINITE); }
  void Unlock() { ReleaseMutex(mutex_); }
  SimCardState& State() { return shared_->card; }

 private:
  HANDLE section_ = nullptr;
  HANDLE mutex_ = nullptr;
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
