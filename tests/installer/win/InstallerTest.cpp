// The installer, the uninstaller and the portable zip, in a Wine prefix made
// fresh for this run: silent installs as an administrator's script would run
// them, then what Windows, the program and the player see.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "SetupDriver.h"
#include "PlayerHost.h"
#include "win/SimCardControl.h"

namespace {

constexpr const char* kProgramKey = "Software\\Nivo\\Etheron";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Etheron";
constexpr const char* kPlayerUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Winamp";
constexpr const char* kUrlKey = "Software\\Classes\\fm";
constexpr const char* kUrlCommandKey = "Software\\Classes\\fm\\shell\\open\\command";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct RegValue {
  bool found = false;
  DWORD type = 0;
  std::string bytes;  // as stored, terminator included
  std::string Text() const { return std::string(bytes.c_str()); }
  DWORD Number() const { return bytes.size() == 4 ? *reinterpret_cast<const DWORD*>(bytes.data()) : 0; }
};

RegValue ReadReg(HKEY root, const char* key, const char* value) {
  RegValue v;
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return v;
  char buf[2048] = {};
  DWORD size = sizeof buf;
  if (RegQueryValueExA(k, value, nullptr, &v.type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS) {
    v.found = true;
    v.bytes.assign(buf, size);
  }
  RegCloseKey(k);
  return v;
}

bool KeyExists(HKEY root, const char* key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

void WriteRegText(HKEY root, const char* key, const char* value, const std::string& text) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegSetValueExA(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(k);
}

// Every file under a folder, as paths relative to it.
std::set<std::string> FilesUnder(const std::string& folder) {
  std::set<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.insert(fs::relative(it->path(), folder).string());
  return files;
}

uint64_t BytesUnder(const std::string& folder) {
  uint64_t total = 0;
  for (const std::string& f : FilesUnder(folder)) total += fs::file_size(folder + "\\" + f);
  return total;
}

bool IsSimulatedCard(const std::string& dll) {
  HMODULE m = LoadLibraryExA(dll.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!m) return false;
  bool ours = GetProcAddress(m, "SimReset") != nullptr;
  FreeLibrary(m);
  return ours;
}

// The subsystem a program's header names; 0 when it cannot be read.
WORD Subsystem(const std::string& exe) {
  HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!image) return 0;
  // The low bits flag a data file's mapping.
  auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(image) & ~ULONG_PTR{3});
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  WORD subsystem = nt->OptionalHeader.Subsystem;
  FreeLibrary(image);
  return subsystem;
}

std::string SetupPath() {
  return BuildPath(ETHERON_SETUP);
}

// setup.exe /S ARGS; returns its exit code (999 when it did not end).
DWORD RunSetup(const std::string& args = "") {
  DWORD code = 999;
  if (!RunToTheEnd("\"" + SetupPath() + "\" /S" + (args.empty() ? "" : " " + args), "", kSetupWaitMs, &code))
    return 999;
  return code;
}

DWORD RunUninstall(const std::string& folder = ProgramFilesFolder()) {
  DWORD code = 999;
  if (!RunToTheEnd("\"" + folder + "\\Uninstall.exe\" /S", "", kSetupWaitMs, &code)) return 999;
  return code;
}

// The machine as it was before any installation of ours: whatever an
// earlier test installed is uninstalled, and the player's records are gone.
void NothingInstalled() {
  if (fs::exists(ProgramFilesFolder() + "\\Uninstall.exe")) {
    ASSERT_EQ(RunUninstall(), 0u);
  }
  std::error_code ec;
  fs::remove_all(ProgramFilesFolder(), ec);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPlayerUninstallKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Winamp");
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProgramKey);
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kUrlKey);
  ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// A media player's folder, recorded as the player's own installer records it.
struct FakePlayer {
  TempDir temp;
  std::string dir;
  explicit FakePlayer(const char* name = "Winamp") : dir(temp.File(name)) {
    fs::create_directories(dir);
    WriteBytes(dir + "\\winamp.exe", "");
  }
  void RecordInUninstallEntry() const {
    WriteRegText(HKEY_LOCAL_MACHINE, kPlayerUninstallKey, "UninstallString", "\"" + dir + "\\UninstWA.exe\"");
  }
  std::string Plugin() const { return dir + "\\Plugins\\in_etheron.dll"; }
};

struct ShortcutTarget {
  std::string path, workingDir;
};

ShortcutTarget ReadShortcut(const std::string& lnk) {
  ShortcutTarget t;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return t;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    std::wstring wide(lnk.begin(), lnk.end());
    if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
      char buf[MAX_PATH] = {};
      if (SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, 0))) t.path = buf;
      if (SUCCEEDED(link->GetWorkingDirectory(buf, MAX_PATH))) t.workingDir = buf;
    }
    file->Release();
  }
  link->Release();
  return t;
}

std::string ProductVersionOf(const std::string& exe) {
  DWORD ignored = 0, size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
  std::vector<char> data(size);
  if (!size || !GetFileVersionInfoA(exe.c_str(), 0, size, data.data())) return {};
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\StringFileInfo\\041904B0\\ProductVersion",
                      reinterpret_cast<void**>(&value), &length))
    return {};
  return value;
}

std::string Shown(HWND panel, int id) {
  char buf[64] = {};
  SendMessageA(GetDlgItem(panel, id), WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

bool Near(int kHz, int expectedKHz) {
  return std::abs(kHz - expectedKHz) <= 20;  // the tuner's 31.25 kHz grid
}

// The simulated card the program or the plug-in opens, watched through a
// copy of the installed driver under another name.
struct WatchedCard {
  TempDir temp;
  std::unique_ptr<SimCard> card;
  explicit WatchedCard(const std::string& driver) {
    static int n = 0;
    std::string name =
        "EtheronInstaller_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++n);
    SetEnvironmentVariableA("ETHERON_SIM_CARD", name.c_str());
    fs::copy_file(driver, temp.File("simcard.dll"));
    card = std::make_unique<SimCard>(temp.File("simcard.dll"));
  }
};

class Installer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoInitialize(nullptr); }
  void SetUp() override { NothingInstalled(); }
};

TEST_F(Installer, SilentInstallIntoAFreshPrefix) {
  const std::string dir = ProgramFilesFolder();
  ASSERT_EQ(RunSetup(), 0u);

  for (const char* f : {"Etheron.exe", "README.txt", "Etheron.ini", "hwiodrv.dll", "Uninstall.exe",
                        "skins\\Graphite\\skin.ini", "skins\\Graphite\\panel.bmp", "skins\\Amber\\skin.ini"})
    EXPECT_TRUE(fs::exists(dir + "\\" + f)) << f;
  EXPECT_FALSE(fs::exists(dir + "\\skins\\art")) << "the bitmap generator is no skin";
  EXPECT_EQ(ReadBytes(dir + "\\Etheron.ini"),
            ReadBytes(BuildPath(ETHERON_SOURCE_DIR) + "\\app\\resources\\Etheron.ini"));
  EXPECT_NE(ReadBytes(dir + "\\README.txt").find("Etheron\r\n"), std::string::npos) << "Windows line ends";
  EXPECT_TRUE(IsSimulatedCard(dir + "\\hwiodrv.dll")) << "no real driver here: the simulated card is chosen";

  // As the program writes it: REG_SZ, no trailing backslash, terminator stored.
  RegValue directory = ReadReg(HKEY_LOCAL_MACHINE, kProgramKey, "Directory");
  ASSERT_TRUE(directory.found);
  EXPECT_EQ(directory.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(directory.bytes, dir + std::string(1, '\0'));

  std::string version = ProductVersionOf(dir + "\\Etheron.exe");
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName").Text(), "Etheron");
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion").Text(), version);
  EXPECT_NE(SetupPath().find("Etheron-" + version + "-setup.exe"), std::string::npos) << SetupPath();
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher").Text(), "Nivo");
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString").Text(),
            "\"" + dir + "\\Uninstall.exe\"");
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation").Text(), dir);
  RegValue size = ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize");
  EXPECT_EQ(size.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_NEAR(size.Number(), BytesUnder(dir) / 1024.0, 40.0) << "kilobytes of what was installed";
  EXPECT_FALSE(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "PluginFile").found) << "no player on this machine";

  ShortcutTarget start = ReadShortcut(StartMenuEntry());
  EXPECT_EQ(lstrcmpiA(start.path.c_str(), (dir + "\\Etheron.exe").c_str()), 0) << start.path;
  // The simulated card's stations are heard while its broadcaster runs.
  EXPECT_TRUE(fs::exists(dir + "\\broadcaster.exe"));
  ShortcutTarget stations =
      ReadShortcut(fs::path(StartMenuEntry()).parent_path().string() + "\\Etheron simulated stations.lnk");
  EXPECT_EQ(lstrcmpiA(stations.path.c_str(), (dir + "\\broadcaster.exe").c_str()), 0) << stations.path;
  EXPECT_EQ(Subsystem(stations.path), IMAGE_SUBSYSTEM_WINDOWS_GUI) << "the entry opens no console window";
}

TEST_F(Installer, StartMenuTargetShowsThePanelOnTheSimulatedCard) {
  ASSERT_EQ(RunSetup(), 0u);
  RegValue recorded = ReadReg(HKEY_LOCAL_MACHINE, kProgramKey, "Directory");
  ShortcutTarget start = ReadShortcut(StartMenuEntry());
  ASSERT_FALSE(start.path.empty());
  EXPECT_EQ(lstrcmpiA(start.workingDir.c_str(), ProgramFilesFolder().c_str()), 0)
      << "started where its settings file is: " << start.workingDir;

  WatchedCard sim(ProgramFilesFolder() + "\\hwiodrv.dll");
  Process program(start.path, start.workingDir);
  HWND panel = WaitPanel(program);
  ASSERT_NE(panel, nullptr);
  // The shipped settings: channel 1, Europa+ on 102.90 MHz.
  EXPECT_TRUE(WaitFor([&] { return Shown(panel, 2000) == "102.90"; })) << Shown(panel, 2000);
  EXPECT_TRUE(WaitFor([&] { return Near(sim.card->TunedKHz(), 102900) && !sim.card->Muted(); }))
      << sim.card->TunedKHz();
  ClosePanel(panel);
  ASSERT_TRUE(program.WaitExit());
  // The machine's key is the installer's; the program records its folder
  // for the user who started it, where a standard user may write.
  RegValue machine = ReadReg(HKEY_LOCAL_MACHINE, kProgramKey, "Directory");
  EXPECT_EQ(machine.bytes, recorded.bytes) << "the program leaves the installer's value";
  RegValue user = ReadReg(HKEY_CURRENT_USER, kProgramKey, "Directory");
  EXPECT_EQ(user.type, recorded.type);
  EXPECT_EQ(user.bytes, recorded.bytes) << "the program records the folder the installer recorded";
}

// An installed copy lives where a standard user may make no folder: it
// records into the user's Music folder, and nothing beside the program.
TEST_F(Installer, AnInstalledRadioRecordsIntoTheUsersMusicFolder) {
  ASSERT_EQ(RunSetup(), 0u);
  const std::string dir = ProgramFilesFolder();
  const std::string music = ShellFolder(CSIDL_MYMUSIC) + "\\Etheron";
  std::error_code ec;
  fs::remove_all(music, ec);
  WatchedCard sim(dir + "\\hwiodrv.dll");
  Process program(dir + "\\Etheron.exe", dir, "/record");
  HWND panel = WaitPanel(program);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(WaitFor([&] {
    std::error_code e;
    for (const auto& f : fs::directory_iterator(music, e))
      if (f.path().extension() == ".wav") return true;
    return false;
  })) << "no recording in " << music;
  EXPECT_FALSE(fs::exists(dir + "\\Recordings"));
  ClosePanel(panel);
  ASSERT_TRUE(program.WaitExit());
  fs::remove_all(music, ec);
}

std::string UrlCommand(const std::string& folder) {
  return "\"" + folder + "\\Etheron.exe\" \"%1\"";
}

// The "fm" protocol as a browser finds it: a link opens the installed radio
// on that station; the uninstall takes the protocol away.
TEST_F(Installer, FmLinksOpenTheRadioUntilTheUninstall) {
  const std::string dir = ProgramFilesFolder();
  ASSERT_EQ(RunSetup(), 0u);
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUrlKey, "").Text(), "URL:Etheron FM station");
  RegValue marker = ReadReg(HKEY_LOCAL_MACHINE, kUrlKey, "URL Protocol");
  EXPECT_TRUE(marker.found) << "what makes the key a URL protocol";
  EXPECT_EQ(marker.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(marker.Text(), "");
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUrlCommandKey, "").Text(), UrlCommand(dir))
      << "both the program and the link quoted";
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, "Software\\Classes\\fm\\DefaultIcon", "").Text(),
            dir + "\\Etheron.exe,0");

  WatchedCard sim(dir + "\\hwiodrv.dll");
  SHELLEXECUTEINFOA link{};
  link.cbSize = sizeof link;
  link.fMask = SEE_MASK_NOCLOSEPROCESS;
  link.lpFile = "fm://10470";
  link.nShow = SW_SHOWNORMAL;
  ASSERT_TRUE(ShellExecuteExA(&link));
  ASSERT_TRUE(link.hProcess);
  DWORD pid = GetProcessId(link.hProcess);
  HWND panel = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (panel = FindProcessWindow(pid, "#32770", "Etheron")) != nullptr; }));
  EXPECT_TRUE(WaitFor([&] { return Near(sim.card->TunedKHz(), 104700) && !sim.card->Muted(); }))
      << sim.card->TunedKHz();
  if (panel) ClosePanel(panel);
  EXPECT_EQ(WaitForSingleObject(link.hProcess, kWaitMs), WAIT_OBJECT_0);
  CloseHandle(link.hProcess);

  ASSERT_EQ(RunUninstall(), 0u);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUrlKey));
}

// An option given now wins, else an upgrade keeps the choice it finds; a
// component left out takes the protocol away.
TEST_F(Installer, FmLinksAreOptionalAndTheChoiceIsKept) {
  struct Case {
    const char* first;
    const char* upgrade;
    bool registered;
  } cases[] = {
      {"/URL=0", "", false},
      {"", "", true},
      {"/URL=0", "/URL=1", true},
      {"", "/URL=0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.upgrade);
    NothingInstalled();
    ASSERT_EQ(RunSetup(c.first), 0u);
    EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, kUrlKey), std::string(c.first).empty());
    ASSERT_EQ(RunSetup(c.upgrade), 0u);
    EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, kUrlKey), c.registered);
    if (c.registered)
      EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUrlCommandKey, "").Text(), UrlCommand(ProgramFilesFolder()));
    ASSERT_EQ(RunUninstall(), 0u);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUrlKey));
  }
}

// Another program that opens fm:// links keeps them: Setup does not take the
// key over, and the uninstall leaves it.
TEST_F(Installer, AnotherProgramsFmLinksAreLeftAlone) {
  const std::string other = "\"C:\\Tuner\\tuner.exe\" \"%1\"";
  WriteRegText(HKEY_LOCAL_MACHINE, kUrlKey, "", "URL:Tuner");
  WriteRegText(HKEY_LOCAL_MACHINE, kUrlCommandKey, "", other);
  ASSERT_EQ(RunSetup("/URL=1"), 0u);
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUrlCommandKey, "").Text(), other);
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUrlKey, "").Text(), "URL:Tuner");
  ASSERT_EQ(RunUninstall(), 0u);
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUrlCommandKey, "").Text(), other);
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kUrlKey);
}

TEST_F(Installer, PluginGoesWhereThePlayerRecordsItsFolder) {
  struct Case {
    const char* name;
    const char* record;  // "uninstall", "key" or ""
    bool chooseOther;    // /PLAYERDIR= names another folder
    bool declined;       // /PLUGIN=0
    bool expectRecorded, expectOther;
  } cases[] = {
      {"the player's uninstall entry", "uninstall", false, false, true, false},
      {"the player's own key", "key", false, false, true, false},
      {"a folder the user chose", "uninstall", true, false, false, true},
      {"no player recorded", "", false, false, false, false},
      {"declined", "uninstall", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NothingInstalled();
    FakePlayer recorded, other("My Player");  // a folder name with a space, quoted
    if (std::string(c.record) == "uninstall") recorded.RecordInUninstallEntry();
    if (std::string(c.record) == "key") WriteRegText(HKEY_CURRENT_USER, "Software\\Winamp", "", recorded.dir);
    std::string args = c.declined ? "/PLUGIN=0" : "";
    if (c.chooseOther) args = "/PLAYERDIR=\"" + other.dir + "\"";
    ASSERT_EQ(RunSetup(args), 0u);
    EXPECT_EQ(fs::exists(recorded.Plugin()), c.expectRecorded);
    EXPECT_EQ(fs::exists(other.Plugin()), c.expectOther);
    std::string expected = c.expectRecorded ? recorded.Plugin() : c.expectOther ? other.Plugin() : "";
    EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "PluginFile").Text(), expected);
    if (!expected.empty()) {
      EXPECT_TRUE(ReadBytes(expected) == ReadBytes(BuildPath(PORTABLE_DIR) + "\\in_etheron.dll"));
    }
    ASSERT_EQ(RunUninstall(), 0u);
    EXPECT_FALSE(fs::exists(recorded.dir + "\\Plugins"));
    EXPECT_FALSE(fs::exists(other.dir + "\\Plugins"));
    EXPECT_TRUE(fs::exists(recorded.dir + "\\winamp.exe")) << "the player itself stays";
  }
}

// Before the program has ever run, the plug-in finds the card and the
// settings through the directory the installer recorded.
TEST_F(Installer, PluginInTheFakePlayerFolderPlays) {
  FakePlayer player;
  player.RecordInUninstallEntry();
  ASSERT_EQ(RunSetup(), 0u);
  ASSERT_TRUE(fs::exists(player.Plugin()));

  WatchedCard sim(ProgramFilesFolder() + "\\hwiodrv.dll");
  // The player runs in its own folder, where no driver lies.
  char hostDir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, hostDir);
  SetCurrentDirectoryA(player.dir.c_str());
  {
    PlayerHost host;
    std::string error;
    ASSERT_TRUE(host.Load(player.Plugin(), error)) << error;
    ASSERT_EQ(host.Play("fm://9850 Dance Wave"), 0);
    EXPECT_TRUE(Near(sim.card->TunedKHz(), 98500)) << sim.card->TunedKHz();
    EXPECT_FALSE(sim.card->Muted());
    EXPECT_TRUE(WaitFor([&] { return host.Counts().writes >= 2; }, 10000)) << "the line input streams";
    host.Stop();
    EXPECT_TRUE(sim.card->Muted()) << "Stop mutes the card";
  }
  SetCurrentDirectoryA(hostDir);
}

// An upgrade, silent or not, keeps what the installation it replaces chose;
// only an option given now changes it.
TEST_F(Installer, UpgradeKeepsThePluginChoice) {
  struct Case {
    const char* name;
    bool chooseOther;  // the first installation: /PLAYERDIR= another folder
    bool declined;     // the first installation: /PLUGIN=0
    const char* upgradeArgs;
    bool expectRecorded, expectOther;
  } cases[] = {
      {"the folder the user chose", true, false, "", false, true},
      {"declined stays declined", false, true, "", false, false},
      {"an option given now wins", false, true, "/PLUGIN=1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NothingInstalled();
    FakePlayer recorded, other("MyPlayer");
    recorded.RecordInUninstallEntry();
    std::string args = c.declined ? "/PLUGIN=0" : "";
    if (c.chooseOther) args = "/PLUGIN=1 /PLAYERDIR=\"" + other.dir + "\"";
    ASSERT_EQ(RunSetup(args), 0u);
    ASSERT_EQ(RunSetup(c.upgradeArgs), 0u);
    EXPECT_EQ(fs::exists(recorded.Plugin()), c.expectRecorded);
    EXPECT_EQ(fs::exists(other.Plugin()), c.expectOther);
    std::string expected = c.expectRecorded ? recorded.Plugin() : c.expectOther ? other.Plugin() : "";
    EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "PluginFile").Text(), expected);
    ASSERT_EQ(RunUninstall(), 0u);
  }
}

// Setup removes the folders it made for the plug-in, across an upgrade, and
// none that were there before it.
TEST_F(Installer, UninstallRemovesOnlyThePlayerFoldersSetupMade) {
  struct Case {
    const char* name;
    bool playerFolder, pluginsFolder;  // there before Setup
  } cases[] = {
      {"no player: Setup made both", false, false},
      {"a player without Plugins", true, false},
      {"a player with an empty Plugins", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NothingInstalled();
    TempDir temp;
    const std::string player = temp.File("Winamp");
    if (c.playerFolder) fs::create_directories(player);
    if (c.pluginsFolder) fs::create_directories(player + "\\Plugins");
    ASSERT_EQ(RunSetup("/PLUGIN=1 /PLAYERDIR=\"" + player + "\""), 0u);
    ASSERT_TRUE(fs::exists(player + "\\Plugins\\in_etheron.dll"));
    ASSERT_EQ(RunSetup(), 0u);  // the upgrade finds both folders there
    ASSERT_EQ(RunUninstall(), 0u);
    EXPECT_FALSE(fs::exists(player + "\\Plugins\\in_etheron.dll"));
    EXPECT_EQ(fs::exists(player + "\\Plugins"), c.pluginsFolder);
    EXPECT_EQ(fs::exists(player), c.playerFolder);
  }
}

// A player playing a station holds the plug-in and the simulated card: the
// uninstaller and an upgrade name them and end (silent: exit code 2) before
// they change anything; once the player let go they succeed. Wine lets a
// loaded library be written and deleted, which Windows refuses: handles that
// deny writing and deletion hold the files here as Windows holds a loaded one.
TEST_F(Installer, FilesHeldByAPlayerStopUninstallAndUpgradeBeforeAnyChange) {
  FakePlayer player;
  player.RecordInUninstallEntry();
  ASSERT_EQ(RunSetup(), 0u);
  const std::string dir = ProgramFilesFolder();
  const std::set<std::string> installed = FilesUnder(dir);
  WriteBytes(dir + "\\README.txt", "older");
  for (const char* held : {"plug-in", "simulated card"}) {
    SCOPED_TRACE(held);
    const std::string file = std::string(held) == "plug-in" ? player.Plugin() : dir + "\\hwiodrv.dll";
    HANDLE hold = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    // In place (_?=), so that the exit code is the uninstaller's own, not
    // that of the copy that starts it from the temporary folder.
    DWORD code = 999;
    ASSERT_TRUE(RunToTheEnd("\"" + dir + "\\Uninstall.exe\" /S _?=" + dir, "", kSetupWaitMs, &code));
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(FilesUnder(dir), installed) << "nothing removed";
    EXPECT_TRUE(fs::exists(player.Plugin()));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << "still installed, and says so";
    EXPECT_EQ(RunSetup(), 2u);
    EXPECT_EQ(ReadBytes(dir + "\\README.txt"), "older") << "nothing replaced";
    CloseHandle(hold);
  }
  ASSERT_EQ(RunSetup(), 0u);
  EXPECT_NE(ReadBytes(dir + "\\README.txt"), "older");
  ASSERT_EQ(RunUninstall(), 0u);
  EXPECT_FALSE(fs::exists(player.Plugin()));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// The Start menu's broadcaster runs until it is stopped: Setup and the
// uninstaller ask it to stop, then replace or remove its files.
TEST_F(Installer, RunningBroadcasterIsAskedToStop) {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", nullptr);  // the installed programs' card
  for (bool uninstall : {false, true}) {
    SCOPED_TRACE(uninstall ? "uninstall" : "upgrade");
    NothingInstalled();
    ASSERT_EQ(RunSetup(), 0u);
    const std::string dir = ProgramFilesFolder();
    Process broadcaster(dir + "\\broadcaster.exe", dir);
    ASSERT_TRUE(WaitFor([] {
      HANDLE stop = OpenEventA(SYNCHRONIZE, FALSE, "EtheronSimCard.BroadcasterStop");
      if (stop) CloseHandle(stop);
      return stop != nullptr;
    })) << "on the air";
    EXPECT_EQ(uninstall ? RunUninstall() : RunSetup(), 0u);
    EXPECT_TRUE(broadcaster.WaitExit(0));
    DWORD code = 99;
    GetExitCodeProcess(broadcaster.pi.hProcess, &code);
    EXPECT_EQ(code, 0u) << "it stopped by itself";
    EXPECT_EQ(fs::exists(dir + "\\broadcaster.exe"), !uninstall);
  }
}

// A standard user may write the settings and the skins' positions, and
// nothing else: Setup grants the Users group read and write, never delete,
// on Etheron.ini and each skin.ini only, not on the folder. Wine's icacls
// changes nothing, so a recorder stands in for it and the grants are read
// from its calls.
TEST_F(Installer, UsersMayWriteTheSettingsFilesOnly) {
  const std::string system = ShellFolder(CSIDL_SYSTEM) + "\\icacls.exe";
  const std::string saved = ReadBytes(system);
  ASSERT_TRUE(CopyFileA(BuildPath(ICACLS_RECORDER).c_str(), system.c_str(), FALSE));
  TempDir temp;
  const std::string log = temp.File("icacls.txt");
  SetEnvironmentVariableA("ETHERON_ICACLS_LOG", log.c_str());
  // Wine runs its own icacls before a file of that name unless told.
  WriteRegText(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides", "icacls.exe", "native");
  DWORD setup = RunSetup();
  // A grant that fails leaves standard users unable to save anything: a
  // silent Setup says so by its exit code, and the program is installed.
  SetEnvironmentVariableA("ETHERON_ICACLS_FAIL", "1");
  DWORD failing = RunSetup();
  SetEnvironmentVariableA("ETHERON_ICACLS_FAIL", nullptr);
  HKEY overrides = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides", 0, KEY_SET_VALUE, &overrides) == 0) {
    RegDeleteValueA(overrides, "icacls.exe");
    RegCloseKey(overrides);
  }
  WriteBytes(system, saved);
  ASSERT_EQ(setup, 0u);
  EXPECT_EQ(failing, 3u);
  EXPECT_TRUE(fs::exists(ProgramFilesFolder() + "\\Etheron.exe"));
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName").Text(), "Etheron");

  const std::string dir = ProgramFilesFolder();
  std::set<std::string> granted;
  std::istringstream calls(ReadBytes(log));
  for (std::string line; std::getline(calls, line);) {
    SCOPED_TRACE(line);
    const std::string grant = " /grant *S-1-5-32-545:(R,W)";
    ASSERT_GE(line.size(), grant.size());
    EXPECT_EQ(line.substr(line.size() - grant.size()), grant) << "read and write for Users, nothing more";
    size_t open = line.find("\" \""), close = line.rfind('"');
    ASSERT_NE(open, std::string::npos);
    granted.insert(line.substr(open + 3, close - open - 3));
  }
  std::set<std::string> expected = {dir + "\\Etheron.ini"};
  for (const auto& skin : fs::directory_iterator(dir + "\\skins"))
    if (fs::exists(skin.path() / "skin.ini")) expected.insert((skin.path() / "skin.ini").string());
  EXPECT_EQ(granted, expected);
  EXPECT_EQ(expected.size(), 3u) << "the settings and both skins";
}

TEST_F(Installer, UpgradeKeepsTheUsersSettings) {
  ASSERT_EQ(RunSetup(), 0u);
  const std::string dir = ProgramFilesFolder();
  // Bytes no installer would write: odd line ends, no final newline.
  std::string mine =
      "[Etheron]\nSkin=Amber\r\nChannel=3\n[Channels]\r\nK1=9000 ; Mine\r\nK2=10000 ; Yours\r\n; note\n"
      "[AverMedia TV-Phone]\r\nDelay=12";
  WriteBytes(dir + "\\Etheron.ini", mine);
  WritePrivateProfileStringA("Etheron", "xy", "77,88", (dir + "\\skins\\Amber\\skin.ini").c_str());
  WritePrivateProfileStringA("Channels", "Hide", "1", (dir + "\\skins\\Amber\\skin.ini").c_str());
  WriteBytes(dir + "\\Etheron.exe", "an older program");

  ASSERT_EQ(RunSetup(), 0u);
  EXPECT_EQ(ReadBytes(dir + "\\Etheron.ini"), mine);
  EXPECT_EQ(ReadIni(dir + "\\skins\\Amber\\skin.ini", "xy"), "77,88");
  EXPECT_EQ(ReadIni(dir + "\\skins\\Amber\\skin.ini", "Hide", "Channels"), "1");
  EXPECT_EQ(ReadIni(dir + "\\skins\\Amber\\skin.ini", "nextSkin"), "Graphite") << "the new skin file";
  EXPECT_FALSE(ProductVersionOf(dir + "\\Etheron.exe").empty()) << "the program itself is replaced";
  EXPECT_EQ(ReadReg(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation").Text(), dir);
}

TEST_F(Installer, RunningEtheronIsAskedToCloseBeforeItsFilesAreReplaced) {
  ASSERT_EQ(RunSetup(), 0u);
  const std::string dir = ProgramFilesFolder();
  WatchedCard sim(dir + "\\hwiodrv.dll");
  Process program(dir + "\\Etheron.exe", dir);
  HWND panel = WaitPanel(program);
  ASSERT_NE(panel, nullptr);
  std::string before = ReadBytes(dir + "\\Etheron.exe");
  WriteBytes(dir + "\\README.txt", "older");

  ASSERT_EQ(RunSetup(), 0u);
  EXPECT_FALSE(program.Running()) << "asked to close before its files were replaced";
  EXPECT_NE(ReadBytes(dir + "\\README.txt"), "older");
  EXPECT_TRUE(ReadBytes(dir + "\\Etheron.exe") == before);
}

TEST_F(Installer, SimulatedCardGivesWayToARealDriver) {
  enum Where { kNone, kBeside, kSystem };  // a driver library that is not the simulated card
  struct Case {
    const char* name;
    Where real;
    const char* args;
    bool expectSimulated;
  } cases[] = {
      {"no driver: the simulated card", kNone, "", true},
      {"a real driver beside the program stays", kBeside, "", false},
      {"a real driver in the system folder", kSystem, "", false},
      {"left out", kNone, "/SIMCARD=0", false},
  };
  const std::string systemDriver = ShellFolder(CSIDL_SYSTEM) + "\\hwiodrv.dll";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NothingInstalled();
    TempDir temp;
    std::string dir = temp.File("My Radio");  // /D= takes the rest of the line, spaces and all
    fs::create_directories(dir);
    // Any library without the simulated card's exports stands for a real one.
    std::string real = ReadBytes(BuildPath(IN_ETHERON_DLL));
    if (c.real == kBeside) WriteBytes(dir + "\\hwiodrv.dll", real);
    if (c.real == kSystem) WriteBytes(systemDriver, real);
    ASSERT_EQ(RunSetup(std::string(c.args) + (*c.args ? " " : "") + "/D=" + dir), 0u);
    // An upgrade with no option keeps the choice, a left-out card included.
    for (const char* run : {"install", "upgrade"}) {
      SCOPED_TRACE(run);
      if (std::string(run) == "upgrade") ASSERT_EQ(RunSetup("/D=" + dir), 0u);
      EXPECT_EQ(IsSimulatedCard(dir + "\\hwiodrv.dll"), c.expectSimulated);
      if (c.real == kBeside) {
        EXPECT_TRUE(ReadBytes(dir + "\\hwiodrv.dll") == real) << "the real driver is not replaced";
      } else if (!c.expectSimulated) {
        EXPECT_FALSE(fs::exists(dir + "\\hwiodrv.dll"));
      }
    }

    ASSERT_EQ(RunUninstall(dir), 0u);
    EXPECT_EQ(fs::exists(dir + "\\hwiodrv.dll"), c.real == kBeside) << "only ours is removed";
    if (c.real == kSystem) {
      EXPECT_TRUE(ReadBytes(systemDriver) == real);
      fs::remove(systemDriver);
    }
  }
}

TEST_F(Installer, SilentUninstallLeavesOnlyTheSettings) {
  FakePlayer player;
  player.RecordInUninstallEntry();
  ASSERT_EQ(RunSetup(), 0u);
  const std::string dir = ProgramFilesFolder();
  ASSERT_TRUE(fs::exists(player.Plugin()));
  // The program has run and runs still: it has written what it writes.
  WatchedCard sim(dir + "\\hwiodrv.dll");
  Process program(dir + "\\Etheron.exe", dir);
  ASSERT_NE(WaitPanel(program), nullptr);

  ASSERT_EQ(RunUninstall(), 0u);
  EXPECT_FALSE(program.Running());
  std::set<std::string> left = FilesUnder(dir);
  EXPECT_EQ(left, std::set<std::string>{"Etheron.ini"}) << "settings kept, as a silent uninstall does";
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_FALSE(entry.is_directory()) << entry.path();
  EXPECT_NE(ReadIni(dir + "\\Etheron.ini", "K1", "Channels"), "<none>");
  for (const auto& entry : fs::directory_iterator(fs::path(StartMenuEntry()).parent_path()))
    EXPECT_NE(entry.path().filename().string().rfind("Etheron", 0), 0u) << entry.path();
  EXPECT_FALSE(fs::exists(player.dir + "\\Plugins"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Nivo"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

struct DialogSearch {
  int childId;
  HWND found;
};

BOOL CALLBACK MatchUninstallerDialog(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<DialogSearch*>(lp);
  char cls[64] = {}, title[128] = {};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(w) && std::strstr(title, "Uninstall") &&
      GetDlgItem(w, search->childId)) {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

// A visible dialog of the uninstaller: its caption names it, and `childId`
// tells its pages from its message box.
HWND UninstallerDialog(int childId) {
  DialogSearch search{childId, nullptr};
  EnumWindows(MatchUninstallerDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(Installer, UninstallAsksWhetherToKeepTheSettings) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "keep" : "remove");
    NothingInstalled();
    ASSERT_EQ(RunSetup(), 0u);
    const std::string dir = ProgramFilesFolder();
    JobRun uninstall("\"" + dir + "\\Uninstall.exe\"", "");
    // The confirmation page, then the question, then the last page.
    HWND page = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (page = UninstallerDialog(IDOK)) != nullptr; }));
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      if ((question = UninstallerDialog(IDNO)) != nullptr) return true;
      if (HWND next = GetDlgItem(page, IDOK); IsWindowEnabled(next)) SendMessageA(next, BM_CLICK, 0, 0);
      return false;
    }));
    LONG_PTR yesStyle = GetWindowLongPtrA(GetDlgItem(question, IDYES), GWL_STYLE) & 0xF;
    EXPECT_EQ(yesStyle, BS_DEFPUSHBUTTON) << "keeping is the default";
    SendMessageA(GetDlgItem(question, answer), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] {
      if (HWND last = UninstallerDialog(IDOK); last && IsWindowEnabled(GetDlgItem(last, IDOK)))
        PostMessageA(GetDlgItem(last, IDOK), BM_CLICK, 0, 0);
      return uninstall.Done();
    }));
    EXPECT_EQ(FilesUnder(dir),
              answer == IDYES ? std::set<std::string>{"Etheron.ini"} : std::set<std::string>{});
    EXPECT_EQ(fs::exists(dir), answer == IDYES) << "the folder goes with the last file";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  }
}

TEST_F(Installer, PortableZipRunsFromItsUnpackedFolder) {
  // The zip holds what the installer puts down, and the plug-in.
  ASSERT_EQ(RunSetup(), 0u);
  std::set<std::string> installed = FilesUnder(ProgramFilesFolder());
  installed.erase("Uninstall.exe");
  installed.insert("in_etheron.dll");
  ASSERT_EQ(RunUninstall(), 0u);
  NothingInstalled();
  EXPECT_EQ(FilesUnder(BuildPath(PORTABLE_DIR)), installed);
  // Unpacked where a user would, not as deep as the build tree may lie: the
  // program's paths are held to MAX_PATH.
  const std::string portable = "C:\\Etheron portable";
  std::error_code ec;
  fs::remove_all(portable, ec);
  fs::copy(BuildPath(PORTABLE_DIR), portable, fs::copy_options::recursive);

  WatchedCard sim(portable + "\\hwiodrv.dll");
  Process program(portable + "\\Etheron.exe", portable);
  HWND panel = WaitPanel(program);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(WaitFor([&] { return Near(sim.card->TunedKHz(), 102900); })) << sim.card->TunedKHz();
  ClosePanel(panel);
  ASSERT_TRUE(program.WaitExit());
  EXPECT_EQ(ReadIni(portable + "\\Etheron.ini", "xy"), "0,0") << "its own settings file, beside it";
  fs::remove_all(portable, ec);
}

}  // namespace
