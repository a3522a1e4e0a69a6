#pragma once
// Section "Remote" of the settings file: whether the server runs, and
// where it listens. An address that is no dotted IPv4 address, or a port
// outside 1..65535, is taken as its default, so that a typing error never
// opens the server anywhere but the loopback.

#include <string>

#include "common/ProfileFile.h"

constexpr const char* kRemoteSection = "Remote";
constexpr const char* kRemoteOnKey = "On";
constexpr const char* kRemoteLoopback = "127.0.0.1";
constexpr int kRemotePort = 4532;  // rigctld's

struct RemoteSettings {
  bool on = false;
  std::string address = kRemoteLoopback;
  int port = kRemotePort;
};

RemoteSettings ReadRemoteSettings(ProfileFile& settings);
// "a.b.c.d" with each part 0..255.
bool IsIpv4Address(const std::string& text);
