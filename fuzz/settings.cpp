// The settings engine on any file and any sequence of reads and writes,
// with reads that fail at any point (another program holding the file) and
// lines another program appends: a written value reads back, the lines a
// write did not touch keep their bytes, a write refused for a failed read
// leaves the file as it was, and no read passes its buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "common/Host.h"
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

// `after` is `before` with one stretch changed: at most one line (the
// written key's) replaced or removed, at most two (a key and its section's
// header) put in; every other line the same, in the same order.
bool OnlyTheWrittenLineChanged(const std::string& before, const std::string& after) {
  std::vector<std::string> b = Lines(before), a = Lines(after);
  size_t head = 0;
  while (head < b.size() && head < a.size() && b[head] == a[head]) ++head;
  size_t tail = 0;
  while (tail < b.size() - head && tail < a.size() - head && b[b.size() - 1 - tail] == a[a.size() - 1 - tail])
    ++tail;
  return b.size() - head - tail <= 1 && a.size() - head - tail <= 2;
}

// Reads fail while `held`; pauses take no time, boxes are counted.
struct HeldFiles : FileSystem, Host {
  HeldFiles() {
    SetFileSystem(this);
    SetHost(this);
  }
  bool Read(const std::string& path, std::string& content) override {
    if (held) {
      content.clear();
      return false;
    }
    return FileSystem::Read(path, content);
  }
  int ShowMessage(const std::string&, const std::string&, unsigned) override {
    ++boxes;
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned) override {}

  bool held = false;
  int boxes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string path = WriteFuzzFile("f.ini", in.ConsumeRandomLengthString(4096));
  static HeldFiles files;
  files.held = false;
  ProfileFile ini(path);
  while (in.remaining_bytes() > 0) {
    std::string section = Word(in, 6), key = Word(in, 6);
    files.held = in.ConsumeBool() && in.ConsumeBool();
    // Another program adds a line the engine has not read yet, under a name
    // the harness never writes (a duplicate would hide a deletion).
    bool appended = in.ConsumeIntegralInRange(0, 7) == 0;
    if (appended) {
      std::string text = ReadFuzzFile(path);
      if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
      WriteFuzzFile("f.ini", text + "z" + Word(in, 6) + "=" + Word(in, 6) + "\r\n");
    }
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        std::string value = Word(in, 12);
        std::string before = ReadFuzzFile(path);
        int boxes = files.boxes;
        bool written = ini.WriteString(section.c_str(), key.c_str(), value.c_str());
        FUZZ_CHECK(!(files.held && appended) || !written);
        FUZZ_CHECK(files.boxes <= boxes + 1);
        if (!written) {
          FUZZ_CHECK(ReadFuzzFile(path) == before);
          break;
        }
        FUZZ_CHECK(ini.GetString(section.c_str(), key.c_str(), "<none>") == value);
        std::string after = ReadFuzzFile(path);
        if (!OnlyTheWrittenLineChanged(before, after))
          std::fprintf(stderr, "[%s] %s=%s\nbefore:\n%s\nafter:\n%s\n", section.c_str(), key.c_str(),
                       value.c_str(), before.c_str(), after.c_str());
        FUZZ_CHECK(OnlyTheWrittenLineChanged(before, after));
        break;
      }
      case 1: {
        std::string before = ReadFuzzFile(path);
        if (!ini.WriteString(section.c_str(), key.c_str(), nullptr)) {
          FUZZ_CHECK(ReadFuzzFile(path) == before);
          break;
        }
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
