#pragma once
// The about box's texts: each of its three text controls starts with the
// name of a version key and shows that key's value from the program's
// version resource when there is one; below them, the sound path's figures.

#include <array>
#include <optional>
#include <string>

#include "radio/CommandIds.h"

constexpr const char* kAboutStringTable = "\\StringFileInfo\\041904B0\\";
constexpr int kAboutAddressMaxChars = 200;

struct AboutControl {
  int id;
  const char* key;  // the control's initial text
};
constexpr std::array<AboutControl, 3> kAboutControls = {{
    {kAboutDescriptionId, "FileDescription"},
    {kAboutCopyrightId, "LegalCopyright"},
    {kAboutAddressId, "Address"},
}};

// The program's version information; Value answers a query path as the
// system's version query does, none when it fails.
class VersionStrings {
 public:
  virtual ~VersionStrings() = default;
  virtual std::optional<std::string> Value(const std::string& path) = 0;
};

// The query path of a key: the string table's path and the key.
std::string AboutQueryPath(const std::string& key);

// What a control shows: the value of the key its text names when the query
// yields a non-empty one, else its text. A null version (the program has no
// version resource) leaves the text.
std::string AboutControlText(const std::string& controlText, VersionStrings* version);

// The control under the version texts that shows the sound path's figures.
constexpr int kAboutFiguresId = 104;

// What the sound through Etheron has done since the program started.
struct SoundPathFigures {
  bool playing = false;      // the stream plays to an output
  std::string device;        // the output's name, in the code page's text
  const char* output = "";   // the output's kind ("WASAPI", "waveOut")
  int latencyMs = 0;         // the most its buffers add to the line
  long underruns = 0;        // gaps: the output ran dry
  long droppedBlocks = 0;    // the capture's blocks lost for want of a buffer
};

// The figures as the about box shows them, one line each, CR LF between.
std::string SoundPathText(const SoundPathFigures& figures);
