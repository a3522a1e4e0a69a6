#include "panel/MediaKeys.h"

#include "radio/CommandIds.h"

namespace {

// WM_APPCOMMAND's values, named as the system's headers name them.
constexpr int kAppVolumeMute = 8;
constexpr int kAppVolumeDown = 9;
constexpr int kAppVolumeUp = 10;
constexpr int kAppNextTrack = 11;
constexpr int kAppPreviousTrack = 12;
constexpr int kAppStop = 13;
constexpr int kAppPlayPause = 14;
constexpr int kAppPlay = 46;
constexpr int kAppPause = 47;

enum class Mute { Toggle, On, Off, Any };
struct MediaKey {
  int appCommand;
  int command;
  Mute when;  // for the mute command: which change it asks for
};
constexpr MediaKey kMediaKeys[] = {
    {kAppNextTrack, kCmdNextChannel, Mute::Any},     {kAppPreviousTrack, kCmdPreviousChannel, Mute::Any},
    {kAppPlayPause, kCmdMute, Mute::Toggle},         {kAppPlay, kCmdMute, Mute::Off},
    {kAppPause, kCmdMute, Mute::On},                 {kAppStop, kCmdMute, Mute::On},
    {kAppVolumeUp, kCmdVolumeUp, Mute::Any},         {kAppVolumeDown, kCmdVolumeDown, Mute::Any},
    {kAppVolumeMute, kCmdMute, Mute::Toggle},
};

}  // namespace

std::optional<int> MediaKeyCommand(int appCommand, bool muted) {
  for (const MediaKey& key : kMediaKeys) {
    if (key.appCommand != appCommand) continue;
    if ((key.when == Mute::On && muted) || (key.when == Mute::Off && !muted)) return 0;
    return key.command;
  }
  return std::nullopt;
}
