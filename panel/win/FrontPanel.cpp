#include "panel/win/FrontPanel.h"

#include <mmsystem.h>

#include <string>
#include <utility>

#include "panel/PanelTexts.h"
#include "panel/StatusTimer.h"
#include "panel/win/AboutDialog.h"
#include "panel/win/PanelResources.h"
#include "common/Host.h"
#include "prop/win/SkinPaint.h"
#include "radio/CommandIds.h"
#include "ui/Application.h"

namespace {

constexpr UINT kBehindFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;    // 0x13
constexpr UINT kFollowFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;  // 0x15
// A timer's message comes only once nothing is left to paint: the start's
// card work waits behind the panel's first paint.
constexpr UINT_PTR kStartTimerId = 12;
// What a start's pause leaves for the card's exact finish: about one paint.
constexpr int64_t kStartPauseGuardMicroseconds = 1500;

// What reaches the session or the card: before the start has run, it runs
// the start first, so that nothing meets a card not yet set up.
bool NeedsStart(UINT msg) {
  switch (msg) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_COPYDATA:
    case WM_HSCROLL:
    case WM_HOTKEY:
    case WM_APPCOMMAND:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case kTrayCallbackMessage:
      return true;
    default:
      return false;
  }
}

// The channel list's offset from the panel, kept across panels.
int listDx = 0;
int listDy = 0;

// Windows' default 15.6 ms tick would stretch every 10 ms I2C pause by half,
// so the 1 ms resolution is raised for a burst of transfers (the start, a
// command: a tune, a scan, a survey; the configuration sheet's applies) and
// given back after it: held for the program's life it keeps the whole
// system's timer fast, and the processor out of its power-saving states.
class TimerBurst {
 public:
  // Windows wants a timeEndPeriod for each timeBeginPeriod that succeeded, with the same value, so
  // the outcome is kept for the destructor.
  TimerBurst() : raised_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
  ~TimerBurst() {
    if (raised_) timeEndPeriod(1);
  }
  // A copy would give the same request back twice.
  TimerBurst(const TimerBurst&) = delete;
  TimerBurst& operator=(const TimerBurst&) = delete;

 private:
  bool raised_;
};

}  // namespace

PanelWindows& ThePanelWindows() {
  static PanelWindows windows;
  return windows;
}

FrontPanel::FrontPanel(RadioSession& session, bool reopenList)
    : CBaseProp("Etheron"),
      CDlgProp("Etheron"),
      CSkinDlg(IDD_FRONT_PANEL, nullptr),
      session_(session),
      icon_(LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_ETHERON))),
      face_(*this),
      core_(session, face_, reopenList),
      sound_(controls_),
      tray_(session),
      sweep_(session, tray_) {
  MapMessage(WM_PAINT, &FrontPanel::OnPaint);
  MapMessage(WM_QUERYDRAGICON, &FrontPanel::OnQueryDragIcon);
  MapMessage(WM_ACTIVATE, &FrontPanel::OnActivate);
  MapMessage(WM_TIMER, &FrontPanel::OnTimer);
  MapMessage(WM_HSCROLL, &FrontPanel::OnHScroll);
  MapMessage(kMixerControlChange, &FrontPanel::OnMixerChange);
  MapMessage(WM_CHAR, &FrontPanel::OnChar);
  MapMessage(WM_LBUTTONDBLCLK, &FrontPanel::OnLButtonDblClk);
  MapMessage(WM_RBUTTONUP, &FrontPanel::OnRButtonUp);
  MapMessage(WM_DESTROY, &FrontPanel::OnDestroy);
  MapMessage(WM_ENDSESSION, &FrontPanel::OnEndSession);
  MapMessage(WM_COPYDATA, &FrontPanel::OnCopyData);
  MapMessage(WM_SYSCOMMAND, &FrontPanel::OnSysCommand);
  MapCommand(kCmdChannelList, &FrontPanel::OnChannels);
  MapCommandRange(kCmdVolumeUp, kCmdVolumeDown, &FrontPanel::OnWindowsCommand);
  for (int id : {kCmdMinimise, kCmdBandView, kCmdTimers, kCmdAlarm, kCmdReverbMenu, kCmdAbout, kCmdRestore, kCmdRemote,
                 kCmdMonitor})
    MapCommandRange(id, id, &FrontPanel::OnWindowsCommand);
}

FrontPanel::~FrontPanel() = default;

BOOL FrontPanel::OnInitDialog() {
  CSkinDlg::OnInitDialog();
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (SkinControl* control = SkinControl::FromHandle(child))
      control->setAccessibleName(ControlFunctionName(GetDlgCtrlID(child)));
  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  session_.Listen(&face_);
  session_.Listen(&tray_);
  session_.SetSound(&sound_);
  session_.SetPump(&sweep_);
  face_.RecordingChanged(session_.Recording());

  sound_.SetWindow(hwnd_);
  tray_.SetUp(hwnd_, icon_);
  if (ThePanelWindows().switchRemote) {
    AppendMenuA(GetSystemMenu(hwnd_, FALSE), MF_STRING, kCmdRemote, "Remote control");
    ShowRemoteChoice();
  }
  // The quit request is posted already: nothing more is set up.
  if (ProgramMixer().MixerSetup(sound_) == MixerSetupResult::Abandoned) return TRUE;
  accelerators_ = LoadAcceleratorsA(ResourceInstance(), MAKEINTRESOURCEA(IDR_PANEL_KEYS));
  sweep_.Attach(hwnd_, accelerators_);

  // The card's 7 transfers wait for the first paint: the panel shows the
  // frequency its start will tune.
  face_.FrequencyChanged(core_.StartFrequency());
  SetTimer(hwnd_, kStartTimerId, USER_TIMER_MINIMUM, nullptr);
  return TRUE;
}

void FrontPanel::FinishStart() {
  if (std::exchange(started_, true)) return;
  KillTimer(hwnd_, kStartTimerId);
  // Whatever of the first paint is still due goes first: the card's pauses
  // then only answer, and the panel stands painted while they run.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  TimerBurst burst;
  session_.RunInPauses(&startPauses_);
  face_.HoldFrequency(true);
  core_.Start();
  face_.HoldFrequency(false);
  session_.RunInPauses(nullptr);
  if (session_.Radio().Ready()) face_.FrequencyChanged(session_.Radio().CurrentFrequency());
  // After the start, which clears the hint line: it stays until the line's
  // next text, so that a quick look does not miss it.
  std::string notice = ProgramMixer().TakeDisabledNotice();
  if (!notice.empty()) ShowNote(notice);
  if (ThePanelWindows().started) ThePanelWindows().started(*this);
  // After the panel's start, whose channel display clears the hint line.
  std::string problem = keys_.Register(hwnd_);
  if (!problem.empty()) ShowNote(problem);
  MarkStarted();
}

void FrontPanel::MarkStarted() {
  SetPropA(hwnd_, kPanelStartedProperty, reinterpret_cast<HANDLE>(1));
}

// A message that needs the card, sent inside the start's pauses, comes again
// once the start is done; the hand-over's commands wait for Started.
// The start holds the 1 ms timer, so each look costs a millisecond's sleep.
void FrontPanel::StartPauses::RunUntil(int64_t busFreeAt) {
  panel_.inStartPause_ = true;
  MSG msg;
  while (busFreeAt - CurrentHost().NowMicroseconds() > kStartPauseGuardMicroseconds) {
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // answers what was sent
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) DispatchMessageA(&msg);
    if (busFreeAt - CurrentHost().NowMicroseconds() > kStartPauseGuardMicroseconds) Sleep(1);
  }
  panel_.inStartPause_ = false;
}

LRESULT FrontPanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (inStartPause_ && NeedsStart(msg) && msg != WM_COPYDATA) {
    PostMessageA(hwnd_, msg, wParam, lParam);
    return 0;
  }
  if (!started_ && hwnd_ && NeedsStart(msg)) FinishStart();
  if (tray_.Handle(msg, lParam)) return 0;
  if (keys_.Handle(msg, wParam, lParam, session_.Radio().Muted())) return msg == WM_APPCOMMAND ? TRUE : 0;
  return CSkinDlg::WindowProc(msg, wParam, lParam);
}

LRESULT FrontPanel::OnCopyData(WPARAM wParam, LPARAM lParam) {
  // Without a hook the answer is 0, which tells the sender of WM_COPYDATA that the data was not
  // taken.
  return ThePanelWindows().handedCommand ? ThePanelWindows().handedCommand(*this, wParam, lParam) : 0;
}

void FrontPanel::ShowCardState(bool sayMissing) {
  if (hwnd_) core_.ShowCardState(sayMissing);
}

BOOL FrontPanel::PreTranslateMessage(MSG* msg) {
  // Keys of the accelerator table come before the base class sees the message. The table stays
  // null until OnInitDialog has loaded it, which it does not do after an abandoned mixer set-up.
  if (accelerators_ && TranslateAcceleratorA(hwnd_, accelerators_, msg)) return TRUE;
  return CSkinDlg::PreTranslateMessage(msg);
}

// A click (menus and accelerators are clicks too) goes to the panel's core
// and the session first; what neither takes is the window's own.
BOOL FrontPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  int code = lParam ? HIWORD(wParam) : 0;
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (sender && SkinControl::ClassOf(sender) == &CBMPButton::classCBMPButton) ButtonHint(id, HIWORD(wParam));
  if (code == 0) {
    TimerBurst burst;
    if (core_.OnCommand(id)) return TRUE;
  }
  return CSkinDlg::OnCommand(wParam, lParam);
}

void FrontPanel::ButtonHint(int id, int code) {
  std::optional<::ButtonHint> hint = ButtonHintFor(id, code);
  CLabel& line = controls_.hint;
  if (!hint || !line.GetSafeHwnd()) return;
  line.textColor = hint->defaultColor ? line.defaultTextColor : ToColorRef(hint->color);
  line.showHint(hint->text, static_cast<int>(hint->durationMs));
}

void FrontPanel::OnWindowsCommand(int id) {
  PanelWindows& windows = ThePanelWindows();
  switch (id) {
    case kCmdMinimise:
      PostMessageA(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case kCmdRestore:
      RestoreWindow(hwnd_);
      break;
    case kCmdReverbMenu:
      ShowReverbMenu(hwnd_, MAKELPARAM(150, 0));
      break;
    case kCmdAbout: {
      AboutDialog about;
      about.DoModal();
      break;
    }
    case kCmdVolumeUp:
    case kCmdVolumeDown:
      ProgramMixer().StepVolume(id == kCmdVolumeUp);
      break;
    case kCmdBandView:
      if (windows.openBandView) windows.openBandView(*this);
      break;
    case kCmdTimers:
      if (windows.openTimers) windows.openTimers(*this);
      break;
    case kCmdAlarm:
      if (windows.runAlarmDialog) windows.runAlarmDialog(*this);
      break;
    case kCmdRemote:
      if (windows.switchRemote) windows.switchRemote(*this);
      ShowRemoteChoice();
      break;
    case kCmdMonitor:
      if (windows.toggleMonitor) windows.toggleMonitor(*this);
      break;
    default:
      break;
  }
}

void FrontPanel::ShowRemoteChoice() {
  bool on = ThePanelWindows().remoteRunning && ThePanelWindows().remoteRunning();
  CheckMenuItem(GetSystemMenu(hwnd_, FALSE), kCmdRemote, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void FrontPanel::OnChannels() {
  if (!channelList_) {
    if (ThePanelWindows().openChannelList) channelList_ = ThePanelWindows().openChannelList(*this);
  } else {
    face_.SendToChannelList(kCmdOk);
  }
  controls_.channels.lit = channelList_ != nullptr;
  controls_.channels.Invalidate();
}

void FrontPanel::OnChannelListClosed(bool resetButton) {
  channelList_ = nullptr;
  if (!resetButton) return;
  controls_.channels.lit = false;
  controls_.channels.Invalidate();
}

LRESULT FrontPanel::OnPaint(WPARAM, LPARAM) {
  // The panel draws here only as an icon; otherwise painting is left to the default handling.
  if (!IsIconic(hwnd_)) return Default();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  SendMessageA(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(hwnd_, &client);
  // The added 1 rounds an odd remainder up: 37 pixels of width and a 32 pixel icon give (37 - 32 +
  // 1) / 2 = 3, while 36 pixels give 2.
  int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon_);
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT FrontPanel::OnQueryDragIcon(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(icon_);
}

LRESULT FrontPanel::OnActivate(WPARAM wParam, LPARAM) {
  LRESULT result = Default();
  // Follows the default handling, so the list is put beneath a panel that has already been
  // activated.
  if (LOWORD(wParam) != WA_INACTIVE) KeepListBehind();
  return result;
}

void FrontPanel::KeepListBehind() const {
  if (channelList_) SetWindowPos(channelList_->Window(), hwnd_, 0, 0, 0, 0, kBehindFlags);
}

void FrontPanel::OnLButtonDown(UINT flags, POINT point) {
  KeepListBehind();
  CSkinDlg::OnLButtonDown(flags, point);
  if (!channelList_) return;
  RECT list, panel;
  GetWindowRect(channelList_->Window(), &list);
  GetWindowRect(hwnd_, &panel);
  // Measured anew on each press for OnMouseMove to keep. With the list's left edge at 520 and the
  // panel's at 400 the offset is 120; a panel dragged to 450 then takes the list to 570.
  listDx = list.left - panel.left;
  listDy = list.top - panel.top;
}

void FrontPanel::OnMouseMove(UINT flags, POINT point) {
  CSkinDlg::OnMouseMove(flags, point);
  // The capture tells a drag of the panel itself from a mouse that merely passes over it with the
  // button held. Dock flags of 0 mean a list that stands on its own and is not to be pulled along.
  if (!channelList_ || !(flags & MK_LBUTTON) || GetCapture() != hwnd_ || channelList_->DockFlags() == 0)
    return;
  RECT panel;
  // Read after the base class has handled the move, so the list follows the panel's present place.
  GetWindowRect(hwnd_, &panel);
  SetWindowPos(channelList_->Window(), nullptr, panel.left + listDx, panel.top + listDy, 0, 0, kFollowFlags);
}

void FrontPanel::OnSize(UINT type, int cx, int cy) {
  CSkinDlg::OnSize(type, cx, cy);
  // The list, a window of its own, goes and comes back with the panel.
  if (type == SIZE_MINIMIZED) {
    if (channelList_ && IsWindowVisible(channelList_->Window())) {
      ShowWindow(channelList_->Window(), SW_HIDE);
      listHidden_ = true;
    }
    tray_.Minimised();
  } else if (std::exchange(listHidden_, false) && channelList_) {
    ShowWindow(channelList_->Window(), SW_SHOWNA);
    KeepListBehind();
  }
}

LRESULT FrontPanel::OnTimer(WPARAM id, LPARAM) {
  if (id == kStartTimerId) {
    FinishStart();
    return 0;
  }
  if (id == kRdsTimerId) {
    core_.OnRdsTimer();
    return 0;
  }
  core_.OnTimer();
  sound_.ShowLevels();
  return 0;
}

LRESULT FrontPanel::OnHScroll(WPARAM, LPARAM lParam) {
  int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
  if (id == kFrequencySliderId)
    core_.OnFrequencySlider(controls_.frequencySlider.pos);
  else
    ProgramMixer().OnSliderMoved(id);
  return 0;
}

LRESULT FrontPanel::OnMixerChange(WPARAM wParam, LPARAM lParam) {
  return HandleMixerChange(wParam, lParam);
}

LRESULT FrontPanel::OnChar(WPARAM wParam, LPARAM) {
  CharacterBeep(static_cast<unsigned>(wParam));
  return 0;
}

LRESULT FrontPanel::OnLButtonDblClk(WPARAM, LPARAM) {
  face_.PostCommand(kCmdNextSkin);
  return 0;
}

LRESULT FrontPanel::OnRButtonUp(WPARAM, LPARAM) {
  // The sheet is modal, so the burst lasts until it is closed and covers the transfers of its
  // applies.
  TimerBurst burst;
  if (ThePanelWindows().runConfigSheet) ThePanelWindows().runConfigSheet(*this);
  return 0;
}

LRESULT FrontPanel::OnSysCommand(WPARAM wParam, LPARAM) {
  int id = static_cast<int>(wParam & 0xFFF0);
  if (id != kCmdSleep && id != kCmdAlarm && id != kCmdRemote && id != kCmdMonitor && id != kCmdLivePause &&
      id != kCmdLiveBack && id != kCmdLive && id != kCmdStationClock)
    return Default();
  face_.PostCommand(id);
  return 0;
}

// The system may end the process once this returns.
LRESULT FrontPanel::OnEndSession(WPARAM ending, LPARAM) {
  if (ending) core_.OnEndSession();
  return 0;
}

LRESULT FrontPanel::OnDestroy(WPARAM, LPARAM) {
  // A panel ended without its cancel (its OK) leaves no list behind that
  // would call back into it.
  face_.SendToChannelList(kCmdCancel);
  tray_.End();
  keys_.Unregister();
  ProgramMixer().DetachPanel();
  RemovePropA(hwnd_, kPanelStartedProperty);
  session_.StopListening(&face_);
  session_.StopListening(&tray_);
  session_.SetSound(nullptr);
  session_.SetPump(nullptr);
  return Default();
}
