#pragma once
// Windows 7 to 11 put a new notification-area icon in the hidden overflow,
// so a panel minimised to the tray seems to vanish. The first time it goes
// there it says where it is, once; "TrayNotice" in section "Etheron"
// remembers that the shell took the balloon.

#include <functional>

#include "common/ProfileFile.h"

constexpr const char* kTrayNoticeKey = "TrayNotice";
constexpr const char* kTrayNoticeTitle = "Etheron is still playing";
constexpr const char* kTrayNoticeText =
    "The radio is in the notification area. If you cannot see its icon, click the arrow "
    "beside the clock; drag the icon onto the taskbar to keep it in view.";

// Calls show (the balloon; false when the shell did not take it) unless the
// notice was given before; a notice shown is remembered.
void GiveTrayNoticeOnce(ProfileFile& settings, const std::function<bool()>& show);
