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
