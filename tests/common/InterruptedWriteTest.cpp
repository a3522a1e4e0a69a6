// A process killed at random points while it writes the settings: after each
// kill the file parses and holds the old value or a new one, every other
// line keeps its bytes, and the next write leaves nothing beside the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "TempDir.h"
#include "common/FileSystem.h"
#include "common/ProfileFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const std::string kBefore = "; Etheron settings\r\n[Etheron]\r\nSkin=Graphite\r\nFreq=";
const std::string kAfter = "\r\nChannel=3\r\n\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n";

#ifdef _WIN32
constexpr int kDefaultKills = 40;
constexpr int kMaxDelayUs = 30000;  // a process start under Wine takes longer than a write
struct Writer {
  PROCESS_INFORMATION pi{};
  explicit Writer(const std::string& file) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string cmd = "\"" SETTINGS_WRITER "\" \"" + file + "\"";
    EXPECT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  }
  void Kill() {
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};
#else
constexpr int kDefaultKills = 300;
constexpr int kMaxDelayUs = 2000;
struct Writer {
  pid_t pid;
  explicit Writer(const std::string& file) {
    pid = fork();
    if (pid == 0) {
      execl(SETTINGS_WRITER, SETTINGS_WRITER, file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    EXPECT_GT(pid, 0);
  }
  void Kill() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};
#endif

// Empty when the file is the old one or a written one; else what is wrong.
std::string Problem(const std::string& content, const std::string& file) {
  if (content.size() < kBefore.size() + kAfter.size() || content.compare(0, kBefore.size(), kBefore) != 0 ||
      content.compare(content.size() - kAfter.size(), kAfter.size(), kAfter) != 0)
    return "the other lines changed: " + content;
  std::string value = content.substr(kBefore.size(), content.size() - kBefore.size() - kAfter.size());
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
    return "not a written value: " + value;
  ProfileFile ini(file);
  if (ini.GetString("Etheron", "Freq", "") != value || ini.GetString("Etheron", "Channel", "") != "3" ||
      ini.GetString("Channels", "K1", "") != "10470 ; Rock Line")
    return "does not parse back: " + content;
  return {};
}

size_t FilesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// ETHERON_KILLS=N asks for a longer run than CI's.
int Kills() {
  const char* n = std::getenv("ETHERON_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : kDefaultKills;
}

TEST(InterruptedWrite, KilledWritersLeaveTheOldOrTheNewValueAndNothingElse) {
  const int kKills = Kills();
  TempDir dir;
  std::string file = dir.File("Etheron.ini");
  dir.Write("Etheron.ini", kBefore + "10290" + kAfter);
  std::mt19937 random(13);
  int leftovers = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    std::string before = dir.Read("Etheron.ini");
    Writer writer(file);
    // Killed once it writes, at a random point of its writes.
    for (auto start = std::chrono::steady_clock::now();
         dir.Read("Etheron.ini") == before &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(30);)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % kMaxDelayUs));
    writer.Kill();

    std::string content;
    ASSERT_TRUE(ReadWholeFile(file, content));
    ASSERT_EQ(Problem(content, file), "");
    if (FilesIn(dir.Path()) > 1) ++leftovers;
    // The next write, as the next start makes it, clears what was left.
    ProfileFile next(file);
    ASSERT_TRUE(next.WriteString("Etheron", "Freq", "10290"));
    ASSERT_EQ(FilesIn(dir.Path()), 1u) << "a file is left beside the settings";
  }
  std::printf("survived %d kills; %d left a file beside the settings, cleared by the next write\n", kKills,
              leftovers);
}

}  // namespace
