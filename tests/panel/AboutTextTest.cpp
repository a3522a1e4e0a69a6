#include "panel/AboutText.h"

#include <gtest/gtest.h>

#include <map>

namespace {
class FakeVersion : public VersionStrings {
 public:
  explicit FakeVersion(std::map<std::string, std::string> values) : values_(std::move(values)) {}
  std::optional<std::string> Value(const std::string& path) override {
    queried.push_back(path);
    auto it = values_.find(path);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> queried;

 private:
  std::map<std::string, std::string> values_;
};

std::vector<std::string> Texts(VersionStrings* version) {
  std::vector<std::string> texts;
  for (const AboutControl& control : kAboutControls) texts.push_back(AboutControlText(control.key, version));
  return texts;
}
}  // namespace

TEST(AboutControlText, ValuesOrTheKeysNames) {
  const std::string address = "Nivo\r\nMoscow\r\nnivo@example.org";
  FakeVersion full({{"\\StringFileInfo\\041904B0\\FileDescription", "Etheron FM radio"},
                    {"\\StringFileInfo\\041904B0\\LegalCopyright", "(c) Nivo"},
                    {"\\StringFileInfo\\041904B0\\Address", address}});
  EXPECT_EQ(Texts(&full), (std::vector<std::string>{"Etheron FM radio", "(c) Nivo", address}));
  EXPECT_EQ(full.queried.front(), "\\StringFileInfo\\041904B0\\FileDescription");

  EXPECT_EQ(Texts(nullptr), (std::vector<std::string>{"FileDescription", "LegalCopyright", "Address"}));

  FakeVersion noAddress({{"\\StringFileInfo\\041904B0\\FileDescription", "Etheron FM radio"},
                         {"\\StringFileInfo\\041904B0\\LegalCopyright", "(c) Nivo"}});
  EXPECT_EQ(Texts(&noAddress), (std::vector<std::string>{"Etheron FM radio", "(c) Nivo", "Address"}));

  FakeVersion empty(std::map<std::string, std::string>{{AboutQueryPath("FileDescription"), ""}});
  EXPECT_EQ(AboutControlText("FileDescription", &empty), "FileDescription");
}

TEST(AboutControlText, ReadsAtMost255CharactersOfTheControl) {
  std::string longKey(300, 'k');
  FakeVersion version({{AboutQueryPath(longKey.substr(0, 255)), "value"}});
  EXPECT_EQ(AboutControlText(longKey, &version), "value");
}

TEST(SoundPathText, TheFiguresOfThePathPlayingOrNot) {
  struct Case {
    const char* what;
    SoundPathFigures figures;
    const char* text;
  } cases[] = {
      {"playing through WASAPI", {true, "Speakers (High Definition Audio)", "WASAPI", 40, 3, 0},
       "Sound through Etheron: Speakers (High Definition Audio) (WASAPI), up to 40 ms behind the line\r\n"
       "Underruns since start: 3\r\nBlocks dropped by the capture: 0"},
      {"an output without a name", {true, "", "waveOut", 60, 0, 12},
       "Sound through Etheron: the default output (waveOut), up to 60 ms behind the line\r\n"
       "Underruns since start: 0\r\nBlocks dropped by the capture: 12"},
      // Underruns counted while it played stay shown after it stopped.
      {"not playing", {false, "Speakers", "WASAPI", 40, 7, 2},
       "Sound through Etheron: not playing\r\nUnderruns since start: 7\r\nBlocks dropped by the capture: 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(SoundPathText(c.figures), c.text) << c.what;
}
