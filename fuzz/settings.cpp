// The settings engine on any file and any sequence of reads and writes:
// a written value reads back, the lines a write did not touch keep their
// bytes, and no read passes its buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "common/ProfileFile.h"

namespace {

// Names and values a caller writes: no line breaks, brackets, '=' or blanks
// at the ends, so that they read back as written; a name starting with ';'
// would write a comment, as with the Windows functions.
std::string Word(FuzzedDataProvider& in, size_t max) {
  static const char kLetters[] = "abcKk0159_-.;";
  std::string w;
  size_t n = in.ConsumeIntegralInRange<size_t>(1, max);
  for (size_t i = 0; i < n; ++i) w += kLetters[in.ConsumeIntegralInRange<size_t>(0, sizeof kLetters - 2)];
  if (w[0] == ';') w[0] = 'a';
  return w;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Every line of `before` but at most one (the written key's) is found, in
// order, in `after`, which has at most two lines more (a key and a header).
bool OnlyTheWrittenLineChanged(const std::string& before, const std::string& after) {
  std::vector<std::string> b = Lines(before), a = Lines(after);
  if (a.size() > b.size() + 2) return false;
  size_t missing = 0, j = 0;
  for (const auto& line : b) {
    size_t k = j;
    while (k < a.size() && a[k] != line) ++k;
    if (k == a.size()) {
      ++missing;
    } else {
      j = k + 1;
    }
  }
  return missing <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string path = WriteFuzzFile("f.ini", in.ConsumeRandomLengthString(4096));
  ProfileFile ini(path);
  while (in.remaining_bytes() > 0) {
    std::string section = Word(in, 6), key = Word(in, 6);
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        std::string value = Word(in, 12);
        std::string before = ReadFuzzFile(path);
        if (!ini.WriteString(section.c_str(), key.c_str(), value.c_str())) break;
        FUZZ_CHECK(ini.GetString(section.c_str(), key.c_str(), "<none>") == value);
        FUZZ_CHECK(OnlyTheWrittenLineChanged(before, ReadFuzzFile(path)));
        break;
      }
      case 1: {
        if (!ini.WriteString(section.c_str(), key.c_str(), nullptr)) break;
        FUZZ_CHECK(ini.GetString(section.c_str(), key.c_str(), "<none>") == "<none>");
        break;
      }
      case 2: {
        char buf[80];
        size_t n = in.ConsumeIntegralInRange<size_t>(0, sizeof buf);
        std::memset(buf, 'x', sizeof buf);
        size_t got = ini.GetString(in.ConsumeBool() ? section.c_str() : nullptr,
                                   in.ConsumeBool() ? key.c_str() : nullptr, "dflt", buf, n);
        FUZZ_CHECK(n == 0 || got < n);
        for (size_t i = n; i < sizeof buf; ++i) FUZZ_CHECK(buf[i] == 'x');
        break;
      }
      case 3: {
        char buf[80];
        size_t n = in.ConsumeIntegralInRange<size_t>(0, sizeof buf);
        std::memset(buf, 'x', sizeof buf);
        size_t got = in.ConsumeBool() ? ini.GetSection(section.c_str(), buf, n) : ini.GetSectionNames(buf, n);
        FUZZ_CHECK(n == 0 || got < n);
        for (size_t i = n; i < sizeof buf; ++i) FUZZ_CHECK(buf[i] == 'x');
        break;
      }
      case 4:
        ini.GetInt(section.c_str(), key.c_str(), in.ConsumeIntegral<int>());
        break;
      default: {
        std::vector<std::string> entries = {key + "=" + Word(in, 8)};
        if (ini.WriteSection(section.c_str(), entries))
          FUZZ_CHECK(ini.GetSection(section.c_str()).size() >= 1);
        break;
      }
    }
  }
  return 0;
}
