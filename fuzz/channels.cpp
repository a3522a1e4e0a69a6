// Channel entries in any "Channels" section: reading never fails, and a
// stored channel reads back.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "FuzzFile.h"
#include "common/Settings.h"
#include "radio/ChannelStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int n = in.ConsumeIntegralInRange(-5, 120);
  Frequency f = in.ConsumeIntegralInRange<Frequency>(0, 200000);
  std::string name = in.ConsumeRandomLengthString(40);
  std::string file = "[Channels]\r\n" + in.ConsumeRemainingBytesAsString();
  // The same path for every input: a new path each time drops what was read.
  SettingsFile().SetPath("");
  SettingsFile().SetPath(WriteFuzzFile("Etheron.ini", file));

  ReadChannelList();
  FindChannelName(n);
  ReadChannelFrequency(n, 10290);
  if (name.find_first_of("\r\n") == std::string::npos && n >= 0) {
    WriteChannel(n, f, name);
    FUZZ_CHECK(ReadChannelFrequency(n, -1) == f);
    DeleteChannel(n);
  }
  return 0;
}
