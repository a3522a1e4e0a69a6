// The mixer module against a sound card's mixer: binding rules, value
// exchange with its warnings, the fatal open, and the panel's handlers.
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AudioFakes.h"
#include "TempDir.h"
#include "audio/Reverb.h"
#include "audio/StreamSound.h"
#include "common/Settings.h"

namespace {

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    panel.onControlChange = [this](MixerHandle h, uint32_t id) { mixer.OnControlChange(h, id); };
  }
  void TearDown() override { SettingsFile().SetPath({}); }
  void Set(const char* key, const char* value) { SettingsFile().WriteString(kMainSection, key, value); }
  // Delivers the notifications the mixer posted, as the panel's queue would.
  void Deliver() {
    std::vector<uint32_t> pending;
    pending.swap(device.pendingNotifications);
    for (uint32_t id : pending) mixer.OnControlChange(kFakeHandle, id);
  }
  FakeSlider& Slider(int id) { return panel.sliders.at(id); }

  TempDir dir;
  RecordingHost host;
  FakeMixer device;
  FakePanel panel;
  FakeReverb::Log log;  // outlives the reverb that writes to it
  Reverb reverb;
  Mixer mixer{device, reverb};
};

struct Layout {
  const char* name;
  const char* mixerLine;  // nullptr: no key
  void (*change)(std::vector<FakeDestination>&);
  uint32_t volume;  // control bound to the Volume slider, 0 = none
  int volumeMaximum;
  size_t boxes;
};

void NoChange(std::vector<FakeDestination>&) {}
void SecondLineIn(std::vector<FakeDestination>& d) {
  d[0].sources.push_back({0x10005, kLineLineIn, "Line In 2", {{14, kControlVolume, 0, 255, "Line 2"}}});
}

TEST_F(MixerTest, BindsTheVolumeSliderToTheWantedSource) {
  const Layout layouts[] = {
      {"no key: line input of the speakers", nullptr, NoChange, 10, 65535, 0},
      {"blanks only", "   ", NoChange, 10, 65535, 0},
      {"decimal type", "4101", NoChange, 11, 32767, 0},
      {"hex type", "0x1005", NoChange, 11, 32767, 0},
      {"octal type", "010010", NoChange, 12, 65535, 0},
      {"name in another case", "cd AUDIO", NoChange, 11, 32767, 0},
      {"part of a name", "CD", NoChange, 0, 100, 0},
      {"no such source", "Phono", NoChange, 0, 100, 0},
      {"two sources of the type: the later wins", "", SecondLineIn, 14, 255, 0},
      {"disabled control", "Microphone", NoChange, 0, 100, 1},
      {"source without volume", "Aux", NoChange, 0, 100, 1},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    FakeMixer card;
    layout.change(card.destinations);
    FakePanel fresh;
    Mixer m(card, reverb);
    RecordingHost boxes;
    SettingsFile().WriteString(kMainSection, "MixerLine", layout.mixerLine);
    EXPECT_EQ(m.MixerSetup(fresh), MixerSetupResult::Done);
    EXPECT_EQ(m.ControlOf(kVolumeSliderId), layout.volume);
    const FakeSlider& volume = fresh.sliders.at(kVolumeSliderId);
    EXPECT_EQ(volume.enabled, layout.volume != 0);
    EXPECT_EQ(volume.maximum, layout.volumeMaximum);
    EXPECT_EQ(boxes.boxes.size(), layout.boxes);
    // Tone and switch come from the speakers line in every layout.
    EXPECT_EQ(m.ControlOf(kTrebleSliderId), 3u);
    EXPECT_EQ(m.ControlOf(kBassSliderId), 2u);
    EXPECT_EQ(m.ControlOf(kReverbSliderId), 4u);
  }
}

TEST_F(MixerTest, WarningsOfTheBindingCarryTheirLineNumbers) {
  Set("MixerLine", "Microphone");
  mixer.MixerSetup(panel);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Line: #143: Control disabled (ctrlid=0000000Dh dwLineID=10003h dwControlType=50030001h)");
  EXPECT_EQ(host.boxes[0].caption, "Etheron");
  EXPECT_EQ(host.boxes[0].style, kBoxIconWarning);

  host.boxes.clear();
  Set("MixerLine", "aux");
  mixer.MixerSetup(panel);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(
      host.boxes[0].text,
      "Line: #138: mixerGetLineControls(ctrlid=00000000h dwLineID=10004h dwControlType=50030001h) failed "
      "on hmx=C000h, mmr=1025!");
}

TEST_F(MixerTest, BoundSlidersTakeTheControlsBoundsAndValues) {
  device.Control(10)->values = {30000, 30000};
  device.Control(2)->values = {100};
  mixer.MixerSetup(panel);
  EXPECT_EQ(Slider(kVolumeSliderId).position, 30000);
  EXPECT_EQ(Slider(kBassSliderId).position, 100);
  EXPECT_EQ(Slider(kTrebleSliderId).maximum, 65535);
  EXPECT_EQ(device.notifyTarget, panel.NotifyTarget());
  EXPECT_TRUE(Slider(kReverbSliderId).enabled);
}

TEST_F(MixerTest, StereoSwitchNeedsItsWordAndGivesOneStepBelowItsMinimum) {
  const struct {
    const char* name;
    bool bound;
  } switches[] = {
      {"Stereo Enhance", true},
      {"3D stereo", true},
      {"\xF1\xF2\xE5\xF0\xE5\xEE", true},  // "стерео" in code page 1251
      {"\xD1\xF2\xE5\xF0\xE5\xEE \xE1\xE0\xE7\xE0", true},
      {"Loudness", false},
      {"Mono", false},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(s.name);
    FakeMixer card;
    card.Control(4)->name = s.name;
    FakePanel fresh;
    Mixer m(card, reverb);
    m.MixerSetup(fresh);
    const FakeSlider& slider = fresh.sliders.at(kReverbSliderId);
    EXPECT_EQ(slider.enabled, s.bound);
    EXPECT_EQ(m.ControlOf(kReverbSliderId), s.bound ? 4u : 0u);
    if (s.bound) {
      EXPECT_EQ(slider.minimum, -1);
      EXPECT_EQ(slider.maximum, 1);
    }
  }
}

TEST_F(MixerTest, MissingToneControlsDisableTheirSliders) {
  device.destinations[0].line.controls.resize(1);  // volume only
  mixer.MixerSetup(panel);
  EXPECT_FALSE(Slider(kTrebleSliderId).enabled);
  EXPECT_FALSE(Slider(kBassSliderId).enabled);
  EXPECT_FALSE(Slider(kReverbSliderId).enabled);
  EXPECT_TRUE(Slider(kVolumeSliderId).enabled);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MixerTest, SlidersOffForWantOfAControlAreExplainedOnce) {
  const struct {
    const char* name;
    const char* mixerLine;
    bool eax;
    void (*change)(FakeMixer&);
    const char* notice;
  } cases[] = {
      {"a full sound card", nullptr, false, [](FakeMixer&) {}, ""},
      {"volume and mute only, no line input (current Windows)", nullptr, false,
       [](FakeMixer& m) {
         m.destinations[0].line.controls.resize(1);
         m.destinations[0].sources.erase(m.destinations[0].sources.begin());
       },
       "Not in this mixer: volume, treble, bass; no EAX for reverb"},
      {"no tone controls, with EAX", nullptr, true,
       [](FakeMixer& m) { m.destinations[0].line.controls.resize(1); }, "Not in this sound card's mixer: treble, bass"},
      {"a switch that is not stereo, no EAX", nullptr, false,
       [](FakeMixer& m) { m.Control(4)->name = "Loudness"; }, "No EAX on this sound card: reverb is off"},
      {"a disabled volume says so in its own box", "Microphone", true, [](FakeMixer&) {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMixer card;
    c.change(card);
    FakeReverb::Log eaxLog;
    Reverb eax;
    if (c.eax) eax.InitReverb(std::make_unique<FakeReverb>(eaxLog), nullptr);
    FakePanel fresh;
    Mixer m(card, eax);
    RecordingHost boxes;
    SettingsFile().WriteString(kMainSection, "MixerLine", c.mixerLine);
    ASSERT_EQ(m.MixerSetup(fresh), MixerSetupResult::Done);
    EXPECT_EQ(m.TakeDisabledNotice(), c.notice);
    EXPECT_EQ(m.TakeDisabledNotice(), "") << "said once";
    m.MixerSetup(fresh);
    EXPECT_EQ(m.TakeDisabledNotice(), "") << "a new panel is not told again";
  }
}

TEST_F(MixerTest, WithoutSpeakersNothingIsBound) {
  device.destinations[0].line.type = 0x5;  // headphones
  EXPECT_EQ(mixer.MixerSetup(panel), MixerSetupResult::Done);
  for (int id : {kVolumeSliderId, kTrebleSliderId, kBassSliderId}) EXPECT_FALSE(Slider(id).enabled) << id;
  EXPECT_TRUE(Slider(kReverbSliderId).enabled);
  EXPECT_EQ(Slider(kReverbSliderId).rangeSets, 0);
}

TEST_F(MixerTest, WithReverbTheFourthSliderServesTheReverb) {
  SettingsFile().WriteString(kEaxSection, "Reverb", "40");
  reverb.InitReverb(std::make_unique<FakeReverb>(log), nullptr);
  log.volumes.clear();
  mixer.MixerSetup(panel);
  const FakeSlider& slider = Slider(kReverbSliderId);
  EXPECT_EQ(slider.minimum, 0);
  EXPECT_EQ(slider.maximum, 100);
  EXPECT_EQ(slider.third, 10);
  EXPECT_EQ(slider.position, 40);
  EXPECT_EQ(mixer.ControlOf(kReverbSliderId), 0u);
  EXPECT_EQ(log.volumes, std::vector<float>{0.40f});

  Slider(kReverbSliderId).position = 70;
  mixer.OnSliderMoved(kReverbSliderId);
  EXPECT_EQ(log.volumes.back(), 0.70f);
  EXPECT_EQ(SettingsFile().GetInt(kEaxSection, "Reverb", 0), 70u);
  EXPECT_EQ(panel.hints.back().first, "Reverb: +70%");
}

TEST_F(MixerTest, SetupStopsEarlyOnUnreadableLines) {
  device.failingDestinations = {0};
  EXPECT_EQ(mixer.MixerSetup(panel), MixerSetupResult::Stopped);
  for (auto& [id, slider] : panel.sliders) EXPECT_TRUE(slider.enabled) << id;

  FakeMixer none;
  none.devices = 0;
  Mixer m(none, reverb);
  EXPECT_EQ(m.MixerSetup(panel), MixerSetupResult::Stopped);
  EXPECT_EQ(m.Handle(), 0u);
}

TEST_F(MixerTest, AFailedOpenOrCapsReadAbandonsTheSetupAndAsksToQuit) {
  const struct {
    unsigned open, caps;
    int line;
    size_t closes;
  } cases[] = {{kBadDeviceId, kNoError, 178, 0}, {kNoError, 6, 181, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    FakeMixer card;
    card.openResult = c.open;
    card.capsResult = c.caps;
    FakePanel fresh;
    RecordingHost boxes;
    Mixer m(card, reverb);
    EXPECT_EQ(m.MixerSetup(fresh), MixerSetupResult::Abandoned);
    EXPECT_EQ(fresh.quits, 1);
    EXPECT_EQ(card.closed.size(), c.closes);
    EXPECT_EQ(m.Handle(), 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string& text = boxes.boxes[0].text;
    EXPECT_EQ(text.rfind("Error " + std::to_string(c.open ? c.open : c.caps) + " in ", 0), 0u) << text;
    EXPECT_NE(text.find("audio/Mixer.cpp Line: #" + std::to_string(c.line)), std::string::npos) << text;
    EXPECT_EQ(boxes.boxes[0].style, kBoxIconStop);
    for (auto& [id, slider] : fresh.sliders) {
      EXPECT_TRUE(slider.enabled) << id;
      EXPECT_EQ(slider.rangeSets, 0) << id;
    }
    m.OnControlChange(kFakeHandle, 10);  // a late notification finds nothing bound
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
}

TEST_F(MixerTest, ASecondSetupReopensAndDropsTheFirstHandle) {
  mixer.MixerSetup(panel);
  FakePanel next;
  mixer.MixerSetup(next);
  EXPECT_EQ(device.closed, std::vector<MixerHandle>{kFakeHandle});
  EXPECT_EQ(mixer.ControlOf(kVolumeSliderId), 10u);
}

TEST_F(MixerTest, ValuesTravelOverTheChannelsOfMixerChannels) {
  const struct {
    const char* channels;
    unsigned used;
  } cases[] = {{nullptr, 1}, {"2", 2}, {"5", 5}, {"9", 5}, {"0", 1}, {"-3", 1}};
  mixer.MixerSetup(panel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels ? c.channels : "none");
    Set("MixerChannels", c.channels);
    device.Control(10)->values = {};
    mixer.SetMixerValue(mixer.Handle(), 10, 1234);
    EXPECT_EQ(device.lastChannels, c.used);
    for (unsigned i = 0; i < kMixerMaxChannels; ++i)
      EXPECT_EQ(device.Control(10)->values[i], i < c.used ? 1234 : 0) << i;
    device.Control(10)->values = {77, 88};
    EXPECT_EQ(mixer.GetMixerValue(mixer.Handle(), 10), 77);
  }
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MixerTest, FailedReadsAndWritesWarnAndChangeNothing) {
  mixer.MixerSetup(panel);
  device.Control(10)->values = {500};
  device.failingReads = {10};
  EXPECT_EQ(mixer.GetMixerValue(kFakeHandle, 10), 0);
  mixer.SetMixerValue(kFakeHandle, 10, 9);
  device.failingReads.clear();
  device.failingWrites = {10};
  mixer.SetMixerValue(kFakeHandle, 10, 0x1234);
  EXPECT_EQ(device.Control(10)->values[0], 500);
  std::vector<std::string> texts;
  for (const Box& b : host.boxes) texts.push_back(b.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Line: #85: mixerGetControlDetails(ctrlid=0000000Ah) failed on hmx=C000h, mmr=1025!",
                "Line: #108: mixerGetControlDetails(ctrlid=0000000Ah) failed on hmx=C000h, mmr=1025!",
                "Line: #116: mixerSetControlDetails(id=0000000Ah v=1234h) failed on hmx=C000h, mmr=11!",
            }));

  host.boxes.clear();
  Mixer closedMixer(device, reverb);
  EXPECT_EQ(closedMixer.GetMixerValue(0, 10), 0);
  closedMixer.SetMixerValue(0, 10, 1);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MixerTest, ChangesFromAnotherProgramMoveTheBoundSlider) {
  mixer.MixerSetup(panel);
  device.ChangeFromOutside(2, {4321});
  device.ChangeFromOutside(12, {999});  // not bound
  Deliver();
  EXPECT_EQ(Slider(kBassSliderId).position, 4321);
  EXPECT_EQ(Slider(kVolumeSliderId).position, 0);

  // A failing read warns and leaves the slider where it was.
  device.failingReads = {2};
  device.ChangeFromOutside(2, {1});
  Deliver();
  EXPECT_EQ(Slider(kBassSliderId).position, 4321);
  EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(MixerTest, ANotificationForControlZeroLeavesUnboundSlidersAlone) {
  Set("MixerLine", "Phono");
  mixer.MixerSetup(panel);
  Slider(kVolumeSliderId).position = 33;
  mixer.OnControlChange(kFakeHandle, 0);
  EXPECT_EQ(Slider(kVolumeSliderId).position, 33);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MixerTest, SliderMovesWriteTheControlAndShowAHint) {
  const struct {
    int slider;
    int maximum;
    bool centred;
    int position;
    const char* hint;
  } moves[] = {
      {kVolumeSliderId, 65535, false, 65535, "Volume: 100%"},
      {kVolumeSliderId, 65535, false, 0, "Volume: 0%"},
      {kTrebleSliderId, 65535, true, 32767, "Treble: +0%"},
      {kBassSliderId, 65535, true, 0, "Bass: -50%"},
      {kBassSliderId, 10, true, 10, "Bass: +50%"},
      {kVolumeSliderId, 0, false, 0, "Volume: 0%"},  // a slider without extent
      {kTrebleSliderId, 0, true, 0, "Treble: -50%"},
  };
  mixer.MixerSetup(panel);
  for (const auto& m : moves) {
    SCOPED_TRACE(m.hint);
    FakeSlider& slider = Slider(m.slider);
    slider.maximum = m.maximum;
    slider.centred = m.centred;
    slider.position = m.position;
    EXPECT_TRUE(mixer.OnSliderMoved(m.slider));
    EXPECT_EQ(device.Control(mixer.ControlOf(m.slider))->values[0], m.position);
    EXPECT_EQ(panel.hints.back(), std::make_pair(std::string(m.hint), 700u));
  }
  EXPECT_FALSE(mixer.OnSliderMoved(3000));
}

TEST_F(MixerTest, TheStereoSwitchSliderWritesNothingWithoutReverb) {
  mixer.MixerSetup(panel);
  device.Control(4)->values = {1};
  Slider(kReverbSliderId).position = -1;
  mixer.OnSliderMoved(kReverbSliderId);
  EXPECT_EQ(device.Control(4)->values[0], 1);
  EXPECT_EQ(panel.hints.back().first, "Reverb: -100%");
}

TEST_F(MixerTest, VolumeStepsMoveByAThirtiethOfTheRange) {
  mixer.MixerSetup(panel);
  Slider(kVolumeSliderId).position = 10000;
  mixer.StepVolume(true);
  EXPECT_EQ(Slider(kVolumeSliderId).position, 12184);
  EXPECT_EQ(device.Control(10)->values[0], 12184);
  mixer.StepVolume(false);
  mixer.StepVolume(false);
  EXPECT_EQ(device.Control(10)->values[0], 7816);
  EXPECT_EQ(panel.hints.back().first, "Volume: 12%");

  // A step never takes the thumb, or the control, past either end.
  const struct {
    int minimum, maximum, position;
    bool up;
    int result;
  } ends[] = {{0, 65535, 65535, true, 65535},
              {0, 65535, 1000, false, 0},
              {0, 65535, 64000, true, 65535},
              {-10, 300, -5, false, -10},
              {0, 29, 10, true, 10}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.position);
    FakeSlider& slider = Slider(kVolumeSliderId);
    slider.minimum = e.minimum;
    slider.maximum = e.maximum;
    slider.position = e.position;
    mixer.StepVolume(e.up);
    EXPECT_EQ(slider.position, e.result);
    EXPECT_EQ(device.Control(10)->values[0], e.result);
  }

  // Unbound, the slider moves but no control is written.
  FakeMixer card;
  FakePanel unbound;
  Mixer m(card, reverb);
  SettingsFile().WriteString(kMainSection, "MixerLine", "Phono");
  m.MixerSetup(unbound);
  unbound.sliders.at(kVolumeSliderId).maximum = 300;
  m.StepVolume(true);
  EXPECT_EQ(unbound.sliders.at(kVolumeSliderId).position, 10);
  EXPECT_EQ(card.Control(10)->values[0], 0);
}

}  // namespace

namespace {

// What a stream's tone and volume do to a 100 Hz and a 5 kHz tone, dB.
double StreamGainDb(StreamSound& stream, double hz) {
  std::vector<int16_t> samples(2 * 22050);
  for (size_t f = 0; f < samples.size() / 2; ++f)
    samples[2 * f] = samples[2 * f + 1] = static_cast<int16_t>(3000 * std::sin(2 * 3.14159265 * hz * f / 44100));
  auto level = [&] {
    double sum = 0;
    for (size_t i = samples.size() / 2; i < samples.size(); i += 2) sum += double(samples[i]) * samples[i];
    return 10 * std::log10(sum + 1e-9);
  };
  double before = level();
  for (size_t at = 0; at < samples.size(); at += 882) {
    stream.Tone().Process(samples.data() + at, 441, 44100);
    stream.Volume().Process(samples.data() + at, 441, 44100);
  }
  return level() - before;
}

TEST_F(MixerTest, TheStreamServesTheSlidersTheMixerLacksAndNoOthers) {
  const struct {
    const char* name;
    void (*change)(FakeMixer&);
    bool streamed[3];  // volume, treble, bass
  } cases[] = {
      {"a full sound card", [](FakeMixer&) {}, {false, false, false}},
      {"current Windows: volume and mute only, no line input",
       [](FakeMixer& m) {
         m.destinations[0].line.controls.resize(1);
         m.destinations[0].sources.erase(m.destinations[0].sources.begin());
       },
       {true, true, true}},
      {"no tone controls", [](FakeMixer& m) { m.destinations[0].line.controls.resize(1); }, {false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMixer card;
    c.change(card);
    FakePanel fresh;
    StreamSound stream;
    Reverb software;
    software.InitReverb(nullptr, nullptr, &stream.Reverb());
    Mixer m(card, software);
    m.ServeByStream(&stream);
    ASSERT_EQ(m.MixerSetup(fresh), MixerSetupResult::Done);
    EXPECT_EQ(m.TakeDisabledNotice(), "") << "nothing is off";
    const int ids[] = {kVolumeSliderId, kTrebleSliderId, kBassSliderId};
    for (int i = 0; i < 3; ++i) {
      FakeSlider& slider = fresh.sliders.at(ids[i]);
      EXPECT_TRUE(slider.enabled) << ids[i];
      EXPECT_TRUE(m.Serves(ids[i]));
      EXPECT_EQ(m.ControlOf(ids[i]) == 0, c.streamed[i]) << ids[i] << ": never both";
      if (c.streamed[i]) {
        EXPECT_EQ(slider.maximum, 100) << ids[i];
      }
    }
    // Bass at its top and the volume at its top: the stream follows only
    // the sliders it serves; the mixer's controls get the others.
    for (int id : {kBassSliderId, kVolumeSliderId}) {
      fresh.sliders.at(id).position = fresh.sliders.at(id).maximum;
      m.OnSliderMoved(id);
    }
    double lift = StreamGainDb(stream, 100) - StreamGainDb(stream, 5000);
    if (c.streamed[2]) {
      EXPECT_GE(lift, 8);
    } else {
      EXPECT_NEAR(lift, 0, 0.5);
      EXPECT_EQ(card.Control(2)->values[0], 65535) << "the mixer's bass";
    }
  }
}

TEST_F(MixerTest, TheStreamsSlidersKeepTheirPlacesAndDriveTheVolume) {
  device.destinations[0].line.controls.resize(1);
  device.destinations[0].sources.erase(device.destinations[0].sources.begin());
  StreamSound stream;
  mixer.ServeByStream(&stream);
  mixer.MixerSetup(panel);
  EXPECT_EQ(Slider(kVolumeSliderId).position, 80) << "the default";
  EXPECT_EQ(Slider(kTrebleSliderId).position, 50) << "flat";
  EXPECT_TRUE(mixer.SetSliderValue(kVolumeSliderId, 60));
  EXPECT_NEAR(StreamGainDb(stream, 1000), -20, 0.5);
  EXPECT_TRUE(mixer.SetSliderValue(kVolumeSliderId, 0));
  EXPECT_LT(StreamGainDb(stream, 1000), -60) << "silent";
  Slider(kTrebleSliderId).centred = true;
  Slider(kTrebleSliderId).position = 70;
  mixer.OnSliderMoved(kTrebleSliderId);
  Slider(kVolumeSliderId).position = 0;
  EXPECT_EQ(panel.hints.back().first, "Treble: +20%");
  mixer.StepVolume(true);
  EXPECT_EQ(Slider(kVolumeSliderId).position, 3);
  EXPECT_EQ(SettingsFile().GetInt("Stream", "Volume", 0), 3u);
  EXPECT_EQ(SettingsFile().GetInt("Stream", "Treble", 0), 70u);

  // A new panel (the next skin) finds them where they were left.
  FakePanel next;
  mixer.MixerSetup(next);
  EXPECT_EQ(next.sliders.at(kVolumeSliderId).position, 3);
  EXPECT_EQ(next.sliders.at(kTrebleSliderId).position, 70);
  // A stored place out of range is kept inside it.
  SettingsFile().WriteString("Stream", "Bass", "900");
  mixer.MixerSetup(next);
  EXPECT_EQ(next.sliders.at(kBassSliderId).position, 100);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MixerTest, TheFourthSliderIsTheEaxThenTheStereoSwitchThenTheSoftwareReverb) {
  StreamSound stream;
  Reverb software;
  software.InitReverb(nullptr, nullptr, &stream.Reverb());
  ASSERT_TRUE(software.Available());
  EXPECT_FALSE(software.HasEax());
  {
    Mixer m(device, software);
    m.MixerSetup(panel);
    EXPECT_EQ(m.ControlOf(kReverbSliderId), 4u) << "the mixer's own switch";
  }
  FakeMixer noSwitch;
  noSwitch.Control(4)->name = "Loudness";
  FakePanel fresh;
  Mixer m(noSwitch, software);
  m.ServeByStream(&stream);
  m.MixerSetup(fresh);
  EXPECT_EQ(m.ControlOf(kReverbSliderId), 0u);
  EXPECT_TRUE(fresh.sliders.at(kReverbSliderId).enabled);
  EXPECT_EQ(fresh.sliders.at(kReverbSliderId).maximum, 100);
  EXPECT_EQ(m.TakeDisabledNotice(), "");
  EXPECT_EQ(SettingsFile().GetString(kEaxSection, "Reverb", "none", 16), "none") << "a set-up writes nothing";
}

// The stream stops playing (Monitor=0, Windows listening, no output) and
// plays again later: the sliders the mixer lacks go off and come back at
// their places, those it has stay its own throughout, and no box is shown.
TEST_F(MixerTest, TheSlidersTheMixerLacksFollowWhetherTheStreamPlays) {
  device.destinations[0].line.controls.resize(1);  // no tone controls, no stereo switch
  StreamSound stream;
  Reverb software;
  software.InitReverb(nullptr, nullptr, &stream.Reverb());
  Mixer m(device, software);
  m.ServeByStream(&stream);
  ASSERT_EQ(m.MixerSetup(panel), MixerSetupResult::Done);
  const int lacking[] = {kTrebleSliderId, kBassSliderId, kReverbSliderId};
  for (int id : lacking) EXPECT_TRUE(Slider(id).enabled) << id;
  ASSERT_TRUE(m.SetSliderValue(kBassSliderId, 100));

  m.ServeByStream(nullptr);
  for (int id : lacking) EXPECT_FALSE(Slider(id).enabled) << id;
  EXPECT_FALSE(m.Serves(kBassSliderId));
  EXPECT_FALSE(m.SetSliderValue(kTrebleSliderId, 100));
  EXPECT_TRUE(Slider(kVolumeSliderId).enabled);
  EXPECT_EQ(m.ControlOf(kVolumeSliderId), 10u) << "the mixer's line input volume stays";

  Slider(kBassSliderId).position = 0;
  m.ServeByStream(&stream);
  for (int id : lacking) EXPECT_TRUE(Slider(id).enabled) << id;
  EXPECT_TRUE(m.Serves(kBassSliderId));
  EXPECT_EQ(Slider(kBassSliderId).position, 100) << "where it was left";
  EXPECT_EQ(Slider(kReverbSliderId).maximum, 100);
  EXPECT_EQ(m.ControlOf(kVolumeSliderId), 10u);
  EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
