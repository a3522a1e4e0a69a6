// A window of skinned controls in a process of its own, read by the
// accessibility tests from outside as a screen reader reads a program.
// Posted thread messages change what it tells: kSpeak names the LCD by the
// frequency in wParam, kUnspeak returns it to its shown text.
#include <windows.h>

#include "AccessibleHost.h"
#include "SkinTestWindow.h"
#include "TempDir.h"
#include "prop/AccessibleText.h"
#include "prop/win/PropControls.h"

int main() {
  TempDir dir;
  dir.Write("skin.ini",
            "[Etheron]\r\nxy=40,30\r\nsize=300,120\r\n"
            "1200=10,10,40,20\r\n1200.toggle=1\r\n1200.text=Stereo\r\n"
            "1205=10,40,40,20\r\n1011=60,10,120,16\r\n2000=60,30,120,24\r\n"
            "3001=60,60,110,20\r\n3001.range=0,100\r\n");
  CBaseProp::SetIniFile(nullptr, dir.Path().c_str());
  SkinTestWindow window(900);
  CBMPButton stereo, about;
  CLabel hint;
  CLcd lcd;
  CSlider volume;
  if (!window.Create()) return 1;
  HWND w = window.GetSafeHwnd();
  if (!stereo.SubclassDlgItem(1200, w) || !about.SubclassDlgItem(1205, w) || !hint.SubclassDlgItem(1011, w) ||
      !lcd.SubclassDlgItem(2000, w) || !volume.SubclassDlgItem(3001, w))
    return 2;
  stereo.lit = true;
  about.EnableWindow(false);
  hint.setText("Europa+");
  SetWindowTextA(lcd.GetSafeHwnd(), "102.90");
  volume.setPos(42);
  SetWindowTextA(w, kAccessibleHostTitle);
  ShowWindow(w, SW_SHOW);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr && msg.message == kSpeak)
      lcd.setAccessibleName(SpokenFrequency(static_cast<Frequency>(msg.wParam), "Europa+"));
    else if (msg.hwnd == nullptr && msg.message == kUnspeak)
      lcd.setAccessibleName("");
    else if (!IsDialogMessageA(w, &msg))
      DispatchMessageA(&msg);
    if (!IsWindow(w)) break;
  }
  return 0;
}
