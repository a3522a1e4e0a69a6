#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "PollFor.h"
#include "TempDir.h"
#include "TestClock.h"
#include "MemoryDisk.h"
#include "WavReader.h"
#include "record/Recorder.h"

namespace {

const WavFormat kStereo44{2, 44100, 16};
const Station kEuropa{10290, "Europa+"};

// 100 ms of sound whose samples count on, so that a test sees which ones the file holds.
std::string Block(int n) {
  std::string b(17640, '\0');
  for (size_t i = 0; i < b.size(); i += 2) b[i] = static_cast<char>(n);
  return b;
}

struct Fixture {
  MemoryDisk disk;
  TestClock clock{LocalTime{2026, 12, 25, 12, 50, 7}, {{0, 3600}}};
  Recorder recorder{disk, clock};

  std::string StartInRecordings() { return recorder.Start("C:\\Radio\\Recordings", kEuropa, kStereo44); }
  // Blocks of 100 ms as the writer thread hands them, with the status tick.
  void Play(int blocks) {
    for (int i = 0; i < blocks; ++i) {
      recorder.Write(Block(i).data(), 17640);
      clock.AdvanceMs(100);
    }
  }
  std::string File() { return disk.files.begin()->second; }
};

}  // namespace

// A whole recording written at once, as the player host keeps what it
// played: no cue room, the plain 44-byte header.
TEST(WavWriterTest, WithoutACueRoomTheHeaderIsThePlainOne) {
  MemoryDisk disk;
  WavWriter wav(disk.CreateNew("a.wav"), kStereo44, 0);
  ASSERT_EQ(wav.Begin(), WriteResult::Ok);
  std::string sound = Block(1) + Block(2);
  ASSERT_EQ(wav.Append(sound.data(), sound.size()), WriteResult::Ok);
  EXPECT_FALSE(wav.AddCue("Europa+"));
  ASSERT_EQ(wav.Update(), WriteResult::Ok);
  const std::string& file = disk.files["a.wav"];
  EXPECT_EQ(file.size(), 44 + sound.size());
  EXPECT_EQ(file.compare(36, 4, "data"), 0);
  WavContents read = ReadWav(file);
  ASSERT_TRUE(read.valid);
  EXPECT_EQ(read.data, sound);
  EXPECT_TRUE(read.cues.empty());
}

TEST(Recorder, AKilledRecordingPlaysToItsLastSecond) {
  Fixture f;
  ASSERT_EQ(f.StartInRecordings(), "");
  EXPECT_EQ(f.recorder.FilePath(), "C:\\Radio\\Recordings\\2026-12-25 13-50-07 Europa+ 102.90.wav");
  for (int second = 1; second <= 5; ++second) {
    f.Play(10);
    // No Stop: this is what a killed program leaves.
    WavContents wav = ReadWav(f.File());
    ASSERT_TRUE(wav.valid) << second;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.samplesPerSec, 44100u);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_GE(wav.data.size(), (second - 1) * 176400u);
    EXPECT_LE(wav.data.size(), second * 176400u);
  }
  f.recorder.Stop();
  EXPECT_EQ(ReadWav(f.File()).data.size(), 50 * 17640u);
  EXPECT_FALSE(f.recorder.Recording());
}

TEST(Recorder, ARetuneWritesACueWithTheNewStation) {
  Fixture f;
  ASSERT_EQ(f.StartInRecordings(), "");
  f.Play(20);
  f.recorder.Retune({10470, ""});
  f.Play(5);
  f.recorder.Retune({8850, "Radio 7"});
  // Before any sound the first cue only changes its label.
  f.recorder.Stop();
  WavContents wav = ReadWav(f.File());
  ASSERT_TRUE(wav.valid);
  std::vector<std::pair<uint32_t, std::string>> expected = {
      {0, "Europa+ 102.90"}, {88200, "104.70"}, {110250, "Radio 7 88.50"}};
  EXPECT_EQ(wav.cues, expected);
  EXPECT_TRUE(wav.cuePositionsAgree);
}

// A station's name (RDS) comes after its tune: it labels the cue where the
// station began, before the first block or seconds into it, never a cue of
// its own; a channel's own name stays, and a name too late changes nothing.
TEST(Recorder, AStationsNameLabelsItsCueWithoutASecondOne) {
  Fixture f;
  ASSERT_EQ(f.recorder.Start("C:\\Radio", {10290, ""}, kStereo44), "");
  f.recorder.StationNamed({10290, "EUROPA+"});  // before the first block
  f.Play(20);
  f.recorder.Retune({10470, ""});
  f.Play(50);
  f.recorder.StationNamed({10290, "EUROPA+"});  // the old station's, late
  f.recorder.StationNamed({10470, "RADIO X"});  // 5 s after its cue
  f.Play(10);
  f.recorder.StationNamed({10470, "RADIO XX"});  // it changes its name within the time
  f.Play(10);
  f.recorder.Retune({8850, "Radio 7"});
  f.Play(10);
  f.recorder.StationNamed({8850, "RADIO7"});  // a stored channel keeps its name
  f.recorder.Retune({9000, ""});
  f.Play(310);  // 31 s
  f.recorder.StationNamed({9000, "LATE"});
  f.Play(1);
  f.recorder.Stop();
  WavContents wav = ReadWav(f.File());
  ASSERT_TRUE(wav.valid);
  std::vector<std::pair<uint32_t, std::string>> expected = {{0, "EUROPA+ 102.90"},
                                                            {88200, "RADIO XX 104.70"},
                                                            {396900, "Radio 7 88.50"},
                                                            {441000, "90.00"}};
  EXPECT_EQ(wav.cues, expected);
  EXPECT_TRUE(wav.cuePositionsAgree);
}

// A 24-hour timer outgrows one WAV file (4 GiB, 405 minutes): the recording
// goes on in numbered next files, each valid with the station's cue at its
// start. Here a file holds three blocks.
TEST(Recorder, ARecordingTooLongForOneFileGoesOnInNumberedFiles) {
  MemoryDisk disk;
  TestClock clock{LocalTime{2026, 12, 25, 12, 50, 7}, {{0, 3600}}};
  const uint64_t dataOffset = WavWriter::kCueRoomOffset + WavWriter::kCueRoom + 8;
  Recorder recorder(disk, clock, dataOffset + 3 * 17640);
  ASSERT_EQ(recorder.Start("C:\\R", kEuropa, kStereo44), "");
  for (int i = 0; i < 7; ++i) {
    if (i == 4) recorder.Retune({10470, ""});
    recorder.Write(Block(i).data(), 17640);
    clock.AdvanceMs(100);
  }
  EXPECT_EQ(recorder.HintText(), "REC 0:00:00  0.1 MB");
  EXPECT_EQ(recorder.FilePath(), "C:\\R\\2026-12-25 13-50-07 Europa+ 102.90_3.wav");
  EXPECT_EQ(recorder.Stop(), "");
  struct Part {
    const char* name;
    int firstBlock, blocks;
    std::vector<std::pair<uint32_t, std::string>> cues;
  } parts[] = {
      {"C:\\R\\2026-12-25 13-50-07 Europa+ 102.90.wav", 0, 3, {{0, "Europa+ 102.90"}}},
      {"C:\\R\\2026-12-25 13-50-07 Europa+ 102.90_2.wav", 3, 3, {{0, "Europa+ 102.90"}, {4410, "104.70"}}},
      {"C:\\R\\2026-12-25 13-50-07 Europa+ 102.90_3.wav", 6, 1, {{0, "104.70"}}},
  };
  ASSERT_EQ(disk.files.size(), 3u);
  for (const Part& part : parts) {
    SCOPED_TRACE(part.name);
    WavContents wav = ReadWav(disk.files[part.name]);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.data.size(), part.blocks * 17640u);
    EXPECT_EQ(wav.data.substr(0, 1), Block(part.firstBlock).substr(0, 1));
    EXPECT_EQ(wav.cues, part.cues);
    EXPECT_TRUE(wav.cuePositionsAgree);
  }
}

TEST(Recorder, TheNextFileThatCannotBeMadeEndsTheRecordingWithAMessage) {
  MemoryDisk disk;
  TestClock clock{LocalTime{2026, 12, 25, 12, 50, 7}, {{0, 3600}}};
  Recorder recorder(disk, clock, WavWriter::kCueRoomOffset + WavWriter::kCueRoom + 8 + 17640);
  ASSERT_EQ(recorder.Start("C:\\R", kEuropa, kStereo44), "");
  recorder.Write(Block(0).data(), 17640);
  disk.folderWritable = false;
  recorder.Write(Block(1).data(), 17640);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(recorder.Tick(),
            "The next file of the recording cannot be made: the recording stopped.\n"
            "C:\\R\\2026-12-25 13-50-07 Europa+ 102.90_2.wav");
  EXPECT_EQ(ReadWav(disk.files["C:\\R\\2026-12-25 13-50-07 Europa+ 102.90.wav"]).data.size(), 17640u);
}

// The interface thread's calls of a tick never wait for a write the disk
// holds up; the writer's block lands, and a retune meanwhile is cued after it.
TEST(Recorder, TheInterfaceNeverWaitsForASlowDisk) {
  Fixture f;
  ASSERT_EQ(f.StartInRecordings(), "");
  f.disk.hold = true;
  std::thread writer([&] { f.recorder.Write(Block(0).data(), 17640); });
  ASSERT_TRUE(PollFor([&] { return f.disk.held == 1; }));
  auto tick = std::async(std::launch::async, [&] {
    bool recording = f.recorder.Recording();
    std::string hint = f.recorder.HintText();
    f.recorder.Retune({10470, ""});
    return recording && f.recorder.Tick().empty() && f.recorder.TakeNotice().empty() && !hint.empty();
  });
  bool returned = tick.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  f.disk.hold = false;
  writer.join();
  ASSERT_TRUE(returned) << "the interface waited for the disk";
  EXPECT_TRUE(tick.get());
  f.Play(1);
  EXPECT_EQ(f.recorder.Stop(), "");
  WavContents wav = ReadWav(f.File());
  std::vector<std::pair<uint32_t, std::string>> expected = {{0, "Europa+ 102.90"}, {4410, "104.70"}};
  EXPECT_EQ(wav.cues, expected);
  EXPECT_EQ(wav.data.size(), 2 * 17640u);
}

TEST(Recorder, CuesBeyondTheirRoomAreDroppedAndTheRecordingGoesOn) {
  Fixture f;
  ASSERT_EQ(f.StartInRecordings(), "");
  for (int i = 0; i < 400; ++i) {
    f.Play(1);
    f.recorder.Retune({static_cast<Frequency>(8750 + i), "A station with a rather long name"});
  }
  EXPECT_TRUE(f.recorder.Recording());
  f.recorder.Stop();
  WavContents wav = ReadWav(f.File());
  ASSERT_TRUE(wav.valid);
  EXPECT_GT(wav.cues.size(), 100u);
  EXPECT_LT(wav.cues.size(), 400u);
  EXPECT_EQ(wav.data.size(), 400 * 17640u);
}

TEST(Recorder, AFailedWriteStopsWithAMessageAndAValidFile) {
  struct Case {
    const char* what;
    uint64_t room;
    int failWriteAt;
    const char* message;
  } cases[] = {
      {"disk full", 8300 + 3 * 176400 + 1000, -1, "The disk is full"},
      {"write error", UINT64_MAX, 40, "Writing the recording failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    ASSERT_EQ(f.StartInRecordings(), "");
    f.disk.room = c.room;
    f.disk.failWriteAt = c.failWriteAt;
    f.Play(50);
    EXPECT_FALSE(f.recorder.Recording());
    std::string message = f.recorder.Tick();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find("Europa+ 102.90.wav"), std::string::npos) << message;
    EXPECT_EQ(f.recorder.Tick(), "");  // said once
    WavContents wav = ReadWav(f.File());
    ASSERT_TRUE(wav.valid);
    EXPECT_GT(wav.data.size(), 0u);
    EXPECT_EQ(wav.data.size() % 17640, 0u);  // only whole blocks that were written
    EXPECT_EQ(wav.data.substr(17640, 2), Block(1).substr(0, 2));
  }
}

TEST(Recorder, AFolderThatCannotBeWrittenIsReportedBeforeRecording) {
  Fixture made;
  made.disk.canMakeFolder = false;
  EXPECT_EQ(made.StartInRecordings(), "The folder for recordings cannot be made:\nC:\\Radio\\Recordings");
  Fixture written;
  written.disk.folderWritable = false;
  EXPECT_EQ(written.StartInRecordings(), "The folder for recordings cannot be written:\nC:\\Radio\\Recordings");
  EXPECT_FALSE(written.recorder.Recording());
  EXPECT_TRUE(written.disk.files.empty());
}

TEST(Recorder, ASecondRecordingInTheSameSecondGetsANumber) {
  Fixture f;
  ASSERT_EQ(f.StartInRecordings(), "");
  f.recorder.Stop();
  ASSERT_EQ(f.StartInRecordings(), "");
  EXPECT_EQ(f.recorder.FilePath(), "C:\\Radio\\Recordings\\2026-12-25 13-50-07 Europa+ 102.90 (2).wav");
}

TEST(Recorder, TheHintShowsTheTimeAndSize) {
  Fixture f;
  EXPECT_EQ(f.recorder.HintText(), "");
  ASSERT_EQ(f.StartInRecordings(), "");
  f.Play(625);  // 62.5 s
  EXPECT_EQ(f.recorder.HintText(), "REC 0:01:02  10.5 MB");
  EXPECT_EQ(RecordingHintText(3723ull * 176400, 176400, 3723ull * 176400), "REC 1:02:03  626.3 MB");
}

TEST(RecordNames, FileNames) {
  LocalTime t{2026, 12, 25, 13, 50, 7};
  struct Case {
    Frequency frequency;
    const char* station;
    const char* name;
  } cases[] = {
      {10290, "Europa+", "2026-12-25 13-50-07 Europa+ 102.90.wav"},
      {10290, "", "2026-12-25 13-50-07 102.90.wav"},
      {8750, "  ", "2026-12-25 13-50-07 87.50.wav"},
      {10000, "Rock/Pop: \"A|B\" <1>?*\\", "2026-12-25 13-50-07 Rock_Pop_ _A_B_ _1____ 100.00.wav"},
      {10000, "CON", "2026-12-25 13-50-07 CON 100.00.wav"},
      {10000, "Tab\there", "2026-12-25 13-50-07 Tab_here 100.00.wav"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordingFileName(t, {c.frequency, c.station}), c.name);
  EXPECT_EQ(RecordingFileName(t, {10000, std::string(100, 'x')}),
            "2026-12-25 13-50-07 " + std::string(64, 'x') + " 100.00.wav");
}

TEST(RecordNames, StationOnTheAir) {
  EXPECT_EQ(StationOf(10290, 10290, std::string(" Europa+ ")).name, "Europa+");
  EXPECT_EQ(StationOf(10295, 10290, std::string("Europa+")).name, "");  // tuned off the channel
  EXPECT_EQ(StationOf(10290, 10290, std::nullopt).name, "");
}

// The platform's files: natively POSIX, under Wine the Windows calls.
TEST(Recorder, RecordsIntoARealFolder) {
  TempDir dir;
  TestClock clock{LocalTime{2026, 12, 25, 13, 50, 7}};
  Recorder recorder(PlatformRecordDisk(), clock);
  std::string folder = dir.File("Recordings");
  ASSERT_EQ(recorder.Start(folder, kEuropa, kStereo44), "");
  for (int i = 0; i < 15; ++i) {
    recorder.Write(Block(i).data(), 17640);
    clock.AdvanceMs(100);
  }
  recorder.Retune({8850, ""});
  recorder.Stop();
  WavContents wav = ReadWav(dir.Read("Recordings/2026-12-25 13-50-07 Europa+ 102.90.wav"));
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.data.size(), 15 * 17640u);
  ASSERT_EQ(wav.cues.size(), 2u);
  EXPECT_EQ(wav.cues[1], std::make_pair(66150u, std::string("88.50")));
}
