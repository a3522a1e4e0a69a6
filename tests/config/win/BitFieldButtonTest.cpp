// The bit-field button in a dialog of its own: clicks toggle the bit under
// the mouse with a tone and write the value into the tied edit (the parent
// hears of the edit only), the LEDs drawn for value and mask, the value
// read back through WM_GETTEXT.
#include "config/win/BitFieldButton.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LedLook.h"
#include "ToneRecorder.h"
#include "ui/Dialog.h"

namespace {

class BitsDialog : public Dialog {
 public:
  BitsDialog() : Dialog(300) {
    byte.editId = 1001;
    word.editId = 1003;
    word.bits.bitCount = 24;
    MapControl(1001, EN_CHANGE, &BitsDialog::OnEditChange);
    MapCommand(1002, &BitsDialog::OnClick);
  }
  BitFieldButton byte, word;
  int editChanges = 0;
  int clicks = 0;

 protected:
  BOOL OnInitDialog() override {
    byte.SubclassDlgItem(1002, hwnd_);
    word.SubclassDlgItem(1004, hwnd_);
    return FALSE;  // no focus: the hidden dialog never takes the foreground
  }
  void OnEditChange() {
    ++editChanges;
    byte.ReadFromEdit();
  }
  void OnClick() { ++clicks; }
};

class BitFieldButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dlg.Create()); }
  HWND Edit(int id) const { return dlg.GetDlgItem(id); }
  std::string Text(HWND w) const {
    char buf[64] = {};
    SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  void Click(const BitFieldButton& b, int x, UINT msg = WM_LBUTTONDOWN) const {
    SendMessageA(b.GetSafeHwnd(), msg, MK_LBUTTON, MAKELPARAM(x, 5));
  }
  // What each cell shows when the button draws on white.
  std::string Leds(BitFieldButton& b) const {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 220, 14);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r{0, 0, 220, 14};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hDC = dc;
    item.rcItem = r;
    b.DrawItem(item);
    std::string shown = LedRow(b.bits.bitCount, [&](int x, int y) { return GetPixel(dc, x, y); });
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return shown;
  }

  ToneRecorder recorder;
  BitsDialog dlg;
};

TEST_F(BitFieldButtonTest, ClickTogglesWithToneAndWritesTheEdit) {
  SetWindowTextA(Edit(1001), "A5");
  EXPECT_EQ(Leds(dlg.byte), "LoLo oLoL");
  dlg.editChanges = 0;
  Click(dlg.byte, 0);  // the left edge: the most significant bit, switched off
  EXPECT_EQ(Text(Edit(1001)), "25");
  EXPECT_EQ(Text(dlg.byte.GetSafeHwnd()), "25");
  EXPECT_EQ(Leds(dlg.byte), "ooLo oLoL");
  EXPECT_EQ(recorder.tones, (std::vector<std::pair<unsigned, unsigned>>{{200, 50}}));
  EXPECT_EQ(dlg.editChanges, 1) << "the page hears of the edit";
  EXPECT_EQ(dlg.clicks, 0) << "and of no click";

  Click(dlg.byte, 33);  // the gap after the fourth cell: its bit, switched on
  SendMessageA(dlg.byte.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(33, 5));
  EXPECT_EQ(Text(Edit(1001)), "35");
  Click(dlg.byte, 33, WM_LBUTTONDBLCLK);  // a fast second click toggles again
  EXPECT_EQ(Text(Edit(1001)), "25");
  Click(dlg.byte, 300);  // right of every cell: the least significant bit
  EXPECT_EQ(Text(Edit(1001)), "24");
  EXPECT_EQ(recorder.tones.size(), 4u);
  EXPECT_EQ(recorder.tones[1].first, 2000u);
  EXPECT_EQ(recorder.tones[2].first, 200u);
  EXPECT_EQ(dlg.clicks, 0);
}

TEST_F(BitFieldButtonTest, WordButtonsWriteFourDigitsAtLeast) {
  SetWindowTextA(Edit(1003), "0");
  dlg.word.ReadFromEdit();
  Click(dlg.word, 1000);
  EXPECT_EQ(Text(Edit(1003)), "0001");
  Click(dlg.word, 0);
  EXPECT_EQ(Text(Edit(1003)), "800001");
  EXPECT_EQ(Text(dlg.word.GetSafeHwnd()), "800001");
}

TEST_F(BitFieldButtonTest, MaskFromAnotherButtonMarksTheUnusedBits) {
  SetWindowTextA(Edit(1001), "0F");
  SetWindowTextA(Edit(1003), "45");
  dlg.word.SetMaskFrom(dlg.byte);  // the byte button's value, 0x0F
  EXPECT_EQ(dlg.word.bits.value, 0x45u);
  EXPECT_EQ(Leds(dlg.word), "xxxx xxxx xxxx xxxx xLxx oLoL");
  // The edit's text counts only once the button reads it.
  SetWindowTextA(Edit(1003), "zz");
  EXPECT_EQ(dlg.word.bits.value, 0x45u);
  SendMessageA(dlg.word.GetSafeHwnd(), kInitialUpdateMessage, 0, 0);
  EXPECT_EQ(dlg.word.bits.value, 0u);
  EXPECT_EQ(Leds(dlg.word), "xxxx xxxx xxxx xxxx xxxx oooo");
}

}  // namespace
