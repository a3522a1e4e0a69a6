// The line input's recording over the capture core and a fake device, as the
// radio session's record command drives it: what the capture lost or could
// not deliver is said in the recorder's words.
#include "record/CaptureRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "MemoryDisk.h"
#include "PanelFakes.h"
#include "PluginFakes.h"
#include "PollFor.h"
#include "TestClock.h"
#include "WavReader.h"
#include "session/RecordCommand.h"

namespace {

using namespace std::chrono_literals;

struct SeenRecording : RecordView {
  void SetRecordLit(bool on) override { lit = on; }
  void ShowRecordHint(const std::string& text) override { hint = text; }
  void ShowRecordMessage(const std::string& text) override { messages.push_back(text); }
  bool lit = false;
  std::string hint;
  std::vector<std::string> messages;
};

struct LineRecording : testing::Test {
  LineRecording() { channels.Store(1, 10290, "Europa+"); }
  // The status tick until the check holds.
  bool FollowUntil(const std::function<bool()>& check) {
    return PollFor([&] {
      command.Follow();
      return check();
    });
  }
  std::string File() { return disk.files.begin()->second; }

  RecordingHost host;
  MemoryDisk disk;
  TestClock clock{LocalTime{2026, 12, 25, 12, 50, 7}};
  EventLog log;
  FakeWaveIn wave{log};
  CaptureRecorder recorder{disk, clock, wave};
  FakeRadio radio;
  FakeChannels channels;
  SeenRecording view;
  RecordCommand command{radio, channels, view};
  bool wired = (command.SetRecorder(&recorder), true);
};

}  // namespace

// The device's failure mid-recording: the recording ends with the
// recorder's message (not the plug-in's box), REC goes out, the file plays
// to its last block.
TEST_F(LineRecording, ALineInputThatStopsEndsTheRecordingAndSaysIt) {
  wave.requeueFailsAfter = 20;
  ASSERT_EQ(command.Start(), "");
  EXPECT_TRUE(view.lit);
  ASSERT_TRUE(FollowUntil([&] { return !view.messages.empty(); }));
  EXPECT_FALSE(view.lit);
  EXPECT_FALSE(command.Recording());
  ASSERT_EQ(view.messages.size(), 1u);
  const std::string& said = view.messages[0];
  EXPECT_EQ(said.rfind(kLineInStoppedText, 0), 0u) << said;
  EXPECT_NE(said.find("Europa+ 102.90.wav plays to its last second written"), std::string::npos) << said;
  EXPECT_EQ(view.hint, said);
  EXPECT_TRUE(host.Boxes().empty()) << host.Boxes()[0].text;
  WavContents wav = ReadWav(File());
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.data.size() % LineInCapture::kBufferSize, 0u);
  EXPECT_GT(wav.data.size(), 0u);
}

// A disk that falls behind by more than the capture's spare blocks: the
// sound dropped is counted on the hint line while it records and said at
// its end; meanwhile the tick's calls never wait for the held write.
TEST_F(LineRecording, SoundDroppedForASlowDiskIsSaidOnTheHintAndAtTheEnd) {
  wave.deliverLimit = LineInCapture::kSpareBlocks + 30;
  ASSERT_EQ(command.Start(), "");
  disk.hold = true;
  ASSERT_TRUE(PollFor([&] { return disk.held > 0 && wave.Delivered() == wave.deliverLimit; }));
  auto tick = std::async(std::launch::async, [&] { command.Follow(); });
  bool returned = tick.wait_for(5s) == std::future_status::ready;
  disk.hold = false;
  ASSERT_TRUE(returned) << "the status tick waited for the disk";
  ASSERT_TRUE(FollowUntil([&] { return view.hint.find(" s lost") != std::string::npos; })) << view.hint;
  command.Stop();
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].rfind("The disk did not keep up: ", 0), 0u) << view.messages[0];
  EXPECT_NE(view.messages[0].find(" s of sound are missing from\n"), std::string::npos) << view.messages[0];
  EXPECT_TRUE(ReadWav(File()).valid);
}

// Windows' microphone switch covers the line input: a device refused, or
// one that hands exact zeros while the card plays, is said naming it.
TEST_F(LineRecording, ALineInputShutOutByPrivacyIsSaidNamingTheSwitch) {
  wave.openFails = true;
  std::string refused = command.Start();
  EXPECT_EQ(refused, NoLineInText());
  EXPECT_NE(refused.find("\"Let desktop apps access your microphone\""), std::string::npos);
  EXPECT_FALSE(command.Recording());

  wave.openFails = false;
  wave.silent = true;
  ASSERT_EQ(command.Start(), "");
  ASSERT_TRUE(FollowUntil([&] { return !view.messages.empty(); }));
  EXPECT_EQ(view.messages, std::vector<std::string>{SilentLineText()});
  EXPECT_TRUE(command.Recording()) << "the recording goes on";
  EXPECT_TRUE(host.Boxes().empty());
}
