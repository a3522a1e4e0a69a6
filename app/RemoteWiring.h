#pragma once
// The remote control's server in the program: started at start-up when the
// settings say so, switched by the panel's menu and by /remote on|off, and
// answered over the process's radio session on the interface thread.

#include <string>

// At the first panel's start, once the card is set up.
void StartRemoteFromSettings();
// Stores the choice and starts or stops the server: "" when done, else why
// not (the port is taken, say); a failed start stores nothing.
std::string SwitchRemote(bool on);
bool RemoteRunning();
// Before the process's session goes.
void EndRemote();
