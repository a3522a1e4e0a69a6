#pragma once
// The infra-red remote's key codes and the front panel commands they give.

#include <cstddef>
#include <cstdint>

struct RemoteKey {
  uint8_t code;
  int command;
};

constexpr size_t kRemoteKeyCount = 31;
extern const RemoteKey kTvPhoneKeys[kRemoteKeyCount];    // UseRemote 1
extern const RemoteKey kTvPhone98Keys[kRemoteKeyCount];  // UseRemote 2 (and any other)

constexpr int kNoRemoteKey = 0xFF;

// The command of the first pair with the code in the table of the remote
// type; 0 when the code is not in it.
int RemoteCommand(int remoteType, int code);
