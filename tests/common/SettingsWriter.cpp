// Writes one key of a settings file over and over until it is killed: the
// writer of the interrupted-write test.
//   settings_writer FILE
#include <string>

#include "common/ProfileFile.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ProfileFile ini(argv[1]);
  for (unsigned i = 0;; ++i) ini.WriteString("Etheron", "Freq", std::to_string(8750 + i % 1300).c_str());
}
