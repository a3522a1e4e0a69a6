// The skinned controls as a screen reader sees them: read from another
// process through oleacc, their events caught by an out-of-context WinEvent
// hook. First a window of every kind in a host process, then the real
// front panel.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AccessibleHost.h"
#include "EtheronDriver.h"
#include "win/SimCardControl.h"

namespace {

struct Seen {
  bool found = false;
  LONG role = 0;
  std::string name;
  std::string value;  // "<none>" when the object has no value
  LONG state = 0;
};

std::string Narrow(BSTR s) {
  std::string out(s ? WideCharToMultiByte(CP_ACP, 0, s, -1, nullptr, 0, nullptr, nullptr) : 1, '\0');
  if (s) WideCharToMultiByte(CP_ACP, 0, s, -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.pop_back();
  return out;
}

// What a screen reader reads of a window's client object.
Seen Read(HWND hwnd) {
  Seen seen;
  IAccessible* object = nullptr;
  if (FAILED(
          AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object))))
    return seen;
  seen.found = true;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4) seen.role = v.lVal;
  VariantInit(&v);
  if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4) seen.state = v.lVal;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text))) seen.name = Narrow(text);
  SysFreeString(text);
  text = nullptr;
  seen.value = object->get_accValue(self, &text) == S_OK ? Narrow(text) : "<none>";
  SysFreeString(text);
  object->Release();
  return seen;
}

// The events of one process, as an out-of-context hook delivers them: in
// this thread's messages, so every wait pumps.
struct Events {
  static std::vector<std::pair<DWORD, HWND>>& Got() {
    static std::vector<std::pair<DWORD, HWND>> got;
    return got;
  }
  static void CALLBACK Hook(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) Got().push_back({event, hwnd});
  }
  explicit Events(DWORD pid) {
    Got().clear();
    hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Hook, pid, 0,
                           WINEVENT_OUTOFCONTEXT);
  }
  ~Events() {
    if (hook) UnhookWinEvent(hook);
  }
  static bool Saw(DWORD event, HWND hwnd) {
    for (auto& e : Got())
      if (e.first == event && e.second == hwnd) return true;
    return false;
  }
  HWINEVENTHOOK hook = nullptr;
};

bool WaitPumping(const std::function<bool()>& done) {
  return WaitFor([&] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return done();
  });
}

class Reader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  static void TearDownTestSuite() { CoUninitialize(); }
};

class SkinnedHost : public Reader {
 protected:
  void SetUp() override {
    host_ = std::make_unique<Process>(BuildPath(ACCESSIBLE_HOST_EXE), BuildPath(ACCESSIBLE_HOST_DIR));
    ASSERT_TRUE(host_->started);
    ASSERT_TRUE(WaitFor([&] {
      window_ = FindProcessWindow(host_->pi.dwProcessId, "#32770", kAccessibleHostTitle);
      return window_ && IsWindowVisible(window_);
    }));
  }
  void TearDown() override {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (host_) host_->WaitExit();
  }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  void Post(UINT msg, WPARAM wParam = 0) const { PostThreadMessageA(host_->pi.dwThreadId, msg, wParam, 0); }

  std::unique_ptr<Process> host_;
  HWND window_ = nullptr;
};

TEST_F(SkinnedHost, EachKindTellsItsRoleNameValueAndState) {
  struct {
    int id;
    LONG role;
    const char* name;
    const char* value;
    LONG set;    // state bits that must be on
    LONG clear;  // and off
  } cases[] = {
      {1200, ROLE_SYSTEM_PUSHBUTTON, "Stereo", "<none>", STATE_SYSTEM_CHECKED, STATE_SYSTEM_UNAVAILABLE},
      {1205, ROLE_SYSTEM_PUSHBUTTON, "About", "<none>", STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_CHECKED},
      {1011, ROLE_SYSTEM_STATICTEXT, "Europa+", "<none>", STATE_SYSTEM_READONLY, STATE_SYSTEM_FOCUSABLE},
      {2000, ROLE_SYSTEM_STATICTEXT, "102.90", "<none>", STATE_SYSTEM_READONLY, STATE_SYSTEM_FOCUSABLE},
      {3001, ROLE_SYSTEM_SLIDER, "Sl1", "42", 0, STATE_SYSTEM_UNAVAILABLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Seen seen = Read(Item(c.id));
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.role, c.role);
    EXPECT_EQ(seen.name, c.name);
    EXPECT_EQ(seen.value, c.value);
    EXPECT_EQ(seen.state & c.set, c.set) << std::hex << seen.state;
    EXPECT_EQ(seen.state & c.clear, 0) << std::hex << seen.state;
  }
}

TEST_F(SkinnedHost, TheLcdSpeaksTheFrequencyAndEveryChangeIsAnnounced) {
  Events events(host_->pi.dwProcessId);
  ASSERT_TRUE(events.hook);
  HWND lcd = Item(2000);

  Post(kSpeak, 10290);
  EXPECT_TRUE(WaitPumping([&] { return Events::Saw(EVENT_OBJECT_NAMECHANGE, lcd); }));
  EXPECT_EQ(Read(lcd).name, "102.90 megahertz, Europa+");
  EXPECT_EQ(Read(lcd).role, ROLE_SYSTEM_STATICTEXT);

  // A new shown text does not override the spoken name; clearing it does.
  SendMessageA(lcd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("87.50"));
  EXPECT_EQ(Read(lcd).name, "102.90 megahertz, Europa+");
  Events::Got().clear();
  Post(kUnspeak);
  EXPECT_TRUE(WaitPumping([&] { return Events::Saw(EVENT_OBJECT_NAMECHANGE, lcd); }));
  EXPECT_EQ(Read(lcd).name, "87.50");

  // The button's default action presses it; the slider's moves are values.
  HWND stereo = Item(1200), volume = Item(3001);
  IAccessible* object = nullptr;
  ASSERT_HRESULT_SUCCEEDED(
      AccessibleObjectFromWindow(stereo, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)));
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR action = nullptr;
  EXPECT_HRESULT_SUCCEEDED(object->get_accDefaultAction(self, &action));
  EXPECT_EQ(Narrow(action), "Press");
  SysFreeString(action);
  EXPECT_HRESULT_SUCCEEDED(object->accDoDefaultAction(self));
  object->Release();
  EXPECT_TRUE(WaitPumping([&] { return Events::Saw(EVENT_OBJECT_STATECHANGE, stereo); }));
  EXPECT_EQ(Read(stereo).state & STATE_SYSTEM_CHECKED, 0);
  EXPECT_EQ(SendMessageA(stereo, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  SendMessageA(volume, TBM_SETPOS, TRUE, 77);
  EXPECT_TRUE(WaitPumping([&] { return Events::Saw(EVENT_OBJECT_VALUECHANGE, volume); }));
  EXPECT_EQ(Read(volume).value, "77");
}

// The real panel: what its controls tell from outside, and every tune
// announced on the frequency display in words.
class PanelReader : public Reader {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronAccessible");
    sim_ = std::make_unique<SimCard>("hwiodrv.dll");
  }
  std::unique_ptr<SimCard> sim_;
  Install in_;
};

TEST_F(PanelReader, TheFrontPanelReadsAndATuneIsAnnounced) {
  in_.WriteSettings(in_.app,
                    "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n"
                    "K2=10290 ; Europa+\r\n");
  Process process(in_.File("Etheron.exe"), in_.app);
  HWND panel = WaitPanel(process);
  ASSERT_TRUE(panel);
  HWND lcd = GetDlgItem(panel, 2000), line = GetDlgItem(panel, 1012), slider = GetDlgItem(panel, 3000);
  ASSERT_TRUE(WaitFor([&] { return Read(lcd).name == "104.70 megahertz, Rock Line"; })) << Read(lcd).name;
  EXPECT_EQ(Read(lcd).role, ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(Read(line).name, "1. Rock Line");
  Seen frequency = Read(slider);
  EXPECT_EQ(frequency.role, ROLE_SYSTEM_SLIDER);
  EXPECT_EQ(frequency.value, std::to_string(SendMessageA(slider, TBM_GETPOS, 0, 0)));
  Seen stereo = Read(GetDlgItem(panel, 1200));
  EXPECT_EQ(stereo.role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ((stereo.state & STATE_SYSTEM_CHECKED) != 0,
            SendMessageA(GetDlgItem(panel, 1200), BM_GETCHECK, 0, 0) == BST_CHECKED);

  // Sliders and buttons whose skin captions are internal names or glyphs
  // ("Sl1", "Scan -", "Mono" for the stereo button) say their function.
  struct {
    int id;
    const char* name;
  } functions[] = {
      {3000, "Frequency"},  {3001, "Volume"},          {3002, "Treble"}, {3003, "Bass"},
      {3004, "Reverb"},     {1201, "Scan down"},       {1202, "Scan up"}, {1203, "Previous channel"},
      {1204, "Next channel"}, {1200, "Stereo"},        {1001, "Channels"}, {1303, "Channel 3"},
  };
  for (const auto& f : functions) {
    SCOPED_TRACE(f.id);
    ASSERT_TRUE(GetDlgItem(panel, f.id));
    EXPECT_EQ(Read(GetDlgItem(panel, f.id)).name, f.name);
  }

  Events events(process.pi.dwProcessId);
  ASSERT_TRUE(events.hook);
  // Off the channel's frequency the display names no station.
  PostMessageA(panel, WM_KEYDOWN, VK_RIGHT, 1);
  PostMessageA(panel, WM_KEYUP, VK_RIGHT, 0xC0000001);
  EXPECT_TRUE(WaitPumping([&] { return Events::Saw(EVENT_OBJECT_NAMECHANGE, lcd); }));
  EXPECT_EQ(Read(lcd).name, "104.75 megahertz");

  Events::Got().clear();
  PostMessageA(panel, WM_COMMAND, MAKEWPARAM(1204, BN_CLICKED), 0);
  EXPECT_TRUE(WaitPumping([&] { return Events::Saw(EVENT_OBJECT_NAMECHANGE, lcd); }));
  EXPECT_TRUE(WaitFor([&] { return Read(lcd).name == "102.90 megahertz, Europa+"; })) << Read(lcd).name;
  EXPECT_EQ(Read(line).name, "2. Europa+");
  // The mute is heard on the display and read on the hint line.
  PostMessageA(panel, WM_COMMAND, 40013, 0);
  EXPECT_TRUE(WaitFor([&] { return Read(lcd).name == "102.90 megahertz, Europa+, muted"; })) << Read(lcd).name;
  EXPECT_EQ(Read(GetDlgItem(panel, 1011)).name, "Muted");
  ClosePanel(panel);
  EXPECT_TRUE(process.WaitExit());
}

}  // namespace
