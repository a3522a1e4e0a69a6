// The rigctld protocol's answers, line by line as Debian's rigctld (Hamlib
// 4.5, its dummy radio) gives them for the same requests, over a radio that
// records what was asked of it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "remote/RigProtocol.h"

namespace {

class FakeRig : public RigRadio {
 public:
  Frequency CurrentFrequency() override { return frequency; }
  std::vector<FrequencyRange> FmRanges() override { return {{6400, 7400}, {8750, 10800}}; }
  void Tune(Frequency f) override { frequency = f, ++changes; }
  bool Stereo() override { return stereo; }
  void SetStereo(bool on) override { stereo = on, ++changes; }
  bool Muted() override { return muted; }
  void SetMute(bool on) override { muted = on, ++changes; }
  bool Recording() override { return recording; }
  std::string StartRecording() override {
    ++changes;
    if (!refusal.empty()) return refusal;
    recording = true;
    return "";
  }
  void StopRecording() override { recording = false, ++changes; }
  int LastStatus() override { return status; }

  Frequency frequency = 10290;
  bool stereo = true;
  bool muted = false;
  bool recording = false;
  std::string refusal;
  int status = 0x44;
  int changes = 0;
};

std::string Ask(FakeRig& rig, const std::string& line) {
  return AnswerRig(ReadRigLine(line), &rig);
}

TEST(RigProtocol, AnswersAsRigctldDoesInBothForms) {
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"f", "102900000\n"},
      {"\\get_freq", "102900000\n"},
      {"+f", "get_freq:\nFrequency: 102900000\nRPRT 0\n"},
      {";f", "get_freq:;Frequency: 102900000;RPRT 0\n"},
      {"F 99000000", "RPRT 0\n"},
      {"+F 100000000", "set_freq: 100000000\nRPRT 0\n"},
      {"m", "WFM_ST\n230000\n"},
      {"+m", "get_mode:\nMode: WFM_ST\nPassband: 230000\nRPRT 0\n"},
      {"M WFM_ST 0", "RPRT 0\n"},
      {"+M WFM_ST 0", "set_mode: WFM_ST 0\nRPRT 0\n"},
      {"l STRENGTH", "0\n"},
      {"+l STRENGTH", "get_level: STRENGTH\n0\nRPRT 0\n"},
      {"l SQL", "0.000000\n"},
      {"u MUTE", "0\n"},
      {"+u MUTE", "get_func: MUTE\n0\nRPRT 0\n"},
      {"+U MUTE 0", "set_func: MUTE 0\nRPRT 0\n"},
      {"u RECORD", "0\n"},
      {"v", "VFOA\n"},
      {"+v", "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
      {"V VFOA", "RPRT 0\n"},
      {"+V VFOA", "set_vfo: VFOA\nRPRT 0\n"},
      {"s", "0\nVFOA\n"},
      {"+s", "get_split_vfo:\nSplit: 0\nTX VFO: VFOA\nRPRT 0\n"},
      {"\\chk_vfo", "0\n"},
      {"+\\chk_vfo", "ChkVFO: 0\n"},
      {"\\get_powerstat", "1\n"},
      {"+\\get_powerstat", "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
      {"_", "Etheron\n"},
      {"+_", "get_info:\nInfo: Etheron\nRPRT 0\n"},
      {"q", "RPRT 0\n"},
      {"f\r", "102900000\n"},
      {"  f", "102900000\n"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    FakeRig rig;
    EXPECT_EQ(Ask(rig, c.line), c.answer) << c.line;
  }
}

TEST(RigProtocol, WhatItCannotDoIsRefusedWithTheCodeAndChangesNothing) {
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"F 150000000", "RPRT -1\n"},    // outside the FM ranges
      {"+F 150000000", "set_freq: 150000000\nRPRT -1\n"},
      {"F 80000000", "RPRT -1\n"},     // between two ranges
      {"F", "RPRT -1\n"},
      {"F abc", "RPRT -1\n"},
      {"F -5", "RPRT -1\n"},
      {"F 1e8", "RPRT -1\n"},
      {"F 99999999999999999999", "RPRT -1\n"},
      {"F 100000000 5", "RPRT -1\n"},
      {"M USB 2400", "RPRT -1\n"},
      {"M WFM", "RPRT -1\n"},
      {"M WFM wide", "RPRT -1\n"},
      {"U MUTE x", "RPRT -1\n"},
      {"U NB 1", "RPRT -11\n"},
      {"u FOO", "RPRT -11\n"},
      {"+u FOO", "get_func: FOO\nRPRT -11\n"},
      {"l AF", "RPRT -11\n"},
      {"L AF 0.5", "RPRT -11\n"},
      {"V VFOB", "RPRT -1\n"},
      {"xyz", "RPRT -11\n"},
      {"+xyz", "RPRT -11\n"},
      {"\\get_lock_mode", "RPRT -11\n"},
      {"\\", "RPRT -11\n"},
      {"fx", "RPRT -11\n"},
      {"f\x01", "RPRT -11\n"},
      {"!", "RPRT -11\n"},
  };
  for (const auto& c : cases) {
    FakeRig rig;
    EXPECT_EQ(Ask(rig, c.line), c.answer) << c.line;
    EXPECT_EQ(rig.changes, 0) << c.line;
    EXPECT_EQ(rig.frequency, 10290) << c.line;
  }
}

TEST(RigProtocol, CommandsReachTheRadio) {
  FakeRig rig;
  EXPECT_EQ(Ask(rig, "F 102900000.000000"), "RPRT 0\n");
  EXPECT_EQ(rig.frequency, 10290);
  EXPECT_EQ(Ask(rig, "F 98525000"), "RPRT 0\n");
  EXPECT_EQ(rig.frequency, 9853) << "to the nearest 10 kHz";
  EXPECT_EQ(Ask(rig, "f"), "98530000\n");
  EXPECT_EQ(Ask(rig, "F 64000000"), "RPRT 0\n") << "a range's end is inside";
  EXPECT_EQ(Ask(rig, "M WFM 0"), "RPRT 0\n");
  EXPECT_FALSE(rig.stereo);
  EXPECT_EQ(Ask(rig, "m"), "WFM\n230000\n");
  EXPECT_EQ(Ask(rig, "U MUTE 1"), "RPRT 0\n");
  EXPECT_TRUE(rig.muted);
  EXPECT_EQ(Ask(rig, "u MUTE"), "1\n");
  EXPECT_EQ(Ask(rig, "U RECORD 1"), "RPRT 0\n");
  EXPECT_EQ(Ask(rig, "u RECORD"), "1\n");
  EXPECT_EQ(Ask(rig, "U RECORD 0"), "RPRT 0\n");
  EXPECT_FALSE(rig.recording);
  int changes = rig.changes;
  EXPECT_EQ(Ask(rig, "U MUTE 1"), "RPRT 0\n");
  EXPECT_EQ(Ask(rig, "M WFM 0"), "RPRT 0\n");
  EXPECT_EQ(Ask(rig, "U RECORD 0"), "RPRT 0\n");
  EXPECT_EQ(rig.changes, changes) << "what is so already is not done again";
  rig.refusal = "No line input";
  EXPECT_EQ(Ask(rig, "U RECORD 1"), "RPRT -9\n");
}

TEST(RigProtocol, StrengthComesFromTheTuningIndicator) {
  const struct {
    int status;
    int strength;
  } cases[] = {{-1, -54}, {0x04, -54}, {0x44, 0}, {0x54, 0}, {0x43, -12}, {0x42, -24}, {0x40, -48}, {0x47, -36}};
  for (const auto& c : cases) {
    FakeRig rig;
    rig.status = c.status;
    EXPECT_EQ(RigStrength(c.status), c.strength) << c.status;
    EXPECT_EQ(Ask(rig, "l STRENGTH"), std::to_string(c.strength) + "\n") << c.status;
  }
}

TEST(RigProtocol, DumpStateNamesTheFmRangesAndEnds) {
  FakeRig rig;
  std::string dump = Ask(rig, "\\dump_state");
  EXPECT_EQ(dump.rfind("1\n2\n0\n64000000.000000 74000000.000000 0x40 -1 -1 0x1 0x0\n"
                       "87500000.000000 108000000.000000 0x40 -1 -1 0x1 0x0\n0 0 0 0 0 0 0\n",
                       0),
            0u)
      << dump;
  EXPECT_NE(dump.find("\n0x20000\n0x20000\n0x40000020\n0x0\n0x0\n0x0\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.substr(dump.size() - 6), "\ndone\n");
  std::string extended = Ask(rig, "+\\dump_state");
  EXPECT_EQ(extended, "dump_state:\n" + dump + "RPRT 0\n");
}

TEST(RigProtocol, OnlyRadioRequestsLeaveTheServersThread) {
  for (const char* line : {"f", "F 1", "m", "M WFM 0", "l STRENGTH", "u MUTE", "U MUTE 1", "\\dump_state"})
    EXPECT_TRUE(TouchesRadio(ReadRigLine(line))) << line;
  for (const char* line : {"", "v", "s", "_", "q", "\\chk_vfo", "\\get_powerstat", "xyz", "F", "M WFM"}) {
    RigRequest request = ReadRigLine(line);
    EXPECT_FALSE(TouchesRadio(request)) << line;
    EXPECT_EQ(AnswerRig(request, nullptr).empty(), request.command == RigCommand::None) << line;
  }
  EXPECT_EQ(RigFailure(ReadRigLine("+f"), kRigTimeout), "get_freq:\nRPRT -5\n");
}

TEST(RigProtocol, GarbageLinesAnswerAndChangeNothing) {
  std::mt19937 random(37);
  FakeRig rig;
  for (int i = 0; i < 10000; ++i) {
    std::string line(random() % 40, ' ');
    for (char& c : line) c = static_cast<char>(random() % 256);
    if (!line.empty() && std::string("FMUL").find(line[0]) != std::string::npos) line[0] = 'x';
    std::string answer = Ask(rig, line);
    ASSERT_TRUE(answer.empty() || answer.back() == '\n') << i;
  }
  EXPECT_EQ(rig.changes, 0);
}

}  // namespace
