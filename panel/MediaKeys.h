#pragma once
// The keyboard's media keys as the panel's commands.

#include <optional>

// The command of a WM_APPCOMMAND (its GET_APPCOMMAND_LPARAM value): none for
// a key the panel leaves to the system, 0 for one of its keys that would
// change nothing (stop while muted).
std::optional<int> MediaKeyCommand(int appCommand, bool muted);
