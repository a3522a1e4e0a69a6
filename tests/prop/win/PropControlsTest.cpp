#include "prop/win/PropControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/PeakMeter.h"

#include "SkinTestWindow.h"
#include "TempDir.h"
#include "win/Wait.h"

namespace {

const char* kSkin =
    "[Etheron]\r\n"
    "xy=40,30\r\n"
    "size=300,120\r\n"
    "1200=10,10,40,20\r\n"
    "1200.toggle=1\r\n"
    "1205=10,40,40,20\r\n"
    "1102=10,70,40,20\r\n"
    "1011=60,10,120,16\r\n"
    "2000=60,30,120,24\r\n"
    "2000.divide=10\r\n"
    "2000.point=2\r\n"
    "2000.cells=6\r\n"
    "3001=60,60,110,20\r\n"
    "3001.range=0,100\r\n"
    "3001.page=5\r\n"
    "1013=60,90,110,12\r\n";

class Skinned : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("skin.ini", kSkin);
    CBaseProp::SetIniFile(nullptr, dir.Path().c_str());
    ASSERT_EQ(SkinIniFile::iniFile, dir.File("skin.ini"));
  }
  void Open() {
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(stereo.SubclassDlgItem(1200, Hwnd()));
    ASSERT_TRUE(about.SubclassDlgItem(1205, Hwnd()));
    ASSERT_TRUE(hint.SubclassDlgItem(1011, Hwnd()));
    ASSERT_TRUE(lcd.SubclassDlgItem(2000, Hwnd()));
    ASSERT_TRUE(volume.SubclassDlgItem(3001, Hwnd()));
    ASSERT_TRUE(meter.SubclassDlgItem(1013, Hwnd()));
  }
  void TearDown() override {
    if (Hwnd()) DestroyWindow(Hwnd());
    CBaseProp::bDesignEnabled = 0;
  }
  HWND Hwnd() const { return window.GetSafeHwnd(); }
  std::string Text(HWND hwnd) const {
    char buf[100] = "";
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
  }
  void Press(HWND control, LPARAM at = 0, WPARAM keys = 0) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageA(control, WM_LBUTTONUP, keys, at);
  }

  TempDir dir;
  SkinTestWindow window{900};
  CBMPButton stereo, about;
  CLabel hint;
  CLcd lcd;
  CSlider volume;
  CLevelMeter meter;
};

}  // namespace

TEST_F(Skinned, ButtonsReportClicksAndTheirLitState) {
  Open();
  Press(about.GetSafeHwnd());
  Press(stereo.GetSafeHwnd());
  Press(stereo.GetSafeHwnd());
  // The toggle button is lit already when its click is reported.
  ASSERT_EQ(window.reported.size(), 3u);
  EXPECT_EQ(window.reported[0].id, 1205);
  EXPECT_EQ(window.reported[0].code, BN_CLICKED);
  EXPECT_EQ(window.reported[1].id, 1200);
  EXPECT_EQ(window.reported[1].state, BST_CHECKED);
  EXPECT_EQ(window.reported[2].state, BST_UNCHECKED);

  about.lit = true;
  EXPECT_EQ(SendMessageA(about.GetSafeHwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageA(about.GetSafeHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
  EXPECT_FALSE(about.lit);

  // Released outside the button: no click.
  window.reported.clear();
  SendMessageA(about.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(about.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(500, 500));
  EXPECT_TRUE(window.reported.empty());

  EXPECT_EQ(SkinControl::ClassOf(about.GetSafeHwnd()), &CBMPButton::classCBMPButton);
  EXPECT_EQ(SkinControl::ClassOf(hint.GetSafeHwnd()), &CLabel::classCLabel);
  EXPECT_EQ(SkinControl::ClassOf(Hwnd()), nullptr);
  about.EnableWindow(false);
  EXPECT_FALSE(IsWindowEnabled(about.GetSafeHwnd()));
}

TEST_F(Skinned, HoverSendsFocusNotifications) {
  Open();
  SendMessageA(about.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  SendMessageA(about.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
  SendMessageA(about.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
  ASSERT_EQ(window.reported.size(), 2u);
  EXPECT_EQ(window.reported[0].code, BN_SETFOCUS);
  EXPECT_EQ(window.reported[1].code, BN_KILLFOCUS);
}

TEST_F(Skinned, LabelsAndLcdsTellWhatTheyShow) {
  Open();
  hint.setText("5. Europa+");
  EXPECT_EQ(Text(hint.GetSafeHwnd()), "5. Europa+");
  hint.showHint("+0.15", 100);
  EXPECT_EQ(Text(hint.GetSafeHwnd()), "+0.15");
  hint.setText("6. Radio");
  EXPECT_EQ(Text(hint.GetSafeHwnd()), "+0.15");
  // The hint's timer message comes when it comes on a loaded machine.
  EXPECT_TRUE(WaitFor([&] {
    Pump(20);
    return Text(hint.GetSafeHwnd()) == "6. Radio";
  })) << Text(hint.GetSafeHwnd());

  lcd.setValue(102900);
  EXPECT_EQ(Text(lcd.GetSafeHwnd()), "102.90");
  lcd.setValue(87500);
  EXPECT_EQ(Text(lcd.GetSafeHwnd()), " 87.50");
  lcd.text = "a";
  EXPECT_EQ(Text(lcd.GetSafeHwnd()), "a");
  lcd.separator = ':';
  lcd.setValue(9150);
  EXPECT_EQ(Text(lcd.GetSafeHwnd()), "  9:15");
}

// The meter as the panel feeds it at its status tick: from the stream's
// meter after a tone of known peaks.
TEST_F(Skinned, TheLevelMeterTellsTheLevelsItShows) {
  Open();
  EXPECT_EQ(SkinControl::ClassOf(meter.GetSafeHwnd()), &CLevelMeter::classCLevelMeter);
  EXPECT_EQ(Text(meter.GetSafeHwnd()), "");
  PeakMeter stage;
  std::vector<int16_t> samples(2 * 4410);
  for (size_t f = 0; f < 4410; ++f) {
    double s = std::sin(2 * 3.14159265 * 1000 * f / 44100);
    samples[2 * f] = static_cast<int16_t>(std::lrint(s * 32767 * std::pow(10, -12 / 20.0)));
    samples[2 * f + 1] = static_cast<int16_t>(std::lrint(s * 32767 * std::pow(10, -14 / 20.0)));
  }
  stage.Process(samples.data(), 4410, 44100);
  MeterLevels levels = stage.Levels();
  meter.setLevels(MeterFraction(levels.leftDb), MeterFraction(levels.rightDb), MeterText(levels));
  EXPECT_EQ(Text(meter.GetSafeHwnd()), "left -12 dB, right -14 dB");
  EXPECT_EQ(SendMessageA(meter.GetSafeHwnd(), WM_GETTEXTLENGTH, 0, 0), 25);
  std::string value;
  EXPECT_TRUE(meter.AccessibleValue(value));
  EXPECT_EQ(value, "left -12 dB, right -14 dB");
  meter.setLevels(NAN, 7, MeterText({}));
  EXPECT_EQ(Text(meter.GetSafeHwnd()), "left silent, right silent");
  Pump(20);  // it paints with levels out of range without trouble
}

TEST_F(Skinned, SlidersReportMovesButNotPlainSets) {
  Open();
  HWND h = volume.GetSafeHwnd();
  EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(volume.range.page, 5);

  volume.setPos(40);
  EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 40);
  EXPECT_TRUE(window.reported.empty());
  volume.setPos(500);
  EXPECT_EQ(volume.pos, 100);

  // A move is reported once, and a plain set from the handler (the mixer
  // following) or a nested move does not echo.
  window.onScroll = [](SkinTestWindow& w) {
    auto* slider = static_cast<CSlider*>(SkinControl::FromHandle(w.GetDlgItem(3001)));
    slider->setPos(slider->pos, true);
    slider->setPos(slider->pos - 1, true);
  };
  volume.setPos(50, true);
  ASSERT_EQ(window.reported.size(), 1u);
  EXPECT_EQ(window.reported[0].message, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(window.reported[0].id, 3001);
  EXPECT_EQ(window.reported[0].state, 50);
  EXPECT_EQ(volume.pos, 49);
  window.onScroll = nullptr;
  window.reported.clear();
  volume.setPos(49, true);  // no change, no move
  EXPECT_TRUE(window.reported.empty());

  // Dragging: the thumb (8 pixels without a bitmap) follows the pointer.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 10));
  SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(106, 10));
  SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(106, 10));
  ASSERT_GE(window.reported.size(), 3u);
  EXPECT_EQ(window.reported[0].state, 0);
  EXPECT_EQ(window.reported[1].state, 100);
  EXPECT_EQ(window.reported.back().code, SB_ENDSCROLL);
}

TEST_F(Skinned, WindowTakesTheSkinsPlacesAndKeepsItsPosition) {
  Open();
  RECT r;
  GetWindowRect(Hwnd(), &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 120);
  struct {
    int id;
    RECT rect;
  } places[] = {{1200, {10, 10, 50, 30}},  {1205, {10, 40, 50, 60}},  {1011, {60, 10, 180, 26}},
                {2000, {60, 30, 180, 54}}, {3001, {60, 60, 170, 80}}, {1003, {0, 0, 0, 0}},
                {1102, {10, 70, 50, 90}}};
  for (const auto& p : places) {
    HWND child = window.GetDlgItem(p.id);
    ASSERT_TRUE(child) << p.id;
    RECT at = ChildRect(child);
    EXPECT_TRUE(EqualRect(&at, &p.rect))
        << p.id << ": " << at.left << "," << at.top << "," << at.right << "," << at.bottom;
  }
  // The skin's own button reports its id too.
  EXPECT_EQ(SkinControl::ClassOf(window.GetDlgItem(1102)), &CBMPButton::classCBMPButton);
  Press(window.GetDlgItem(1102));
  ASSERT_EQ(window.reported.size(), 1u);
  EXPECT_EQ(window.reported[0].id, 1102);

  // A hidden button still takes a simulated press.
  CBMPButton eax;
  ASSERT_TRUE(eax.SubclassDlgItem(1003, Hwnd()));
  Press(eax.GetSafeHwnd());
  EXPECT_EQ(window.reported.back().id, 1003);

  SetWindowPos(Hwnd(), nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SendMessageA(Hwnd(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(ProfileFile(dir.File("skin.ini")).GetString("Etheron", "xy", ""), "70,80");
  SetWindowPos(Hwnd(), nullptr, 90, 95, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  DestroyWindow(Hwnd());
  EXPECT_EQ(ProfileFile(dir.File("skin.ini")).GetString("Etheron", "xy", ""), "90,95");
}

TEST_F(Skinned, UnsetPositionOpensCentredAndIsNotStoredUntilMoved) {
  ProfileFile(dir.File("skin.ini")).WriteString("Etheron", "xy", "123456,123456");
  Open();
  RECT work, r;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(Hwnd(), &r);
  EXPECT_EQ(r.left, work.left + (work.right - work.left - 300) / 2);
  EXPECT_EQ(r.top, work.top + (work.bottom - work.top - 120) / 2);
  EXPECT_EQ(ProfileFile(dir.File("skin.ini")).GetString("Etheron", "xy", ""), "123456,123456");
}

TEST_F(Skinned, DesignModeDragsAControlIntoTheSkinFile) {
  CBaseProp::bDesignEnabled = 1;
  Open();
  HWND h = about.GetSafeHwnd();
  // Without Ctrl it is still a button.
  Press(h);
  ASSERT_EQ(window.reported.size(), 1u);
  // Pointer coordinates are the control's own, which moves under them.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(5, 5));
  SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(25, 10));
  SendMessageA(h, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(5, 5));
  EXPECT_EQ(window.reported.size(), 1u);
  RECT at = ChildRect(h);
  EXPECT_EQ(at.left, 30);
  EXPECT_EQ(at.top, 45);
  EXPECT_EQ(ProfileFile(dir.File("skin.ini")).GetString("Etheron", "1205", ""), "30,45,40,20");
}
