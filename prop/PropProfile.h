#pragma once
// The skin library's profile helpers and the skin file in use. Points and
// integers go through the settings-file engine, like every other setting.

#include <string>
#include <vector>

#include "common/ProfileFile.h"
#include "prop/Skin.h"

int FileExist(const std::string& path);
// A point as "x,y"; def when the key is missing or does not hold one.
SkinPoint GetPrivateProfilePoint(const char* section, const char* key, SkinPoint def, ProfileFile& file);
bool SetPrivateProfilePoint(const char* section, const char* key, SkinPoint point, ProfileFile& file);
bool SetPrivateProfileInt(const char* section, const char* key, int value, ProfileFile& file);
// A window's place (StoredPlace) under "xy", "monitor" and "monitorXy"; a
// place without its monitor removes those two, so that a copy never pairs
// an old monitor with a new corner.
StoredPlace GetPrivateProfilePlace(const char* section, SkinPoint defXy, ProfileFile& file);
bool SetPrivateProfilePlace(const char* section, const StoredPlace& place, ProfileFile& file);

// The current skin's file: its path (set by CBaseProp::SetIniFile) and the
// engine that reads and writes it.
class SkinIniFile {
 public:
  static std::string iniFile;
  static ProfileFile& Profile();
};

// One window's section of a skin file, read the way the controls need it.
class SkinSection {
 public:
  SkinSection(ProfileFile& file, std::string section) : file_(&file), section_(std::move(section)) {}

  const std::string& Name() const { return section_; }
  ProfileFile& File() const { return *file_; }
  // The whole factor the window is drawn at (SkinScaleForDpi): the file
  // holds 96 DPI pixels, a rectangle and a length in pixels are read
  // enlarged by it and stored reduced.
  int Scale() const { return scale_; }
  void SetScale(int scale) { scale_ = scale > 1 ? scale : 1; }
  // Where control `id` stands; empty when the skin does not show it.
  SkinRect ControlRect(int id) const;
  bool StoreControlRect(int id, const SkinRect& r) const;
  // "<id>.<prop>", else "<kind>.<prop>", else def.
  std::string Style(int id, const char* kind, const char* prop, const std::string& def = {}) const;
  int StyleInt(int id, const char* kind, const char* prop, int def) const;
  // A length in pixels (an edge, a font's height, a row): StyleInt at the scale.
  int StylePixels(int id, const char* kind, const char* prop, int def) const;
  SkinColor StyleColor(int id, const char* kind, const char* prop, SkinColor def) const;
  // A window-wide value of the section.
  std::string Value(const char* key, const std::string& def = {}) const;
  // Every id the section places, in file order.
  std::vector<int> PlacedIds() const;

 private:
  ProfileFile* file_;
  std::string section_;
  int scale_ = 1;
};
