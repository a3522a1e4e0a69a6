#include "audio/win/AudioWin.h"

#include <memory>
#include <string>

#include "audio/win/DirectSoundReverb.h"
#include "audio/win/WinmmMixer.h"
#include "common/FileSystem.h"
#include "common/Settings.h"
#include "common/SettingsPath.h"
#include "common/win/SystemPaths.h"

namespace {
class WindowReverbMenu : public ReverbMenu {
 public:
  explicit WindowReverbMenu(HWND owner) : owner_(owner) {}
  ~WindowReverbMenu() override {
    if (menu_) DestroyMenu(menu_);
  }
  bool Create(int clientX, int clientY) override {
    point_ = {clientX, clientY};
    ClientToScreen(owner_, &point_);
    menu_ = CreatePopupMenu();
    return menu_ != nullptr;
  }
  void Append(unsigned command, const char* text) override { AppendMenuA(menu_, MF_STRING, command, text); }
  void CheckRadio(unsigned first, unsigned last, unsigned position) override {
    CheckMenuRadioItem(menu_, first, last, position, MF_BYPOSITION);
  }
  unsigned Track() override {
    unsigned command = static_cast<unsigned>(
        TrackPopupMenu(menu_, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point_.x,
                       point_.y, 0, owner_, nullptr));
    DestroyMenu(menu_);
    menu_ = nullptr;
    return command;
  }

 private:
  HWND owner_;
  HMENU menu_ = nullptr;
  POINT point_ = {};
};

}  // namespace

StreamSound& ProgramStreamSound() {
  static StreamSound stream;
  return stream;
}

std::vector<SoundStage*> ProgramSoundStages() {
  return ProgramStreamSound().Stages();
}

Mixer& ProgramMixer() {
  static WinmmMixer device;
  static Mixer mixer(device, ProgramReverb());
  [[maybe_unused]] static const bool streamed = (mixer.ServeByStream(&ProgramStreamSound()), true);
  return mixer;
}

namespace {
// Opening the sound device starts the system's audio service (75 ms and more
// under Wine), so it runs on a thread of its own while the panel's window is
// made; the reverb's first use waits for it.
class ReverbDevice {
 public:
  ~ReverbDevice() { Join(); }  // the process does not end inside the driver's start
  void Start() {
    if (started_) return;
    started_ = true;
    thread_ = CreateThread(nullptr, 0, Open, this, 0, nullptr);
    if (!thread_) set_ = CreateDirectSoundReverb();
  }
  std::unique_ptr<ReverbPropertySet> Take() {
    Join();
    return std::move(set_);
  }

 private:
  static DWORD WINAPI Open(void* self) {
    static_cast<ReverbDevice*>(self)->set_ = CreateDirectSoundReverb();
    return 0;
  }
  void Join() {
    if (!thread_) return;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }

  HANDLE thread_ = nullptr;
  bool started_ = false;
  std::unique_ptr<ReverbPropertySet> set_;
};

ReverbDevice& TheReverbDevice() {
  static ReverbDevice device;
  return device;
}
}  // namespace

Reverb& ProgramReverb() {
  static Reverb reverb;
  [[maybe_unused]] static const bool initialised =
      (reverb.InitReverb(TheReverbDevice().Take(),
                         [] {
                           // The program has chosen its file by now (a link's start passes over the
                           // current folder's): a second choice here would undo that.
                           if (!SettingsFile().Path().empty()) return;
                           SettingsFile().SetPath(ResolveSettingsPath(CurrentDirectoryPath(),
                                                                      ModuleFilePath(nullptr), FileExists));
                         },
                         &ProgramStreamSound().Reverb()),
       true);
  return reverb;
}

void InitReverb() {
  TheReverbDevice().Start();
}

bool ApplyReverb(int level) {
  return ProgramReverb().ApplyReverb(level);
}

bool ReverbAvailable() {
  return ProgramReverb().Available();
}

void ShowReverbMenu(HWND window, LPARAM point) {
  ShowReverbMenu(ProgramReverb(), window, point);
}

void ShowReverbMenu(Reverb& reverb, HWND window, LPARAM point) {
  WindowReverbMenu menu(window);
  reverb.ShowReverbMenu(menu, static_cast<uint32_t>(point));
}

void WindowMixerPanel::SendControlChange(MixerHandle handle, uint32_t controlId) {
  SendMessageA(window_, kMixerControlChange, static_cast<WPARAM>(handle), static_cast<LPARAM>(controlId));
}

void WindowMixerPanel::PostQuit() {
  PostQuitMessage(0);
}

LRESULT HandleMixerChange(WPARAM handle, LPARAM controlId) {
  ProgramMixer().OnControlChange(static_cast<MixerHandle>(handle), static_cast<uint32_t>(controlId));
  return 0;
}
