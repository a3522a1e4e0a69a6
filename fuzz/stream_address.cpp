// Stream addresses and the titles made of them: any text, any title buffer;
// an address that reads is written back to one that reads the same.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "common/Text.h"
#include "radio/StationAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t bufferSize = data[0];
  std::string address(reinterpret_cast<const char*>(data) + 1, size - 1);
  address = address.c_str();  // as the player passes it: up to its terminator
  IsStreamAddress(address.c_str());
  FUZZ_CHECK(AddressFrequency(address.c_str()) >= 0);
  std::string title = AddressTitle(address.c_str());
  std::vector<char> buf(bufferSize + 8, 'x');
  AddressTitle(address.c_str(), buf.data(), bufferSize);
  for (size_t i = bufferSize; i < buf.size(); ++i) FUZZ_CHECK(buf[i] == 'x');
  if (bufferSize > 0) {
    size_t len = strnlen(buf.data(), bufferSize);
    FUZZ_CHECK(len < bufferSize);
    FUZZ_CHECK(title.compare(0, len, buf.data(), len) == 0);
  }
  Frequency f = -1;
  std::string label;
  if (ReadStationAddress(address, f, label)) {
    FUZZ_CHECK(f >= 0 && f <= 999999 && AddressFrequency(address.c_str()) == f);
    Frequency again = -1;
    std::string labelAgain;
    FUZZ_CHECK(ReadStationAddress(StationAddress(f, label), again, labelAgain));
    FUZZ_CHECK(again == f && labelAgain == OneLine(label));
  }
  return 0;
}
