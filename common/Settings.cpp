#include "common/Settings.h"

ProfileFile& SettingsFile() {
  static ProfileFile file;
  return file;
}
