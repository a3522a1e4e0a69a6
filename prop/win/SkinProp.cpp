#include "prop/win/SkinProp.h"

#include "common/Text.h"
#include "common/win/SystemPaths.h"
#include "common/win/WideText.h"

int CBaseProp::bDesignEnabled = 0;

void CBaseProp::SetIniFile(HINSTANCE instance, const char* skinName) {
  std::string dir = ModuleFilePath(instance);
  size_t cut = dir.find_last_of('\\');
  dir = cut == std::string::npos ? std::string() : dir.substr(0, cut);
  SkinIniFile::iniFile = SkinIniPath(dir, Utf8FromAnsi(skinName ? skinName : ""));
}

void CBaseProp::OnDesign(int id, const SkinRect& placed) {
  Section().StoreControlRect(id, placed);
}

void CBaseProp::LoadProp() {}
void CBaseProp::SaveProp() {}

void CDlgProp::LoadProp() {
  xy = StoredToScreen(
      GetPrivateProfilePoint(propName.c_str(), "xy", {kUnsetCoordinate, kUnsetCoordinate}, SkinIniFile::Profile()),
      scale);
}

void CDlgProp::SaveProp() {
  SetPrivateProfilePlace(propName.c_str(), StorePlace(xy, scale, monitor), SkinIniFile::Profile());
}

void CRSkinProp::LoadProp() {
  CDlgProp::LoadProp();
  SkinSection s = Section();
  wh = StoredToScreen(ParsePoint(s.Value("wh"), {0, 0}), scale);
  dock = TextToNumber(s.Value("dock", "0"));
  // The flags are a bit mask, written in hexadecimal ("0x14") as often as not.
  dockFlags = static_cast<int>(SkinIniFile::Profile().GetInt(propName.c_str(), "dockFlags", 0));
  dockDx = ScalePixels(TextToNumber(s.Value("dockDx", "0")), scale);
  dockDy = ScalePixels(TextToNumber(s.Value("dockDy", "0")), scale);
  SkinRect edges = ScaleRect(ParseRect(s.Value("frame.edges")), scale);
  leftEdge = edges.x;
  topEdge = edges.y;
  rightEdge = edges.w;
  bottomEdge = edges.h;
}

void CRSkinProp::SaveProp() {
  CDlgProp::SaveProp();
  if (wh.x > 0 && wh.y > 0) SetPrivateProfilePoint(propName.c_str(), "wh", ScreenToStored(wh, scale), SkinIniFile::Profile());
}
