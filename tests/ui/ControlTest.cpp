// The subclassing base of the framework's and the skin library's controls,
// on real child windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Control.h"

namespace {

constexpr int kChildId = 7;

// Records what reaches the object and lets all of it through.
class Recorder : public Control {
 public:
  std::vector<UINT> seen;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Noted before it is passed on, so a message counts as seen whatever the window then does with
    // it.
    seen.push_back(msg);
    return Control::WindowProc(msg, wParam, lParam);
  }
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id, which is how SubclassDlgItem
    // can find it under the parent.
    child_ = CreateWindowA("BUTTON", "", WS_CHILD, 0, 0, 50, 20, parent_, reinterpret_cast<HMENU>(kChildId),
                           nullptr, nullptr);
    ASSERT_TRUE(child_);
    // Read before any object is bound, as the value that must be back once a binding ends.
    ownProc_ = GetWindowLongPtrA(child_, GWLP_WNDPROC);
  }
  void TearDown() override {
    // A test may have destroyed the parent already. Destroying it takes the child along.
    if (IsWindow(parent_)) DestroyWindow(parent_);
  }
  HWND parent_ = nullptr;
  HWND child_ = nullptr;
  LONG_PTR ownProc_ = 0;
};

TEST_F(ControlTest, BoundObjectSeesMessagesFirstAndTheWindowAnswersTheRest) {
  Recorder control;
  ASSERT_TRUE(control.SubclassDlgItem(kChildId, parent_));
  EXPECT_EQ(control.GetSafeHwnd(), child_);
  EXPECT_EQ(control.GetDlgCtrlID(), kChildId);
  EXPECT_EQ(control.GetParent(), parent_);
  SetWindowTextA(child_, "Mono");
  char text[16] = "";
  GetWindowTextA(child_, text, sizeof text);
  EXPECT_STREQ(text, "Mono");
  EXPECT_NE(std::find(control.seen.begin(), control.seen.end(), WM_SETTEXT), control.seen.end());
  // The parent has no child with id 8, so there is nothing to bind.
  EXPECT_FALSE(control.SubclassDlgItem(kChildId + 1, parent_));
}

// One object a window, whatever its kind; FromHandle answers by kind.
TEST_F(ControlTest, AWindowTakesOneObject) {
  Recorder first;
  Button second;
  ASSERT_TRUE(first.Attach(child_));
  // The refused object stays unbound and the first keeps the window. Only after Detach can the
  // same Button take it.
  EXPECT_FALSE(second.Attach(child_));
  EXPECT_EQ(second.GetSafeHwnd(), nullptr);
  EXPECT_EQ(Control::FromHandle(child_), &first);
  // The window does have an object, but a Recorder is no Button, so the typed lookup gives null.
  EXPECT_EQ(Button::FromHandle(child_), nullptr);
  first.Detach();
  ASSERT_TRUE(second.Attach(child_));
  EXPECT_EQ(Button::FromHandle(child_), &second);
}

TEST_F(ControlTest, EitherSideGoingEndsTheBinding) {
  {
    Recorder control;
    ASSERT_TRUE(control.Attach(child_));
    // While bound, the window runs another procedure. The object's destructor must put the old one
    // back, or messages would reach a dead object.
    EXPECT_NE(GetWindowLongPtrA(child_, GWLP_WNDPROC), ownProc_);
  }
  EXPECT_EQ(GetWindowLongPtrA(child_, GWLP_WNDPROC), ownProc_);
  EXPECT_EQ(Control::FromHandle(child_), nullptr);

  Recorder control;
  ASSERT_TRUE(control.Attach(child_));
  // Here the window goes first, as a child of the destroyed parent, and the object that outlives
  // it must drop its handle.
  DestroyWindow(parent_);
  EXPECT_EQ(control.GetSafeHwnd(), nullptr);
}

// A sweep's display changes wait for its pump: invalidations and texts held
// until shown, and what is left shown when the last holder ends.
TEST_F(ControlTest, HeldChangesWaitUntilShown) {
  Recorder control;
  ASSERT_TRUE(control.SubclassDlgItem(kChildId, parent_));
  // Windows records no update area for a hidden window, so both must be visible before
  // invalidation can be observed.
  ShowWindow(parent_, SW_SHOWNA);
  ShowWindow(child_, SW_SHOWNA);
  UpdateWindow(parent_);
  // Starts from a clean state: an area left over from showing the window would make the later
  // checks pass by themselves.
  ValidateRect(child_, nullptr);
  auto invalid = [&] { return GetUpdateRect(child_, nullptr, FALSE) != FALSE; };
  auto text = [&] {
    char shown[16] = "";
    GetWindowTextA(child_, shown, sizeof shown);
    return std::string(shown);
  };
  ASSERT_FALSE(invalid());
  {
    ControlChangesHeld outer;
    {
      // Holders nest. The end of this inner one must release nothing while the outer one lives.
      ControlChangesHeld inner;
      control.Invalidate(false);
    }
    EXPECT_FALSE(invalid()) << "held while a holder lives";
    // Shows what has gathered so far without ending the hold: the two texts set next wait again.
    ShowHeldChanges();
    EXPECT_TRUE(invalid());
    ValidateRect(child_, nullptr);
    SetWindowTextHeld(child_, "98.50");
    SetWindowTextHeld(child_, "98.60");
    EXPECT_EQ(text(), "");
  }
  EXPECT_EQ(text(), "98.60") << "the last text, shown at the last holder's end";
  ValidateRect(child_, nullptr);
  control.Invalidate(false);
  EXPECT_TRUE(invalid()) << "no longer held";
}

}  // namespace
