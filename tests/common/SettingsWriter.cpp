// Writes one key of a settings file over and over until it is killed: the
// writer of the interrupted-write test.
//   settings_writer FILE
#include <optional>
#include <string>

#include "common/FileSystem.h"
#include "common/ProfileFile.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ProfileFile ini(argv[1]);
  // Runs of writes as a scan makes them, the file kept open between them,
  // and runs that open it for each write.
  for (unsigned run = 0, i = 0;; ++run) {
    std::optional<RewrittenFileKeptOpen> sweep;
    if (run % 2) sweep.emplace();
    for (unsigned end = i + 50; i < end; ++i)
      ini.WriteString("Etheron", "Freq", std::to_string(8750 + i % 1300).c_str());
  }
}
