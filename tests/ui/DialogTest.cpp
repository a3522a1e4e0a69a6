// The dialog framework against real windows: templates, modal and modeless
// runs, the message map, data exchange with its checks, the property sheet.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/PropertySheet.h"
#include "win/MessageBoxCatcher.h"
#include "common/Host.h"

namespace {

// Lies in the range from WM_APP up that Windows leaves to applications, so no system message
// collides with it.
constexpr UINT kScript = WM_APP + 1;

class TestApp : public Application {
 public:
  // This name is also the caption that the refusal boxes are checked for.
  TestApp() : Application("Dialog Test") {}

 protected:
  bool InitInstance() override { return false; }
};
TestApp app;

struct Box {
  std::string caption;
  std::string text;
};

// Records the boxes the windows ask for instead of showing them.
class BoxRecorder : public Host {
 public:
  // Takes the place of the current host and remembers it. The destructor puts it back, so
  // recorders must end in the reverse order of their making.
  BoxRecorder() : previous_(SetHost(this)) {}
  ~BoxRecorder() override { SetHost(previous_); }
  int ShowMessage(const std::string& text, const std::string& caption, unsigned) override {
    boxes.push_back({caption, text});
    // Answers at once, so the code that asked carries on and the test does not stop for a click.
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned) override {}
  std::vector<Box> boxes;

 private:
  Host* previous_;
};

// Template 200; runs `script` once the dialog is up.
class FieldsDialog : public Dialog {
 public:
  FieldsDialog() : Dialog(200) { MapMessage(kScript, &FieldsDialog::OnScript); }

  std::string name = "radio";
  int delay = 10;
  int check = 1;
  // Runs inside the dialog's own message loop. For a modal run it has to end the dialog or post a
  // quit, or DoModal would not return.
  std::function<void(FieldsDialog&)> script;

 protected:
  BOOL OnInitDialog() override {
    Dialog::OnInitDialog();
    // Posted rather than sent, so the script runs from the message loop after initialisation has
    // finished and the fields are filled.
    PostMessageA(hwnd_, kScript, 0, 0);
    return TRUE;
  }
  // One function serves both directions: it fills the controls from the members, and on saving
  // reads them back and checks them.
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(1001, name, 10);
    dx.Int(1002, delay, 0, 100);
    dx.Check(1003, check);
  }
  LRESULT OnScript(WPARAM, LPARAM) {
    // May be empty, as for a dialog that only serves as the main window. The posted message then
    // does nothing.
    if (script) script(*this);
    return 0;
  }
};

std::string ItemText(HWND dlg, int id) {
  char buf[256] = {};
  GetDlgItemTextA(dlg, id, buf, sizeof buf);
  return buf;
}

TEST(DataExchange, LoadsMembersIntoTheControls) {
  FieldsDialog dlg;
  std::string shownName, shownDelay;
  LRESULT limit = 0, checked = 0;
  dlg.script = [&](FieldsDialog& d) {
    HWND w = d.GetSafeHwnd();
    // Copied while the dialog is up, because its controls are gone once DoModal returns.
    shownName = ItemText(w, 1001);
    shownDelay = ItemText(w, 1002);
    limit = SendDlgItemMessageA(w, 1001, EM_GETLIMITTEXT, 0, 0);
    checked = SendDlgItemMessageA(w, 1003, BM_GETCHECK, 0, 0);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(shownName, "radio");
  EXPECT_EQ(shownDelay, "10");
  EXPECT_EQ(limit, 10);
  EXPECT_EQ(checked, BST_CHECKED);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST(DataExchange, SavesOrRefusesOnOk) {
  // The accepted rows sit on the edges: a name of exactly ten characters, a number with blanks
  // around it, an empty name, and both ends 0 and 100. The refused ones lie one step outside or
  // are no number at all.
  struct Case {
    const char* name;
    const char* delay;
    bool accepted;
    const char* message;
  } cases[] = {
      {"Europa", "55", true, ""},
      {"0123456789", " 0 ", true, ""},
      {"", "100", true, ""},
      {"Europa", "101", false, "Please enter an integer between 0 and 100."},
      {"Europa", "-1", false, "Please enter an integer between 0 and 100."},
      {"Europa", "ten", false, "Please enter an integer between 0 and 100."},
      {"Europa", "", false, "Please enter an integer between 0 and 100."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.delay);
    BoxRecorder catcher;
    FieldsDialog dlg;
    dlg.script = [&](FieldsDialog& d) {
      HWND w = d.GetSafeHwnd();
      SetDlgItemTextA(w, 1001, c.name);
      SetDlgItemTextA(w, 1002, c.delay);
      SendDlgItemMessageA(w, 1003, BM_SETCHECK, BST_UNCHECKED, 0);
      // Sends what a click on OK would send, so the save and its checks run before this call
      // returns.
      SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(IDOK)));
      // A box means the save was refused and the dialog is still open, so the script must cancel
      // it. After an accepted save OK has already ended it.
      if (!catcher.boxes.empty()) {
        d.EndDialog(IDCANCEL);
      }
    };
    INT_PTR code = dlg.DoModal();
    if (c.accepted) {
      EXPECT_EQ(code, IDOK);
      EXPECT_EQ(dlg.name, c.name);
      // std::stoi skips leading blanks and stops at trailing ones, so " 0 " compares as 0.
      EXPECT_EQ(dlg.delay, std::stoi(c.delay));
      EXPECT_EQ(dlg.check, 0);
      EXPECT_TRUE(catcher.boxes.empty());
    } else {
      EXPECT_EQ(code, IDCANCEL);
      EXPECT_EQ(dlg.delay, 10) << "a refused field leaves its member";
      ASSERT_EQ(catcher.boxes.size(), 1u);
      EXPECT_EQ(catcher.boxes[0].caption, "Dialog Test");
      EXPECT_EQ(catcher.boxes[0].text, c.message);
    }
  }
}

TEST(DataExchange, RefusesATextPastItsLength) {
  BoxRecorder catcher;
  FieldsDialog dlg;
  dlg.script = [&](FieldsDialog& d) {
    // The limit binds the user's typing, not a program's SetWindowText.
    SetDlgItemTextA(d.GetSafeHwnd(), 1001, "01234567890");
    // Eleven characters against a limit of ten make UpdateData return false. The run then ends
    // with IDCANCEL and the member keeps "radio".
    d.UpdateData(true) ? d.EndDialog(IDOK) : d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.name, "radio");
  ASSERT_EQ(catcher.boxes.size(), 1u);
  EXPECT_EQ(catcher.boxes[0].text, "Please enter no more than 10 characters.");
}

// A map in two classes: the derived one's entries win.
class BaseMapped : public Dialog {
 public:
  BaseMapped() : Dialog(200) {
    // OnShared is not virtual, so which version runs for 1005 is decided by the map entries alone.
    MapCommand(1005, &BaseMapped::OnShared);
    MapCommand(1006, &BaseMapped::OnBaseOnly);
  }
  std::vector<std::string> log;

 protected:
  void OnShared() { log.push_back("base 1005"); }
  void OnBaseOnly() { log.push_back("base 1006"); }
  // Logs instead of closing, so the dialog survives the cancel command. No map entry is needed for
  // it to arrive here.
  void OnCancel() override { log.push_back("cancel"); }
};

class DerivedMapped : public BaseMapped {
 public:
  DerivedMapped() {
    // The base constructor has already entered its own handler for 1005, so this later entry has
    // to take precedence over the earlier one.
    MapCommand(1005, &DerivedMapped::OnShared);
    MapCommand(1004, &DerivedMapped::OnClick);
    // The same control with another notification code: MapCommand entries answer clicks only, so
    // gaining focus needs its own entry.
    MapControl(1004, BN_SETFOCUS, &DerivedMapped::OnFocus);
    // Both ends belong to the range: 40001 gives digit 0, 40010 gives digit 9, and 40011 finds no
    // handler.
    MapCommandRange(40001, 40010, &DerivedMapped::OnDigit);
    MapMessage(WM_SETTEXT, &DerivedMapped::OnSetText);
  }
  std::string textAfterDefault;

 protected:
  void OnShared() { log.push_back("derived 1005"); }
  void OnClick() { log.push_back("click 1004"); }
  void OnFocus() { log.push_back("focus 1004"); }
  void OnDigit(int id) { log.push_back("digit " + std::to_string(id - 40001)); }
  LRESULT OnSetText(WPARAM, LPARAM) {
    // The default handling stores the new title. Read before this call, the window would still
    // give the old text.
    LRESULT r = Default();
    char buf[64] = {};
    GetWindowTextA(hwnd_, buf, sizeof buf);
    textAfterDefault = buf;
    return r;
  }
};

TEST(MessageMap, RoutesCommandsByIdAndCode) {
  DerivedMapped dlg;
  ASSERT_TRUE(dlg.Create());
  HWND w = dlg.GetSafeHwnd();
  LPARAM button = reinterpret_cast<LPARAM>(dlg.GetDlgItem(1004));
  // The low word of wParam is the id and the high word the code. A zero lParam means the command
  // came from a menu or an accelerator and not from a control.
  struct Send {
    WPARAM wParam;
    LPARAM lParam;
    const char* logged;  // null: nothing handled it
  } sends[] = {
      {MAKEWPARAM(1004, BN_CLICKED), button, "click 1004"},
      {MAKEWPARAM(1004, BN_SETFOCUS), button, "focus 1004"},
      {MAKEWPARAM(1004, BN_KILLFOCUS), button, nullptr},
      {MAKEWPARAM(1005, 0), 0, "derived 1005"},
      {MAKEWPARAM(1006, 1), 0, "base 1006"},  // an accelerator counts as a click
      {MAKEWPARAM(1006, BN_SETFOCUS), button, nullptr},
      {MAKEWPARAM(40001, 1), 0, "digit 0"},
      {MAKEWPARAM(40010, 0), 0, "digit 9"},
      {MAKEWPARAM(40011, 0), 0, nullptr},
      {MAKEWPARAM(IDCANCEL, 0), 0, "cancel"},
  };
  for (const Send& s : sends) {
    // Emptied for each row, so the log holds exactly what this one message caused.
    dlg.log.clear();
    SendMessageA(w, WM_COMMAND, s.wParam, s.lParam);
    if (s.logged)
      EXPECT_EQ(dlg.log, std::vector<std::string>{s.logged}) << LOWORD(s.wParam) << "/" << HIWORD(s.wParam);
    else
      EXPECT_TRUE(dlg.log.empty()) << LOWORD(s.wParam) << "/" << HIWORD(s.wParam);
  }
  EXPECT_EQ(Dialog::FromHandle(w), &dlg);
  EXPECT_EQ(Dialog::FromHandle(GetDesktopWindow()), nullptr);
}

TEST(MessageMap, HandlerActsAfterTheDefault) {
  DerivedMapped dlg;
  ASSERT_TRUE(dlg.Create());
  SetWindowTextA(dlg.GetSafeHwnd(), "Renamed");
  EXPECT_EQ(dlg.textAfterDefault, "Renamed");
}

// A modeless dialog that deletes itself when its window goes, from inside
// one of its own handlers.
class SelfDeleting : public Dialog {
 public:
  // The flag belongs to the test and must outlive the dialog, since the destructor writes through
  // it.
  explicit SelfDeleting(bool* deleted) : Dialog(200), deleted_(deleted) {
    MapCommand(1004, &SelfDeleting::OnClose);
  }
  ~SelfDeleting() override { *deleted_ = true; }

 protected:
  // The whole teardown runs inside this call, down to the deletion of the object, so nothing after
  // it may touch a member.
  void OnClose() { DestroyWindow(hwnd_); }
  // Requires an object made with new, and must be the last thing done with it.
  void PostNcDestroy() override { delete this; }

 private:
  bool* deleted_;
};

TEST(Dialog, ModelessDialogDeletesItselfInsideItsHandler) {
  bool deleted = false;
  auto* dlg = new SelfDeleting(&deleted);
  ASSERT_TRUE(dlg->Create());
  // The handle is copied now because dlg dangles once the command below has been sent.
  HWND w = dlg->GetSafeHwnd();
  SendMessageA(w, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), 0);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(IsWindow(w));
}

bool TakeQuit() {
  MSG msg;
  // The filter leaves other messages in the queue. A quit that is found is removed, so a true
  // followed by a false proves there was exactly one.
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

TEST(Dialog, ModalRunEndsOnQuitAndLeavesItQueued) {
  FieldsDialog dlg;
  dlg.script = [](FieldsDialog&) { PostQuitMessage(0); };
  // The modal loop gives up with -1 but puts the quit back, so that an outer loop can end as well.
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(TakeQuit());
  EXPECT_FALSE(TakeQuit());
}

TEST(Dialog, DestroyedMainWindowLeavesOneQuit) {
  for (bool isMain : {true, false}) {
    FieldsDialog dlg;
    dlg.script = [](FieldsDialog& d) { d.EndDialog(4); };
    // In the first pass the dialog is the main window and its destruction posts a quit. In the
    // second it is not, and none may appear.
    app.mainWindow = isMain ? &dlg : nullptr;
    EXPECT_EQ(dlg.DoModal(), 4);
    // Cleared while the dialog object still exists, so the application is not left with a dangling
    // pointer.
    app.mainWindow = nullptr;
    EXPECT_EQ(TakeQuit(), isMain);
    EXPECT_FALSE(TakeQuit());
  }
}

// A box or a dialog opened with no explicit parent belongs to the main
// window, which stays disabled until it closes: the window cannot open it
// again, nor pile up more boxes, underneath.
TEST(Dialog, WithoutAParentTheMainWindowOwnsBoxesAndDialogs) {
  FieldsDialog main;
  ASSERT_TRUE(main.Create());
  HWND mainHwnd = main.GetSafeHwnd();
  ShowWindow(mainHwnd, SW_SHOW);
  app.mainWindow = &main;
  {
    MessageBoxCatcher catcher;
    CurrentHost().ShowMessage("Mixer", "Etheron", kBoxOk);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].owner, mainHwnd);
    EXPECT_FALSE(catcher.Boxes()[0].ownerEnabled);
  }
  EXPECT_TRUE(IsWindowEnabled(mainHwnd));

  FieldsDialog inner;
  HWND ownerSeen = nullptr;
  bool mainEnabledMeanwhile = true;
  inner.script = [&](FieldsDialog& d) {
    // Owner and enabled state are sampled while the inner dialog runs, as the main window is
    // enabled again once it closes.
    ownerSeen = GetWindow(d.GetSafeHwnd(), GW_OWNER);
    mainEnabledMeanwhile = IsWindowEnabled(mainHwnd) != FALSE;
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(inner.DoModal(), IDOK);
  EXPECT_EQ(ownerSeen, mainHwnd);
  EXPECT_FALSE(mainEnabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(mainHwnd));
  // The main dialog lives on the stack. Cleared before it goes, it no longer counts as the main
  // window, and no quit is left over for later tests.
  app.mainWindow = nullptr;
}

TEST(Dialog, MissingTemplateFailsToRun) {
  class Missing : public Dialog {
   public:
    Missing() : Dialog(999) {}
  } dlg;
  // A template that cannot be found is reported as a result in both ways of running: -1 from the
  // modal one, false from the modeless one.
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(dlg.Create());
}

class RangePage : public PropertyPage {
 public:
  RangePage() : PropertyPage(201) { MapMessage(kScript, &RangePage::OnScript); }
  int value = 7;
  int applied = 0;
  const char* typed = "";

 protected:
  BOOL OnInitDialog() override {
    PropertyPage::OnInitDialog();
    PostMessageA(hwnd_, kScript, 0, 0);
    return TRUE;
  }
  void DoDataExchange(DataExchange& dx) override { dx.Int(1001, value, 0, 100); }
  // Reached only when the field has passed its range check, so the count tells an applied page
  // from a refused one.
  BOOL OnApply() override {
    ++applied;
    return TRUE;
  }
  LRESULT OnScript(WPARAM, LPARAM) {
    // A page is a child window of the sheet, and the sheet is what takes the button messages.
    HWND sheet = GetParent(hwnd_);
    SetDlgItemTextA(hwnd_, 1001, typed);
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    // A refused OK leaves the sheet open, so Cancel is pressed to let DoModal return.
    if (applied == 0) SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    return 0;
  }
};

TEST(Sheet, OkAppliesOrKeepsTheRefusedPage) {
  // With 55 the value is stored and OnApply runs once. With 500 one box appears, the value stays
  // 7, OnApply is not called, and the run ends by Cancel.
  struct Case {
    const char* typed;
    INT_PTR code;
    int value;
    int applied;
    size_t boxes;
  } cases[] = {
      {"55", IDOK, 55, 1, 0},
      {"500", IDCANCEL, 7, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    BoxRecorder catcher;
    RangePage page;
    page.typed = c.typed;
    PropertySheetDialog sheet("Etheron Config");
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), c.code);
    EXPECT_EQ(page.value, c.value);
    EXPECT_EQ(page.applied, c.applied);
    EXPECT_EQ(catcher.boxes.size(), c.boxes);
  }
}

}  // namespace
