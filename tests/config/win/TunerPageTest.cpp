// The tuner page in the real sheet, in-process: a slider move sounds its
// tone (through the host, where the test hears it), except at the end of a
// move, and marks nothing else.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ToneRecorder.h"
#include "config/win/ConfigSheet.h"

namespace {

// Runs `script` on the sheet once it is up, inside its modal loop.
CConfigPS* running = nullptr;
std::function<void(HWND sheet)> script;
void CALLBACK RunScript(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!running || !running->GetSafeHwnd()) return;
  KillTimer(nullptr, timer);
  script(running->GetSafeHwnd());
  PostMessageA(running->GetSafeHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

TEST(TunerPage, SliderMovesSoundTheirTone) {
  ToneRecorder host;
  struct Move {
    int position;
    int code;
  };
  const std::vector<Move> moves = {{2, TB_THUMBTRACK}, {0, TB_LINEUP}, {1, TB_PAGEDOWN}, {1, TB_ENDTRACK}};
  script = [&](HWND sheet) {
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND slider = GetDlgItem(page, 1053);
    for (const Move& m : moves) {
      SendMessageA(slider, TBM_SETPOS, TRUE, m.position);
      SendMessageA(page, WM_HSCROLL, MAKEWPARAM(m.code, m.position), reinterpret_cast<LPARAM>(slider));
    }
  };
  CConfigPS sheet;
  running = &sheet;
  SetTimer(nullptr, 0, 10, RunScript);
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  running = nullptr;
  EXPECT_EQ(host.tones, (std::vector<std::pair<unsigned, unsigned>>{{1400, 30}, {1000, 30}, {1200, 30}}));
}

}  // namespace
