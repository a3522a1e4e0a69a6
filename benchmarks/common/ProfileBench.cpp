// Our settings-file engine beside the Windows profile functions, on one
// 100-channel settings file: reading one integer and writing one key.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/ProfileFile.h"
#include "harness/Timing.h"

namespace {

std::string SettingsWithChannels(int channels) {
  std::string s = "[Etheron]\r\nSkin=Default\r\nChannel=1\r\nStereo=1\r\nFreq=10290\r\n[Channels]\r\n";
  for (int i = 1; i <= channels; ++i)
    s += "K" + std::to_string(i) + "=" + std::to_string(8750 + i * 10) + " ; Station " + std::to_string(i) +
         "\r\n";
  s += "[AverMedia TV-Phone]\r\nUseRemote=0\r\nOutEn=0xF\r\nOutMask=0x0\r\naMux0=0x4\r\nDelay=10\r\n";
  return s;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

int main() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::string ours = std::string(temp) + "etheron-bench-ours.ini";
  std::string theirs = std::string(temp) + "etheron-bench-windows.ini";
  std::string content = SettingsWithChannels(100);
  WriteFileBytes(ours, content);
  WriteFileBytes(theirs, content);
  std::printf("settings file: %zu bytes, 100 channels\n", content.size());

  ProfileFile engine(ours);
  volatile unsigned sink = 0;
  Timing readOurs = Measure([&] { sink = sink + engine.GetInt("Channels", "K57", 0); });
  Timing readWindows =
      Measure([&] { sink = sink + GetPrivateProfileIntA("Channels", "K57", 0, theirs.c_str()); });
  int n = 0;
  // A scan step's "Freq" keeps its length (written into the file); one that
  // crosses 100 MHz changes it (replaced through the file beside).
  Timing writeOurs = Measure([&] { engine.WriteInt("Etheron", "Freq", 9000 + (n++ % 1000)); }, 400);
  Timing writeOursLength = Measure([&] { engine.WriteInt("Etheron", "Freq", n++ % 2 ? 9995 : 10000); }, 400);
  Timing writeWindows = Measure(
      [&] {
        WritePrivateProfileStringA("Etheron", "Freq", std::to_string(9000 + (n++ % 1000)).c_str(),
                                   theirs.c_str());
      },
      400);

  Report("read one integer: ours", readOurs);
  Report("read one integer: Windows functions", readWindows);
  Report("write one key, same length: ours", writeOurs);
  Report("write one key, length changes: ours", writeOursLength);
  Report("write one key: Windows functions", writeWindows);
  std::printf("read ratio ours/Windows:  %.2f\n", readOurs.medianNs / readWindows.medianNs);
  std::printf("write ratio ours/Windows: %.2f\n", writeOurs.medianNs / writeWindows.medianNs);
  DeleteFileA(ours.c_str());
  DeleteFileA(theirs.c_str());
  return static_cast<int>(sink & 0);
}
