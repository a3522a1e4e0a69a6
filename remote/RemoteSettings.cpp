#include "remote/RemoteSettings.h"

#include "common/Text.h"

bool IsIpv4Address(const std::string& text) {
  int parts = 0;
  for (size_t at = 0; at <= text.size(); ++parts) {
    size_t dot = text.find('.', at);
    std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (part.empty() || part.size() > 3 || !AllDigits(part) || std::stoi(part) > 255) return false;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return parts == 3;
}

RemoteSettings ReadRemoteSettings(ProfileFile& settings) {
  RemoteSettings remote;
  remote.on = settings.GetInt(kRemoteSection, kRemoteOnKey, 0) != 0;
  std::string address = TrimSpaces(settings.GetString(kRemoteSection, "Address", kRemoteLoopback));
  if (IsIpv4Address(address)) remote.address = address;
  long port = settings.GetInt(kRemoteSection, "Port", kRemotePort);
  if (port >= 1 && port <= 65535) remote.port = static_cast<int>(port);
  return remote;
}
