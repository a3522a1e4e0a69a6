// A network client's lines and the limits that close it; the remote
// control's settings.
#include <gtest/gtest.h>

#include <string>

#include "common/ProfileFile.h"
#include "remote/RemoteSettings.h"
#include "remote/RigConnection.h"
#include "TempDir.h"

namespace {

std::vector<std::string> Feed(RigConnection& c, const std::string& bytes, uint32_t nowMs = 0) {
  return c.Feed(bytes.data(), bytes.size(), nowMs);
}

TEST(RigConnection, LinesArriveWholeHoweverTheBytesAreCut) {
  RigConnection c(0);
  EXPECT_TRUE(Feed(c, "F 1029").empty());
  EXPECT_EQ(Feed(c, "00000\nf\n+"), (std::vector<std::string>{"F 102900000", "f"}));
  EXPECT_EQ(Feed(c, "f\n\n"), (std::vector<std::string>{"+f", ""}));
  EXPECT_EQ(c.Closed(), RigClose::None);
}

TEST(RigConnection, ALongLineClosesIt) {
  RigConnection c(0);
  EXPECT_EQ(Feed(c, std::string(kMaxRigLine, 'x') + "\n").size(), 1u) << "a line of the limit is served";
  EXPECT_TRUE(Feed(c, std::string(kMaxRigLine + 1, 'x')).empty());
  EXPECT_EQ(c.Closed(), RigClose::LongLine);
  EXPECT_TRUE(Feed(c, "f\n").empty()) << "nothing more is taken";
}

TEST(RigConnection, AMinutesSilenceClosesIt) {
  RigConnection c(1000);
  EXPECT_FALSE(c.IdleAt(1000 + kRigIdleMs - 1));
  Feed(c, "f", 1000 + kRigIdleMs - 1);
  EXPECT_FALSE(c.IdleAt(1000 + 2 * kRigIdleMs - 2)) << "any byte counts";
  EXPECT_TRUE(c.IdleAt(1000 + 2 * kRigIdleMs - 1));
  EXPECT_EQ(c.Closed(), RigClose::Idle);
  RigConnection wrapped(0xFFFFFF00u);
  EXPECT_FALSE(wrapped.IdleAt(0x100)) << "across the tick's wrap";
}

TEST(RigConnection, AFloodClosesItButAClientThatWaitsIsServed) {
  RigConnection steady(0);
  for (uint32_t ms = 0; ms < 600000; ms += 20) ASSERT_EQ(Feed(steady, "f\n", ms).size(), 1u) << ms;
  RigConnection flood(0);
  std::string burst;
  for (int i = 0; i < 10000; ++i) burst += "garbage\n";
  EXPECT_TRUE(Feed(flood, burst).empty());
  EXPECT_EQ(flood.Closed(), RigClose::Flood);
}

TEST(RemoteSettings, DefaultsAndWhatABadValueFallsBackTo) {
  TempDir temp;
  const struct {
    const char* text;
    bool on;
    const char* address;
    int port;
  } cases[] = {
      {"", false, "127.0.0.1", 4532},
      {"[Remote]\nOn=1\nAddress=192.168.1.20\nPort=7356\n", true, "192.168.1.20", 7356},
      {"[Remote]\nOn=1\nAddress=all\nPort=0\n", true, "127.0.0.1", 4532},
      {"[Remote]\nAddress=300.1.1.1\nPort=70000\n", false, "127.0.0.1", 4532},
      {"[Remote]\nAddress=1.2.3\nPort=-1\n", false, "127.0.0.1", 4532},
      {"[Remote]\nAddress= 0.0.0.0 \n", false, "0.0.0.0", 4532},
  };
  for (const auto& c : cases) {
    temp.Write("Etheron.ini", c.text);
    ProfileFile settings;
    settings.SetPath(temp.File("Etheron.ini"));
    RemoteSettings remote = ReadRemoteSettings(settings);
    EXPECT_EQ(remote.on, c.on) << c.text;
    EXPECT_EQ(remote.address, c.address) << c.text;
    EXPECT_EQ(remote.port, c.port) << c.text;
  }
}

}  // namespace
