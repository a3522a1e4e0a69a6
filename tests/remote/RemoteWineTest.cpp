// The real Etheron.exe driven over the network: by Hamlib's own client
// (Debian's native rigctl -m 2, started from the test), and by a client of
// the test's own for what that client cannot send (Hamlib 4.5 knows neither
// the WFM_ST mode nor the RECORD function: it turns the one into the mode it
// has and refuses the other itself), the limits and the switch.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "EtheronDriver.h"
#include "radio/CommandIds.h"
#include "TempDir.h"
#include "win/SimCardControl.h"
#include "win/Wait.h"

namespace {

constexpr uint32_t kMonoBit = 0x02;  // of the FM band byte

struct Winsock {
  Winsock() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~Winsock() { WSACleanup(); }
};

sockaddr_in Loopback(int port) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<u_short>(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return at;
}

// A port no one listens on now, so that parallel runs never meet.
int FreePort() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in at = Loopback(0);
  bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
  int size = sizeof at;
  getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
  closesocket(s);
  return ntohs(at.sin_port);
}

// A client of the test's own: one line out, its answer read to its line
// ends, each read bounded.
class Client {
 public:
  explicit Client(int port) {
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    DWORD bound = kWaitMs;
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&bound), sizeof bound);
    sockaddr_in at = Loopback(port);
    connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  }
  ~Client() { closesocket(socket_); }
  bool Connected() const { return connected_; }
  bool Send(const std::string& bytes) {
    return send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
  }
  // The answer of `lines` answer lines.
  std::string Ask(const std::string& line, int lines = 1) {
    if (!Send(line + "\n")) return "<not sent>";
    std::string answer;
    char c;
    while (lines > 0 && recv(socket_, &c, 1, 0) == 1) {
      answer += c;
      if (c == '\n') --lines;
    }
    return answer;
  }
  // Whether the server closed it (reads run out), within the bound.
  bool ClosedByServer() {
    char buffer[4096];
    for (;;) {
      int got = recv(socket_, buffer, sizeof buffer, 0);
      if (got == 0) return true;
      if (got < 0) return WSAGetLastError() == WSAECONNRESET || WSAGetLastError() == WSAECONNABORTED;
    }
  }

 private:
  SOCKET socket_;
  bool connected_ = false;
};

class RemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card =
        std::string("EtheronRemote_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    fs::copy_file(BuildPath(HWIODRV_DLL), in_.File("simcard.dll"));
    sim_ = std::make_unique<SimCard>(in_.File("simcard.dll"));
    port_ = FreePort();
  }
  void TearDown() override {
    if (panel_) ClosePanel(panel_);
    if (radio_) radio_->WaitExit();
  }
  std::string Settings(bool on, int port) const {
    return "[Etheron]\r\nSkin=Graphite\r\nxy=20,20\r\nChannel=3\r\nStereo=1\r\n"
           "[Channels]\r\nK1=10290 ; Europa+\r\nK3=9850 ; Mine\r\n[Remote]\r\nOn=" +
           std::string(on ? "1" : "0") + "\r\nPort=" + std::to_string(port) + "\r\n";
  }
  HWND StartRadio(bool on, const std::string& cwd = "", const std::string& args = "") {
    in_.WriteSettings(in_.app, Settings(on, port_));
    radio_ = std::make_unique<Process>(in_.File("Etheron.exe"), cwd.empty() ? in_.app : cwd, args);
    return panel_ = WaitPanel(*radio_);
  }
  std::string Freq(const std::string& file) const { return ReadIni(file, "Freq"); }
  // Debian's rigctl on the Unix side: its handle cannot be waited for
  // under Wine, so it leaves its exit code in a file of its own last.
  std::string Rigctl(const std::string& commands) {
    static int runs = 0;
    // In the build tree, which both sides name (the Unix side without Z:).
    std::string name = std::string("/remote-rigctl-") + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++runs);
    std::string unixOut = std::string(ETHERON_BINARY_DIR) + name;
    std::string out = BuildPath(unixOut);
    std::string cmd = "Z:\\bin\\sh -c \"rigctl -m 2 -r 127.0.0.1:" + std::to_string(port_) + " " + commands +
                      " > " + unixOut + ".txt 2>/dev/null; echo $? > " + unixOut + ".rc\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return "<rigctl did not start>";
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!WaitFor([&] { return fs::exists(out + ".rc") && fs::file_size(out + ".rc") > 0; }))
      return "<rigctl did not end>";
    std::stringstream text;
    {
      std::ifstream file(out + ".txt");
      text << file.rdbuf();
    }
    fs::remove(out + ".txt");
    fs::remove(out + ".rc");
    return text.str();
  }

  Winsock winsock_;
  Install in_;
  std::unique_ptr<SimCard> sim_;
  std::unique_ptr<Process> radio_;
  HWND panel_ = nullptr;
  int port_ = 0;
};

TEST_F(RemoteTest, HamlibsClientTunesMutesAndReadsTheRadio) {
  ASSERT_TRUE(StartRadio(true));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 98500; })) << sim_->TunedKHz();
  std::string said = Rigctl("F 102900000 f U MUTE 1 u MUTE l STRENGTH");
  EXPECT_EQ(sim_->TunedKHz(), 102900) << "the divider, before the client ended";
  EXPECT_TRUE(sim_->Muted());
  EXPECT_EQ(said.rfind("102900000\n1\n", 0), 0u) << said;
  EXPECT_EQ(Freq(in_.File("Etheron.ini")), "10290");
  HWND lcd = GetDlgItem(panel_, kFrequencyLcdId);
  EXPECT_TRUE(WaitFor([&] { return ShownText(lcd) == "102.90"; })) << ShownText(lcd);

  said = Rigctl("F 150000000 f");
  // Hamlib's words for the protocol's RPRT -1, then the frequency as it was.
  EXPECT_NE(said.find("Invalid parameter\n"), std::string::npos) << said;
  ASSERT_GE(said.size(), 11u) << said;
  EXPECT_EQ(said.substr(said.size() - 11), "\n102900000\n") << said;
  EXPECT_EQ(sim_->TunedKHz(), 102900) << "a frequency outside the FM ranges changes nothing";
  EXPECT_EQ(Freq(in_.File("Etheron.ini")), "10290");
}

TEST_F(RemoteTest, StereoAndRecordingAsReceiverClientsAskForThem) {
  ASSERT_TRUE(StartRadio(true));
  auto stereoLit = [&] { return SendDlgItemMessageA(panel_, kCmdStereo, BM_GETCHECK, 0, 0) == BST_UNCHECKED; };
  auto recLit = [&] { return SendDlgItemMessageA(panel_, kCmdRecord, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  Client client(port_);
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.Ask("M WFM 0"), "RPRT 0\n");
  EXPECT_TRUE(sim_->BandByte() & kMonoBit);
  EXPECT_FALSE(stereoLit()) << "the panel's button says mono";
  EXPECT_EQ(client.Ask("m", 2), "WFM\n230000\n");
  EXPECT_EQ(client.Ask("M WFM_ST 0"), "RPRT 0\n");
  EXPECT_FALSE(sim_->BandByte() & kMonoBit);
  EXPECT_TRUE(stereoLit());
  EXPECT_EQ(client.Ask("+m", 4), "get_mode:\nMode: WFM_ST\nPassband: 230000\nRPRT 0\n");
  EXPECT_EQ(client.Ask("M USB 2400"), "RPRT -1\n");
  EXPECT_FALSE(sim_->BandByte() & kMonoBit);

  EXPECT_EQ(client.Ask("U RECORD 1"), "RPRT 0\n");
  EXPECT_TRUE(recLit());
  EXPECT_EQ(client.Ask("u RECORD"), "1\n");
  EXPECT_EQ(client.Ask("U RECORD 0"), "RPRT 0\n");
  EXPECT_FALSE(recLit());
  std::error_code none;
  EXPECT_FALSE(fs::is_empty(in_.File("Recordings"), none)) << "the recording's file";
}

TEST_F(RemoteTest, ASecondClientAndOneThatLeavesMidLine) {
  ASSERT_TRUE(StartRadio(true));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 98500; }));
  auto first = std::make_unique<Client>(port_);
  ASSERT_TRUE(first->Connected());
  EXPECT_EQ(first->Ask("f"), "98500000\n");
  Client second(port_);
  ASSERT_TRUE(second.Connected());
  EXPECT_EQ(second.Ask("f"), "98500000\n");
  EXPECT_TRUE(first->Send("F 1029"));
  first.reset();  // gone in the middle of its line
  EXPECT_EQ(second.Ask("f"), "98500000\n") << "a cut line is never served";
  EXPECT_EQ(second.Ask("F 102900000"), "RPRT 0\n");
  EXPECT_EQ(sim_->TunedKHz(), 102900);
  Client third(port_);
  EXPECT_EQ(third.Ask("q"), "RPRT 0\n");
  EXPECT_TRUE(third.ClosedByServer());
}

TEST_F(RemoteTest, AFloodOrALongLineClosesOnlyThatClient) {
  ASSERT_TRUE(StartRadio(true));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 98500; }));
  std::string garbage;
  for (int i = 0; i < 10000; ++i) garbage += "\x01garbage " + std::to_string(i) + " F M U\n";
  {
    Client flood(port_);
    ASSERT_TRUE(flood.Connected());
    flood.Send(garbage);
    EXPECT_TRUE(flood.ClosedByServer());
  }
  {
    Client longLine(port_);
    longLine.Send(std::string(2000, 'F'));
    EXPECT_TRUE(longLine.ClosedByServer());
  }
  Client next(port_);
  EXPECT_EQ(next.Ask("xyz"), "RPRT -11\n");
  EXPECT_EQ(next.Ask("f"), "98500000\n");
  EXPECT_EQ(sim_->TunedKHz(), 98500);
}

TEST_F(RemoteTest, OffNothingListensUntilTheMenuOrTheCommandLineSwitchesItOn) {
  ASSERT_TRUE(StartRadio(false));
  EXPECT_FALSE(Client(port_).Connected());

  PostMessageA(panel_, WM_SYSCOMMAND, kCmdRemote, 0);
  ASSERT_TRUE(WaitFor([&] { return ReadIni(in_.File("Etheron.ini"), "On", "Remote") == "1"; }));
  EXPECT_EQ(Client(port_).Ask("f"), "98500000\n");
  PostMessageA(panel_, WM_SYSCOMMAND, kCmdRemote, 0);
  ASSERT_TRUE(WaitFor([&] { return ReadIni(in_.File("Etheron.ini"), "On", "Remote") == "0"; }));
  EXPECT_FALSE(Client(port_).Connected());

  auto remote = [&](const char* args) {
    Process run(in_.File("Etheron.exe"), in_.app, args);
    DWORD code = 99;
    if (run.WaitExit()) GetExitCodeProcess(run.pi.hProcess, &code);
    return code;
  };
  {
    // Another program holds the port: refused, and nothing is stored.
    SOCKET holder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL exclusive = TRUE;
    setsockopt(holder, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in at = Loopback(port_);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    EXPECT_EQ(remote("/remote on"), 1u);
    EXPECT_EQ(ReadIni(in_.File("Etheron.ini"), "On", "Remote"), "0");
    closesocket(holder);
  }
  EXPECT_EQ(remote("/remote on"), 0u);
  EXPECT_EQ(ReadIni(in_.File("Etheron.ini"), "On", "Remote"), "1");
  EXPECT_EQ(Client(port_).Ask("f"), "98500000\n");
  EXPECT_EQ(remote("/remote off"), 0u);
  EXPECT_FALSE(Client(port_).Connected());
  EXPECT_EQ(ReadIni(in_.File("Etheron.ini"), "On", "Remote"), "0");
}

// A planted settings file in the folder a link was followed from names an
// address and switches the server on; the start takes the file beside the
// program, which has it off.
TEST_F(RemoteTest, ALinkCannotSwitchItOn) {
  const std::string planted = in_.temp.File("Downloads");
  fs::create_directories(planted);
  const int plantedPort = FreePort();
  const std::string plantedText = "[Etheron]\r\nSkin=Graphite\r\n[Remote]\r\nOn=1\r\nAddress=0.0.0.0\r\nPort=" +
                                  std::to_string(plantedPort) + "\r\n";
  in_.WriteSettings(planted, plantedText);
  ASSERT_TRUE(StartRadio(false, planted, "fm://10290"));
  ASSERT_TRUE(WaitFor([&] { return Freq(in_.File("Etheron.ini")) == "10290"; })) << "the settings beside";
  EXPECT_FALSE(Client(plantedPort).Connected());
  EXPECT_FALSE(Client(port_).Connected());
  EXPECT_EQ(in_.temp.Read("Downloads\\Etheron.ini"), plantedText);
  ClosePanel(panel_);
  ASSERT_TRUE(radio_->WaitExit());

  // The same folder without a link: the file there is taken, as always.
  radio_ = std::make_unique<Process>(in_.File("Etheron.exe"), planted);
  ASSERT_TRUE(panel_ = WaitPanel(*radio_));
  EXPECT_TRUE(Client(plantedPort).Connected());
}

}  // namespace
