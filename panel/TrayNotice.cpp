#include "panel/TrayNotice.h"

#include "common/Settings.h"

void GiveTrayNoticeOnce(ProfileFile& settings, const std::function<bool()>& show) {
  if (settings.GetInt(kMainSection, kTrayNoticeKey, 0) != 0) return;
  // Without a shell to show it (none runs yet) the next time tells it.
  if (show()) settings.WriteString(kMainSection, kTrayNoticeKey, "1");
}
