#include "app/RemoteWiring.h"

#include <windows.h>

#include <memory>

#include "app/CommandHandOver.h"
#include "app/PanelWiring.h"
#include "common/Settings.h"
#include "radio/CommandIds.h"
#include "remote/RemoteSettings.h"
#include "remote/SessionRig.h"
#include "remote/win/RemoteServer.h"

namespace {

// The panel of the moment presses its own button: its light is the
// stereo choice.
void PressStereo() {
  if (HWND panel = RunningPanel()) SendMessageA(panel, WM_COMMAND, kCmdPressStereo, 0);
}

RemoteServer& Server() {
  static SessionRig rig(ProgramSession(), &PressStereo);
  static RemoteServer server([](const RigRequest& request) { return AnswerRig(request, &rig); });
  return server;
}

std::string StartServer(const RemoteSettings& remote) {
  std::string why = Server().Start(remote.address, remote.port);
  return why.empty() ? why : "The remote control cannot start: " + why + ".";
}

}  // namespace

void StartRemoteFromSettings() {
  RemoteSettings remote = ReadRemoteSettings(SettingsFile());
  if (remote.on) StartServer(remote);
}

std::string SwitchRemote(bool on) {
  if (!on) {
    Server().Stop();
  } else if (!Server().Running()) {
    std::string why = StartServer(ReadRemoteSettings(SettingsFile()));
    if (!why.empty()) return why;
  }
  SettingsFile().WriteString(kRemoteSection, kRemoteOnKey, on ? "1" : "0");
  return "";
}

bool RemoteRunning() {
  return Server().Running();
}

void EndRemote() {
  Server().Stop();
}
