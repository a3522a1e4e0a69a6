#include "prop/PropProfile.h"

#include "common/FileSystem.h"
#include "common/Text.h"

int FileExist(const std::string& path) {
  return FileExists(path) ? 1 : 0;
}

SkinPoint GetPrivateProfilePoint(const char* section, const char* key, SkinPoint def, ProfileFile& file) {
  return ParsePoint(file.GetString(section, key, ""), def);
}

bool SetPrivateProfilePoint(const char* section, const char* key, SkinPoint point, ProfileFile& file) {
  return file.WriteString(section, key, FormatPoint(point).c_str());
}

StoredPlace GetPrivateProfilePlace(const char* section, SkinPoint defXy, ProfileFile& file) {
  StoredPlace place;
  place.xy = GetPrivateProfilePoint(section, "xy", defXy, file);
  place.monitor = ParseRect(file.GetString(section, "monitor", ""));
  place.monitorXy = GetPrivateProfilePoint(section, "monitorXy", {kUnsetCoordinate, kUnsetCoordinate}, file);
  place.onMonitor = !place.monitor.Empty() && !(place.monitorXy == SkinPoint{kUnsetCoordinate, kUnsetCoordinate});
  return place;
}

bool SetPrivateProfilePlace(const char* section, const StoredPlace& place, ProfileFile& file) {
  bool written = SetPrivateProfilePoint(section, "xy", place.xy, file);
  if (!place.onMonitor) {
    if (!file.GetString(section, "monitor", "").empty()) written &= file.WriteString(section, "monitor", nullptr);
    if (!file.GetString(section, "monitorXy", "").empty()) written &= file.WriteString(section, "monitorXy", nullptr);
    return written;
  }
  written &= file.WriteString(section, "monitor", FormatRect(place.monitor).c_str());
  return written && SetPrivateProfilePoint(section, "monitorXy", place.monitorXy, file);
}

bool SetPrivateProfileInt(const char* section, const char* key, int value, ProfileFile& file) {
  return file.WriteInt(section, key, value);
}

std::string SkinIniFile::iniFile;

ProfileFile& SkinIniFile::Profile() {
  static ProfileFile file;
  if (file.Path() != iniFile) file.SetPath(iniFile);
  return file;
}

SkinRect SkinSection::ControlRect(int id) const {
  return ScaleRect(ParseRect(file_->GetString(section_.c_str(), std::to_string(id).c_str(), "")), scale_);
}

bool SkinSection::StoreControlRect(int id, const SkinRect& r) const {
  SkinPoint at = ScreenToStored({r.x, r.y}, scale_), size = ScreenToStored({r.w, r.h}, scale_);
  SkinRect stored{at.x, at.y, size.x, size.y};
  return file_->WriteString(section_.c_str(), std::to_string(id).c_str(), FormatRect(stored).c_str());
}

std::string SkinSection::Style(int id, const char* kind, const char* prop, const std::string& def) const {
  std::string own = std::to_string(id) + "." + prop;
  std::string value = file_->GetString(section_.c_str(), own.c_str(), "");
  if (!value.empty()) return value;
  std::string shared = std::string(kind) + "." + prop;
  value = file_->GetString(section_.c_str(), shared.c_str(), "");
  return value.empty() ? def : value;
}

int SkinSection::StyleInt(int id, const char* kind, const char* prop, int def) const {
  std::string value = Style(id, kind, prop);
  return value.empty() ? def : TextToNumber(value);
}

int SkinSection::StylePixels(int id, const char* kind, const char* prop, int def) const {
  return ScalePixels(StyleInt(id, kind, prop, def), scale_);
}

SkinColor SkinSection::StyleColor(int id, const char* kind, const char* prop, SkinColor def) const {
  return ParseColor(Style(id, kind, prop), def);
}

std::string SkinSection::Value(const char* key, const std::string& def) const {
  std::string value = file_->GetString(section_.c_str(), key, "");
  return value.empty() ? def : value;
}

std::vector<int> SkinSection::PlacedIds() const {
  // The key list comes back as "name\0name\0...".
  std::string names = file_->GetString(section_.c_str(), nullptr, "");
  std::vector<int> ids;
  size_t start = 0;
  while (start < names.size()) {
    size_t end = names.find('\0', start);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(start, end - start);
    if (AllDigits(name) && name.size() < 10)
      ids.push_back(TextToNumber(name));
    start = end + 1;
  }
  return ids;
}
