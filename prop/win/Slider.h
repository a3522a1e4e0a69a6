#pragma once
// A slider: a nine-slice track and a thumb; answers TBM_GETPOS,
// TBM_GETRANGEMIN, TBM_GETRANGEMAX and TBM_SETPOS.

#include <windows.h>

#include <string>

#include "prop/win/SkinControl.h"
#include "prop/win/SkinPaint.h"

// maximum, minimum and a page step for clicks on the track.
struct SliderRange {
  int maximum = 100;
  int minimum = 0;
  int page = 1;
};

class CSlider : public SkinControl {
 public:
  static const PropClass classCSlider;
  const PropClass* GetRuntimeClass() const override { return &classCSlider; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Moves the thumb (clamped to the range). A plain setPos tells nobody, so
  // that following the mixer never echoes back into it; with asMove a change
  // reaches the parent as WM_HSCROLL, as a user's move does.
  void setPos(int pos, bool asMove = false);

  // A screen reader reads a slider whose value is the position.
  LONG AccessibleRole() const override;
  bool AccessibleValue(std::string& value) const override;

  int pos = 0;
  SliderRange range;
  bool centred = false;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;

 private:
  SliderGeometry Geometry() const;
  void MoveTo(int newPos, WORD code);
  HBITMAP track_ = nullptr;
  HBITMAP thumb_ = nullptr;
  int edge_ = 3;
  TransparentLayer trackFace_;  // the nine-slice track at the control's size
  bool dragging_ = false;
  bool notifying_ = false;
};
