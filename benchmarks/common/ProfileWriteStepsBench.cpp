// One "Freq" write of the settings file, system call by system call, and the
// alternatives to each, so that the write's time under Wine can be accounted
// for. Every step runs on a 100-channel settings file in a folder of its own
// that holds as many files as the program's folder does.
//   profile_write_steps_bench.exe [other files in the folder] [parent folder]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/FileSystem.h"
#include "common/ProfileFile.h"

namespace {

double NowUs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

std::string Settings() {
  std::string s = "[Etheron]\r\nSkin=Default\r\nChannel=1\r\nStereo=1\r\nFreq=10290\r\n[Channels]\r\n";
  for (int i = 1; i <= 100; ++i)
    s += "K" + std::to_string(i) + "=" + std::to_string(8750 + i * 10) + " ; Station " + std::to_string(i) +
         "\r\n";
  return s + "[AverMedia TV-Phone]\r\nUseRemote=0\r\nOutEn=0xF\r\nOutMask=0x0\r\naMux0=0x4\r\nDelay=10\r\n";
}

// Each step of a sequence gets its own median over many runs of the whole sequence.
struct Step {
  const char* name;
  std::function<void()> run;
};

void Report(const char* title, std::vector<Step> steps, int runs = 400) {
  std::vector<std::vector<double>> times(steps.size());
  for (int r = 0; r < runs; ++r) {
    for (size_t i = 0; i < steps.size(); ++i) {
      double t0 = NowUs();
      steps[i].run();
      times[i].push_back(NowUs() - t0);
    }
  }
  std::printf("\n%s\n", title);
  double total = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    std::sort(times[i].begin(), times[i].end());
    double median = times[i][times[i].size() / 2];
    total += median;
    std::printf("  %-52s %8.1f us  (p10 %.1f, p90 %.1f)\n", steps[i].name, median,
                times[i][times[i].size() / 10], times[i][times[i].size() * 9 / 10]);
  }
  std::printf("  %-52s %8.1f us\n", "sum of the medians", total);
}

double MedianUs(const std::function<void()>& body, int runs = 400) {
  std::vector<double> t;
  for (int r = 0; r < runs; ++r) {
    double t0 = NowUs();
    body();
    t.push_back(NowUs() - t0);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The program's folder holds about 40 files (Etheron.exe, its libraries,
  // the skins' folders, the settings); a name Wine does not find at once
  // costs it a look through the folder.
  int neighbours = argc > 1 ? std::atoi(argv[1]) : 40;
  // A folder elsewhere (argument 2) shows the file system's share, e.g.
  // Z:\\dev\\shm for one kept in memory.
  char tempRoot[MAX_PATH];
  GetTempPathA(sizeof tempRoot, tempRoot);
  std::string dir = (argc > 2 ? std::string(argv[2]) + "\\" : std::string(tempRoot)) + "etheron-write-steps";
  CreateDirectoryA(dir.c_str(), nullptr);
  for (int i = 0; i < neighbours; ++i) {
    std::string n = dir + "\\neighbour" + std::to_string(i) + ".dll";
    HANDLE h = CreateFileA(n.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
  }
  std::string path = dir + "\\Etheron.ini";
  std::string temp = TempFileFor(path, GetCurrentProcessId());
  std::string content = Settings();
  std::printf("settings file: %zu bytes, folder with %d other files\n", content.size(), neighbours);
  {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &n, nullptr);
    CloseHandle(h);
  }

  ProfileFile engine(path);
  int value = 0;
  engine.GetInt("Etheron", "Freq", 0);
  double engineWrite = MedianUs([&] { engine.WriteInt("Etheron", "Freq", 9000 + (value++ % 1000)); });
  std::printf("\nthe engine's WriteInt(\"Etheron\", \"Freq\"): %.1f us (median of 400)\n", engineWrite);

  WIN32_FILE_ATTRIBUTE_DATA attributes;
  HANDLE h = INVALID_HANDLE_VALUE;
  std::string text;
  auto attributesOf = [&](const std::string& p) {
    return [&, p] { GetFileAttributesExA(p.c_str(), GetFileExInfoStandard, &attributes); };
  };
  // Before the rename through the handle the file beside was opened unshared.
  auto create = [&](DWORD access, DWORD flags, DWORD share = 0) {
    return [&, access, flags, share] {
      h = CreateFileA(temp.c_str(), access, share, nullptr, CREATE_ALWAYS, flags, nullptr);
    };
  };
  auto write = [&] {
    DWORD n;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
  };
  auto close = [&] { CloseHandle(h); };
  auto move = [&] { MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING); };
  auto build = [&] { text = content; };

  Report("one write as the engine makes it",
         {{"stamp check (GetFileAttributesExA)", attributesOf(path)},
          {"building the text", build},
          {"CreateFileA of the file beside (CREATE_ALWAYS)", create(GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL)},
          {"WriteFile", write},
          {"CloseHandle", close},
          {"MoveFileExA over the file", move},
          {"re-stamp (GetFileAttributesExA)", attributesOf(path)}});

  Report("reading the file (what the stamp check saves)",
         {{"ReadWholeFile", [&] { ReadWholeFile(path, text); }}});

  BY_HANDLE_FILE_INFORMATION info;
  auto stampHandle = [&] { GetFileInformationByHandle(h, &info); };
  Report("alternatives: the stamp taken from the open handle",
         {{"CreateFileA (CREATE_ALWAYS)", create(GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL)},
          {"WriteFile", write},
          {"GetFileInformationByHandle", stampHandle},
          {"CloseHandle", close},
          {"MoveFileExA", move}});

  Report("alternatives: flags of the file beside",
         {{"CreateFileA, FILE_ATTRIBUTE_TEMPORARY", create(GENERIC_WRITE, FILE_ATTRIBUTE_TEMPORARY)},
          {"WriteFile", write},
          {"CloseHandle", close},
          {"MoveFileExA", move},
          {"CreateFileA, FILE_FLAG_SEQUENTIAL_SCAN", create(GENERIC_WRITE, FILE_FLAG_SEQUENTIAL_SCAN)},
          {"WriteFile", write},
          {"CloseHandle", close},
          {"MoveFileExA", move},
          {"CreateFileA, FILE_FLAG_WRITE_THROUGH", create(GENERIC_WRITE, FILE_FLAG_WRITE_THROUGH)},
          {"WriteFile", write},
          {"CloseHandle", close},
          {"MoveFileExA", move}});

  // The rename on the open handle, where the system has it (Vista and later).
  struct RenameInfo {
    BOOL replace;
    HANDLE root;
    DWORD length;
    WCHAR name[MAX_PATH];
  };
  using SetInfoFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
  auto setInfo = reinterpret_cast<SetInfoFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle")));
  if (setInfo) {
    RenameInfo rename{};
    rename.replace = TRUE;
    int chars = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, rename.name, MAX_PATH) - 1;
    rename.length = static_cast<DWORD>(chars * sizeof(WCHAR));
    const int kFileRenameInfo = 3;
    Report("alternatives: renamed on the open handle (SetFileInformationByHandle)",
           {{"CreateFileA (GENERIC_WRITE | DELETE, shared)",
             create(GENERIC_WRITE | DELETE, FILE_ATTRIBUTE_NORMAL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)},
            {"WriteFile", write},
            {"SetFileInformationByHandle(FileRenameInfo)",
             [&] {
               if (!setInfo(h, kFileRenameInfo, &rename, sizeof rename))
                 std::printf("rename failed: %lu\n", GetLastError());
             }},
            {"CloseHandle", close}});
  }

  Report("alternatives: the stamp check by other calls",
         {{"GetFileAttributesA (attributes only)", [&] { GetFileAttributesA(path.c_str()); }},
          {"FindFirstFileA + FindClose", [&] {
             WIN32_FIND_DATAA data;
             HANDLE f = FindFirstFileA(path.c_str(), &data);
             if (f != INVALID_HANDLE_VALUE) FindClose(f);
           }}});

  DeleteFileA(temp.c_str());
  DeleteFileA(path.c_str());
  for (int i = 0; i < neighbours; ++i)
    DeleteFileA((dir + "\\neighbour" + std::to_string(i) + ".dll").c_str());
  RemoveDirectoryA(dir.c_str());
  return 0;
}
