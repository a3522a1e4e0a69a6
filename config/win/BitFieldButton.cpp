#include "config/win/BitFieldButton.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "config/win/Tone_win.h"

namespace {

HICON LoadLed(BitLed led) {
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(static_cast<int>(led)),
                                       IMAGE_ICON, kBitCellWidth, kBitCellWidth, LR_DEFAULTCOLOR));
}

// Loaded once, when the program loads, and shared by every button.
const HICON kLit = LoadLed(BitLed::Lit);
const HICON kUnlit = LoadLed(BitLed::Unlit);
const HICON kUnused = LoadLed(BitLed::Unused);

HICON IconOf(BitLed led) {
  switch (led) {
    case BitLed::Lit:
      return kLit;
    case BitLed::Unlit:
      return kUnlit;
    default:
      return kUnused;
  }
}

}  // namespace

void BitFieldButton::ReadFromEdit() {
  char text[kEditTextChars + 1] = {};
  if (HWND parent = GetParent()) GetDlgItemTextA(parent, editId, text, sizeof text);
  bits.value = ReadHexText(text);
  Invalidate();
}

void BitFieldButton::SetMaskFrom(const BitFieldButton& other) {
  bits.mask = other.bits.value;
  ReadFromEdit();
}

void BitFieldButton::DrawItem(const DRAWITEMSTRUCT& item) {
  for (int cell = 0; cell < bits.bitCount; ++cell) {
    uint32_t bit = BitOfCell(cell, bits.bitCount);
    DrawIconEx(item.hDC, item.rcItem.left + BitCellLeft(cell), item.rcItem.top + kBitIconTop,
               IconOf(LedFor(bits.value, bits.mask, bit)), kBitCellWidth, kBitCellWidth, 0, nullptr,
               DI_NORMAL);
  }
}

void BitFieldButton::ToggleAt(int x) {
  BitField::Toggle toggle = bits.ToggleAt(x);
  Tone(toggle.tone.frequencyHz, toggle.tone.durationMs);
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
  // The edit reports the change to the page, which refreshes its buttons.
  if (HWND parent = GetParent()) SetDlgItemTextA(parent, editId, bits.Text().c_str());
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT BitFieldButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kInitialUpdateMessage:
      ReadFromEdit();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Not the button's own handling: a toggle sends no click notification.
      ToggleAt(GET_X_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(bits.Text().size());
    case WM_GETTEXT: {
      std::string text = bits.Text();
      if (wParam == 0 || lParam == 0) return 0;
      size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return Button::WindowProc(msg, wParam, lParam);
  }
}
