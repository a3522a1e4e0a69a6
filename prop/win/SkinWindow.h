#pragma once
// What makes a dialog window skinned, apart from any dialog framework: the
// frame goes, the window takes the skin's size and background, every child
// is placed by its id (an id the skin does not place gets an empty window
// rectangle, an id it places that the template lacks becomes a skin button),
// the window opens at its stored point and stores where it was moved to.
// Dragging the body moves the window; the resizable kind also resizes from
// its edges and draws the skin's frame.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "prop/win/PropControls.h"
#include "prop/win/SkinProp.h"

class SkinWindow {
 public:
  SkinWindow(CDlgProp& prop, bool resizable);
  ~SkinWindow();
  SkinWindow(const SkinWindow&) = delete;
  SkinWindow& operator=(const SkinWindow&) = delete;

  void Apply(HWND hwnd);
  // The window's messages that the skin answers; true when handled.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Dragging by the body: each mouse message's point (client coordinates
  // in lParam form) places the window, so that the grabbed point stays
  // under it.
  void BeginDrag(LPARAM point);
  void Drag(LPARAM point);
  void EndDrag();
  bool Dragging() const { return dragging_; }
  // Remembers the window's place (and size, when resizable) in the skin file.
  void StorePosition();

  static SkinWindow* FromHandle(HWND hwnd);
  const SkinSection& Section() const { return section_; }
  const std::string& Folder() const { return folder_; }
  HWND Hwnd() const { return hwnd_; }
  // The skin's size of the window, from its background or its "size" key.
  SIZE SkinSize() const;

 private:
  void PlaceChildren();
  // Reads the skin at the window's DPI; the window's size at that scale.
  SIZE LoadAtScale(int scale);
  void ChangeDpi(int dpi, const RECT& suggested);
  void PaintBackground(HDC dc) const;
  LRESULT HitTest(LPARAM point) const;
  POINT OnScreen(LPARAM point) const;

  CDlgProp& prop_;
  bool resizable_;
  CRSkinProp* resizableProp_ = nullptr;
  HWND hwnd_ = nullptr;
  SkinSection section_;
  std::string folder_;
  HBITMAP background_ = nullptr;
  COLORREF backColor_ = RGB(32, 32, 32);
  std::vector<std::unique_ptr<CBMPButton>> skinButtons_;
  bool dragging_ = false;
  POINT grab_{};  // the grabbed point, from the window's top left corner
  int placing_ = 0;
};
