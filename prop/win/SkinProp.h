#pragma once
// The property objects of the skinned windows. A window's property name is
// its section in the skin file; "xy" under it is where the window opens and
// where its last position is kept.

#include <windows.h>

#include <string>

#include "prop/PropProfile.h"

class CBaseProp {
 public:
  explicit CBaseProp(std::string name = {}) : propName(std::move(name)) {}
  virtual ~CBaseProp() = default;

  // Selects a skin: SkinIniFile::iniFile names its file afterwards. A bare
  // name is a folder under "skins" beside the module of `instance`.
  static void SetIniFile(HINSTANCE instance, const char* skinName);
  // Design mode for windows created from now on: Ctrl and the left button
  // drag a control, and the skin file keeps its new place.
  static int bDesignEnabled;

  virtual void OnDesign(int id, const SkinRect& placed);
  virtual void LoadProp();
  virtual void SaveProp();

  // The section read at `scale`.
  SkinSection Section() const {
    SkinSection section(SkinIniFile::Profile(), propName);
    section.SetScale(scale);
    return section;
  }

  std::string propName;
  // The window's whole factor (SkinScaleForDpi), set before LoadProp: the
  // fields below hold screen pixels, the skin file 96 DPI ones.
  int scale = 1;
};

class CDlgProp : public virtual CBaseProp {
 public:
  explicit CDlgProp(std::string name = {}) : CBaseProp(std::move(name)) {}
  void LoadProp() override;
  void SaveProp() override;

  SkinPoint xy{kUnsetCoordinate, kUnsetCoordinate};
  // The monitor xy stands on, when the window knows it (an empty area
  // stores the corner alone).
  SkinMonitor monitor;
};

// The resizable window's properties: its size ("wh"), docking beside the
// main window ("dock", "dockFlags", "dockDx", "dockDy") and the widths of
// the frame's edge images ("frame.edges" = left,top,right,bottom).
class CRSkinProp : public virtual CDlgProp {
 public:
  explicit CRSkinProp(std::string name = {}) : CBaseProp(name), CDlgProp(name) {}
  void LoadProp() override;
  void SaveProp() override;

  SkinPoint wh{0, 0};
  int dock = 0;
  int dockFlags = 0;
  int dockDx = 0;
  int dockDy = 0;
  // Raised while the program places the window itself; moves made then are
  // not stored.
  int updateCount = 0;
  // Added to a skin position to get the window position (no frame: 0).
  SkinPoint origin{0, 0};
  int leftEdge = 0;
  int topEdge = 0;
  int rightEdge = 0;
  int bottomEdge = 0;
};
