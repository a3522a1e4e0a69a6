// The keyboard's media keys as the panel's commands.
#include <gtest/gtest.h>

#include "panel/MediaKeys.h"
#include "radio/CommandIds.h"

namespace {

TEST(MediaKeys, MapToThePanelsCommands) {
  struct Case {
    int appCommand;
    bool muted;
    std::optional<int> command;
  } cases[] = {
      {11, false, kCmdNextChannel},  {12, false, kCmdPreviousChannel},
      {14, false, kCmdMute},         {14, true, kCmdMute},  // play/pause toggles
      {13, false, kCmdMute},         {13, true, 0},         // stop only mutes
      {46, true, kCmdMute},          {46, false, 0},        // play unmutes
      {47, false, kCmdMute},         {47, true, 0},         // pause mutes
      {10, false, kCmdVolumeUp},     {9, false, kCmdVolumeDown},
      {8, true, kCmdMute},           {1, false, std::nullopt},  // browser back: the system's
      {0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.appCommand) + (c.muted ? " muted" : ""));
    EXPECT_EQ(MediaKeyCommand(c.appCommand, c.muted), c.command);
  }
}

}  // namespace
