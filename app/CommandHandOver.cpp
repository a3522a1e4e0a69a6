#include "app/CommandHandOver.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/RemoteWiring.h"
#include "lists/ListImport.h"
#include "panel/win/FrontPanel.h"
#include "radio/ChannelStore.h"
#include "radio/CommandIds.h"
#include "common/Text.h"
#include "common/win/WideText.h"
#include "survey/win/PlaylistExport.h"

namespace {

// WM_COPYDATA's tags: the arguments of a command (nul-separated), and the
// answer's text sent back to the sender's window.
constexpr ULONG_PTR kCommandTag = 0x45544331;  // "ETC1"
constexpr ULONG_PTR kAnswerTag = 0x45544132;   // "ETA2"
constexpr DWORD kMaxCommandBytes = 64 * 1024;
// The running radio's receiver: a hidden window of a class only it has
// (its panel is a dialog like any message box, and is rebuilt on a skin
// change), top-level so that FindWindow sees it (Wine makes a message-only
// window top-level at times); and the sender's window for the answer.
constexpr const char* kHandOverClass = "EtheronHandOver";
constexpr const char* kAnswerClass = "EtheronAnswer";
// Asks the receiver for its panel's window, which a plain start brings
// forward; and the receiver's own note to start a sweep (wParam: its command).
constexpr UINT kPanelQuery = WM_APP + 0x45;
constexpr UINT kStartSweep = WM_APP + 0x46;
// What the panel's answer means (0: no answer, an older program);
// kAnswerNotReady: between two panels, the command is sent again.
constexpr LRESULT kAnswerDone = 1;
constexpr LRESULT kAnswerRefused = 2;
constexpr LRESULT kAnswerNotReady = 3;
// The sender waits for a long import; the radio's interface thread waits
// for no sender's window longer than a moment.
constexpr UINT kAnswerWaitMs = 30000;
constexpr UINT kAnswerSendMs = 2000;
constexpr UINT kPanelWaitMs = 15000;
constexpr UINT_PTR kStartCommandTimer = 0x4554;

RadioCommand startCommand;
// The panel of the moment, from the making of its window (a box of its
// set-up is open already then) to the end of its run; and the receiver.
FrontPanel* currentPanel = nullptr;
HWND handOver = nullptr;
// A sweep asked for whose command has not run yet: it counts as running.
bool sweepPending = false;

// Paths inside the program are UTF-8; the grammar itself reads ASCII.
std::string Narrow(const wchar_t* text) {
  return text ? Utf8FromWide(text) : std::string();
}

struct Outcome {
  bool done;
  std::string text;
};

// The sweeps run inside their command, pumping: started from the
// receiver's queue, so that the sender hears at once that they started; and
// only when none runs by then, since the command stops a running one.
void StartSweep(HWND panel, int command) {
  sweepPending = PostMessageA(handOver, kStartSweep, command, 0) != FALSE;
  if (!sweepPending) PostMessageA(panel, WM_COMMAND, command, 0);
}

std::vector<int> StoredNumbers() {
  std::vector<int> numbers;
  for (const ChannelRow& row : ReadChannelList()) numbers.push_back(static_cast<int>(TextToNumber(row.number)));
  return numbers;
}

// The command on the running panel: checked first, so that a refused one
// leaves the radio as it was.
Outcome Apply(FrontPanel& panel, const RadioCommand& command) {
  RadioSession& session = panel.Session();
  const PanelRadio& radio = session.Radio();
  std::string refusal = CommandRefusal(command, radio.FmRanges(), StoredNumbers());
  if (refusal.empty())
    refusal = StateRefusal(command, {radio.Ready(), session.Sweeps().scanning != 0 || sweepPending,
                                     session.Recording()});
  if (!refusal.empty()) return {false, refusal};
  HWND window = panel.GetSafeHwnd();
  switch (command.action) {
    case RadioAction::None:
      return {true, ""};
    case RadioAction::Tune:
      session.Tune(command.frequency);
      return {true, ""};
    case RadioAction::Channel:
      session.SelectChannel(command.channel, true);
      return {true, ""};
    case RadioAction::Mute:
    case RadioAction::Unmute:
      if (radio.Muted() != (command.action == RadioAction::Mute)) session.Execute(kCmdMute);
      return {true, ""};
    case RadioAction::ScanUp:
      StartSweep(window, kCmdScanUp);
      return {true, ""};
    case RadioAction::ScanDown:
      StartSweep(window, kCmdScanDown);
      return {true, ""};
    case RadioAction::Survey:
      StartSweep(window, kCmdFindStations);
      return {true, ""};
    case RadioAction::StopSweep:
      session.StopSweep();
      return {true, ""};
    case RadioAction::Record: {
      std::string why = session.StartRecording();
      return {why.empty(), why};
    }
    case RadioAction::StopRecording:
      session.StopRecording();
      return {true, ""};
    case RadioAction::Import: {
      ImportOutcome outcome = ImportChannelsFromFile(command.path, radio.FmRanges());
      if (outcome.counts.imported > 0) session.ChannelsImported();
      return {outcome.read && !outcome.counts.writeFailed, outcome.message};
    }
    case RadioAction::RemoteOn:
    case RadioAction::RemoteOff: {
      std::string why = SwitchRemote(command.action == RadioAction::RemoteOn);
      panel.ShowRemoteChoice();
      return {why.empty(), why};
    }
  }
  return {false, ""};
}

bool IsAnswerWindow(HWND window) {
  char name[32] = "";
  return window && GetClassNameA(window, name, sizeof name) > 0 && EqualNoCase(name, kAnswerClass);
}

// Only to a second start's own window: a sender may name any window.
void SendAnswer(HWND to, const std::string& text) {
  if (text.empty() || !IsAnswerWindow(to)) return;
  COPYDATASTRUCT data{kAnswerTag, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(to, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kAnswerSendMs,
                      &ignored);
}

// On the interface thread, so that the command reaches the panel as a call,
// also while a box of the panel's runs its own loop.
LRESULT CALLBACK HandOverProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND panel = currentPanel ? currentPanel->GetSafeHwnd() : nullptr;
  switch (msg) {
    case kPanelQuery:
      return reinterpret_cast<LRESULT>(panel);
    case WM_COPYDATA:
      return panel && currentPanel->Started() ? SendMessageA(panel, WM_COPYDATA, wParam, lParam) : kAnswerNotReady;
    case kStartSweep:
      sweepPending = false;
      if (panel && currentPanel->Session().Sweeps().scanning == 0) SendMessageA(panel, WM_COMMAND, wParam, 0);
      return 0;
    default:
      return DefWindowProcA(window, msg, wParam, lParam);
  }
}

HWND RunningHandOver() {
  return FindWindowA(kHandOverClass, nullptr);
}

void CALLBACK RunStartCommand(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  RadioCommand command = startCommand;
  startCommand = {};
  if (!currentPanel || currentPanel->GetSafeHwnd() != window) return;
  Outcome outcome = Apply(*currentPanel, command);
  if (outcome.text.empty()) return;
  WriteToStarter(outcome.text, !outcome.done);
  if (!outcome.done) currentPanel->ShowNote(outcome.text);
}

std::string answerText;

LRESULT CALLBACK AnswerProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data && data->dwData == kAnswerTag && data->cbData <= kMaxCommandBytes)
      answerText.assign(static_cast<const char*>(data->lpData), data->cbData);
    return TRUE;
  }
  return DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

// A second start's command, read again here as strictly as there.
LRESULT HandedCommand(FrontPanel& panel, WPARAM wParam, LPARAM lParam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!data || data->dwData != kCommandTag || data->cbData > kMaxCommandBytes) return 0;
  std::string bytes(static_cast<const char*>(data->lpData), data->cbData);
  std::vector<std::string> args;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\0', at);
    if (end == std::string::npos) end = bytes.size();
    args.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  HWND sender = reinterpret_cast<HWND>(wParam);
  CommandLineRead read = ReadCommandLine(args);
  if (!read.ok) {
    SendAnswer(sender, read.error);
    return kAnswerRefused;
  }
  Outcome outcome = Apply(panel, read.command);
  SendAnswer(sender, outcome.text);
  return outcome.done ? kAnswerDone : kAnswerRefused;
}

// After the set-up, from the panel's own loop: a scan or a box then runs as
// it would from a key.
void RunStartCommandWhenStarted(FrontPanel& panel) {
  if (startCommand.action == RadioAction::None) return;
  SetTimer(panel.GetSafeHwnd(), kStartCommandTimer, USER_TIMER_MINIMUM, &RunStartCommand);
}


void WriteToStarter(const std::string& text, bool error) {
  DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  HANDLE out = GetStdHandle(which);
  bool attached = false;
  // A GUI program has no console of its own; a command prompt's is its
  // parent's. Attached only when no handle was handed down (a pipe, a file).
  if (!out || out == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    attached = true;
    out = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                      nullptr);
    if (out == INVALID_HANDLE_VALUE) {
      FreeConsole();
      return;
    }
  }
  std::string line = "Etheron: " + text + "\r\n";
  DWORD written = 0;
  WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  if (attached) {
    CloseHandle(out);
    FreeConsole();
  }
}

CommandLineRead ReadProgramCommandLine() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  bool lost = false;
  for (int i = 1; argv && i < count; ++i) {
    std::string arg = Narrow(argv[i]);
    if (arg.empty() && argv[i][0]) lost = true;
    args.push_back(arg);
  }
  CommandLineRead read;
  if (lost) {
    read.error = "An argument holds characters the system code page lacks.";
  } else {
    read = ReadCommandLine(args);
    // The running radio's current folder is not ours: a list's path is
    // made full here.
    if (read.ok && read.command.action == RadioAction::Import && argv) {
      std::wstring wide(argv[count - 1]);
      DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
      std::wstring full(n ? n : 1, L'\0');
      DWORD got = n ? GetFullPathNameW(wide.c_str(), n, &full[0], nullptr) : 0;
      full.resize(got);
      read.command.path = got ? Narrow(full.c_str()) : std::string();
      if (read.command.path.empty()) {
        read.ok = false;
        read.error = "The list's path cannot be made a full path.";
      }
    }
  }
  if (argv) LocalFree(argv);
  if (!read.ok) WriteToStarter(read.error, true);
  return read;
}

void OpenHandOver() {
  WNDCLASSA handOverClass{};
  handOverClass.lpfnWndProc = &HandOverProc;
  handOverClass.hInstance = GetModuleHandleA(nullptr);
  handOverClass.lpszClassName = kHandOverClass;
  RegisterClassA(&handOverClass);
  handOver = CreateWindowA(kHandOverClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, handOverClass.hInstance,
                           nullptr);
}

void HandOverTo(FrontPanel* panel) {
  currentPanel = panel;
}

HWND RunningPanel() {
  HWND receiver = RunningHandOver();
  DWORD_PTR panel = 0;
  if (!receiver || !SendMessageTimeoutA(receiver, kPanelQuery, 0, 0, SMTO_ABORTIFHUNG, kAnswerSendMs, &panel))
    return nullptr;
  return reinterpret_cast<HWND>(panel);
}

int HandCommandOver(const RadioCommand& command) {
  WNDCLASSA answerClass{};
  answerClass.lpfnWndProc = &AnswerProc;
  answerClass.hInstance = GetModuleHandleA(nullptr);
  answerClass.lpszClassName = kAnswerClass;
  RegisterClassA(&answerClass);
  HWND answer = CreateWindowA(kAnswerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, answerClass.hInstance,
                              nullptr);
  std::string bytes;
  for (const std::string& arg : CommandArguments(command)) bytes += arg + '\0';
  COPYDATASTRUCT data{kCommandTag, static_cast<DWORD>(bytes.size()), bytes.data()};
  DWORD_PTR result = 0;
  LRESULT sent = 0;
  // The first start may still be setting up its panel, or building the
  // next skin's.
  DWORD until = GetTickCount() + kPanelWaitMs;
  for (;;) {
    if (HWND receiver = RunningHandOver()) {
      sent = SendMessageTimeoutA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(answer),
                                 reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kAnswerWaitMs, &result);
      if (!sent || result != static_cast<DWORD_PTR>(kAnswerNotReady)) break;
    }
    if (static_cast<LONG>(until - GetTickCount()) <= 0) break;
    Sleep(50);
  }
  if (answer) DestroyWindow(answer);
  if (!sent || (result != kAnswerDone && result != kAnswerRefused)) {
    WriteToStarter("Etheron runs, but its panel did not answer.", true);
    return kExitNoAnswer;
  }
  if (!answerText.empty()) WriteToStarter(answerText, result == kAnswerRefused);
  return result == kAnswerDone ? kExitDone : kExitRefused;
}

void SetStartCommand(const RadioCommand& command) {
  startCommand = command;
}

