#include "panel/AboutText.h"

namespace {
// The control's text is read into a 256-character buffer.
constexpr size_t kControlTextMaxChars = 255;
}  // namespace

std::string AboutQueryPath(const std::string& key) {
  return kAboutStringTable + key;
}

std::string AboutControlText(const std::string& controlText, VersionStrings* version) {
  if (!version) return controlText;
  std::optional<std::string> value =
      version->Value(AboutQueryPath(controlText.substr(0, kControlTextMaxChars)));
  if (!value || value->empty()) return controlText;
  return *value;
}

std::string SoundPathText(const SoundPathFigures& f) {
  std::string path = "Sound through Etheron: ";
  if (!f.playing) {
    path += "not playing";
  } else {
    path += f.device.empty() ? std::string("the default output") : f.device;
    if (*f.output) path += std::string(" (") + f.output + ")";
    path += ", up to " + std::to_string(f.latencyMs) + " ms behind the line";
  }
  return path + "\r\nUnderruns since start: " + std::to_string(f.underruns) +
         "\r\nBlocks dropped by the capture: " + std::to_string(f.droppedBlocks);
}
