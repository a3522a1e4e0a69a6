#include "panel/win/FrontPanel.h"

#include <mmsystem.h>

#include <string>
#include <utility>

#include "common/Host.h"
#include "common/Settings.h"
#include "panel/ClockRadioShell.h"
#include "panel/PanelTexts.h"
#include "panel/StatusTimer.h"
#include "panel/win/AboutDialog.h"
#include "panel/win/PanelResources.h"
#include "prop/win/SkinPaint.h"
#include "radio/CommandIds.h"
#include "survey/StationScan.h"
#include "ui/Application.h"
#include "ui/DataExchange.h"
#include "ui/MessageBox.h"

namespace {

constexpr unsigned kPressMs = 150;
// The painting in a bus pause leaves this much of it for the exact finish,
// about one paint of the panel's displays.
constexpr int64_t kPausePaintGuardMicroseconds = 1500;
constexpr UINT kBehindFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;    // 0x13
constexpr UINT kFollowFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;  // 0x15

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
  TimerBurst() : raised_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
  ~TimerBurst() {
    if (raised_) timeEndPeriod(1);
  }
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

PanelClockRadio& ThePanelClockRadio() {
  static PanelClockRadio clockRadio;
  return clockRadio;
}

void PanelMixerSlider::SetRange(int minimum, int maximum) {
  slider_.range.minimum = minimum;
  slider_.range.maximum = maximum;
  slider_.Invalidate(false);
}

FrontPanel::MixerSide::MixerSide(FrontPanel& panel)
    : panel_(panel),
      volume_(panel.volume_),
      treble_(panel.treble_),
      bass_(panel.bass_),
      reverb_(panel.reverb_) {}

MixerSlider* FrontPanel::MixerSide::Slider(int id) {
  switch (id) {
    case kVolumeSliderId:
      return panel_.volume_.GetSafeHwnd() ? &volume_ : nullptr;
    case kTrebleSliderId:
      return panel_.treble_.GetSafeHwnd() ? &treble_ : nullptr;
    case kBassSliderId:
      return panel_.bass_.GetSafeHwnd() ? &bass_ : nullptr;
    case kReverbSliderId:
      return panel_.reverb_.GetSafeHwnd() ? &reverb_ : nullptr;
    default:
      return nullptr;
  }
}

void FrontPanel::MixerSide::ShowHint(const std::string& text, unsigned milliseconds) {
  panel_.channelLine_.showHint(text, static_cast<int>(milliseconds));
}

void FrontPanel::DisplaySide::ShowFrequency(int freqKHz) {
  panel_.frequency_.setValue(freqKHz);
  panel_.UpdateTrayTip();
  int n = panel_.radio_.CurrentChannel();
  if (n != namedChannel_) {
    namedChannel_ = n;
    namedFrequency_ = panel_.store_.ReadChannelFrequency(n, 0);
    namedEntry_ = panel_.store_.FindChannelName(n);
  }
  panel_.frequency_.setAccessibleName(FrequencyDisplayName(freqKHz / 10, namedFrequency_, namedEntry_));
}

void FrontPanel::DisplaySide::SetFrequencySlider(Frequency frequency) {
  panel_.frequencySlider_.setPos(frequency);
}

void FrontPanel::DisplaySide::ShowHint(const std::string& text, unsigned durationMs) {
  panel_.hint_.showHint(text, static_cast<int>(durationMs));
}

FrontPanel::FrontPanel(HWND parent)
    : CBaseProp("Etheron"),
      CDlgProp("Etheron"),
      CSkinDlg(IDD_FRONT_PANEL, parent),
      icon_(LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_ETHERON))),
      core_(radio_, store_, *this, *this),
      record_(radio_, store_, *this),
      mixerSide_(*this),
      displaySide_(*this),
      clockSide_(*this),
      taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")) {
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
  MapMessage(WM_COPYDATA, &FrontPanel::OnCopyData);
  MapMessage(WM_SYSCOMMAND, &FrontPanel::OnSysCommand);
  MapMessage(WM_APPCOMMAND, &FrontPanel::OnAppCommand);
  MapMessage(WM_HOTKEY, &FrontPanel::OnHotKey);
  MapMessage(kTrayCallbackMessage, &FrontPanel::OnTrayNotify);
  if (taskbarCreated_) MapMessage(taskbarCreated_, &FrontPanel::OnTaskbarCreated);
  MapCommand(kCmdChannelList, &FrontPanel::OnChannels);
  MapCommand(kCmdReverbMenu, &FrontPanel::OnReverbMenu);
  MapCommand(kCmdMinimise, &FrontPanel::OnMinimise);
  MapCommand(kCmdAbout, &FrontPanel::OnAbout);
  MapCommand(kCmdBandView, &FrontPanel::OnBandView);
  MapCommand(kCmdRecord, &FrontPanel::OnRecord);
  MapCommand(kCmdTimers, &FrontPanel::OnTimers);
  MapCommandRange(kCmdNextSkin, kCmdClose, &FrontPanel::OnCore);
  MapCommandRange(kCmdStereo, kCmdStereo, &FrontPanel::OnCore);
  MapCommandRange(kCmdScanDown, kCmdScanUp, &FrontPanel::OnCore);
  MapCommandRange(kCmdPreviousChannel, kCmdNextChannel, &FrontPanel::OnCore);
  MapCommandRange(kCmdPresetFirst, kCmdPresetLast, &FrontPanel::OnCore);
  MapCommandRange(kCmdGridUp, kCmdEscape, &FrontPanel::OnCore);
  MapCommandRange(kCmdDigitFirst, kCmdDigitLast, &FrontPanel::OnCore);
  MapCommandRange(kCmdVolumeUp, kCmdVolumeDown, &FrontPanel::OnVolumeStep);
  MapCommandRange(kCmdMute, kCmdPressStereo, &FrontPanel::OnCore);
  MapCommandRange(kCmdFindStations, kCmdFindStations, &FrontPanel::OnCore);
  MapCommand(kCmdSleep, &FrontPanel::OnSleep);
  MapCommand(kCmdAlarm, &FrontPanel::OnAlarm);
  MapCommand(kCmdSnooze, &FrontPanel::OnSnooze);
  MapCommand(kCmdRestore, &FrontPanel::Restore);
}

FrontPanel::~FrontPanel() = default;

void FrontPanel::DoDataExchange(DataExchange& dx) {
  dx.Control(kCmdAbout, about_);
  dx.Control(kCmdPreviousChannel, channelStep_);
  dx.Control(kCmdReverbMenu, eax_);
  dx.Control(kSmallPresetId, smallPreset_);
  dx.Control(kCmdStereo, stereo_);
  dx.Control(kHintLineId, hint_);
  dx.Control(kChannelLineId, channelLine_);
  dx.Control(kReverbSliderId, reverb_);
  dx.Control(kBassSliderId, bass_);
  dx.Control(kTrebleSliderId, treble_);
  dx.Control(kVolumeSliderId, volume_);
  dx.Control(kCmdScanDown, scan_);
  dx.Control(kStatusLcdId, status_);
  dx.Control(kClockLcdId, clock_);
  dx.Control(kFrequencyLcdId, frequency_);
  dx.Control(kCmdMinimise, system_);
  dx.Control(kFrequencySliderId, frequencySlider_);
  dx.Control(kCmdChannelList, channels_);
  dx.Control(kCmdPresetFirst, number_);
}

BOOL FrontPanel::OnInitDialog() {
  CSkinDlg::OnInitDialog();
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (SkinControl* control = SkinControl::FromHandle(child))
      control->setAccessibleName(ControlFunctionName(GetDlgCtrlID(child)));
  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  radio_.SetDisplay(&displaySide_);

  mixerSide_.SetWindow(hwnd_);
  // Before anything can fail: the icon goes with the window whatever ends it.
  SetUpClockRadio();
  // The quit request is posted already: nothing more is set up.
  if (ProgramMixer().MixerSetup(mixerSide_) == MixerSetupResult::Abandoned) return TRUE;
  accelerators_ = LoadAcceleratorsA(ResourceInstance(), MAKEINTRESOURCEA(IDR_PANEL_KEYS));

  TimerBurst burst;
  core_.Start();
  record_.SetRecorder(ThePanelWindows().recorder);
  // After the start, which clears the hint line: it stays until the line's
  // next text, so that a quick look does not miss it.
  std::string notice = ProgramMixer().TakeDisabledNotice();
  if (!notice.empty()) SetHintLine(notice);
  if (ThePanelWindows().started) ThePanelWindows().started(*this);
  RegisterHotKeys();
  return TRUE;
}

LRESULT FrontPanel::OnCopyData(WPARAM wParam, LPARAM lParam) {
  return ThePanelWindows().handedCommand ? ThePanelWindows().handedCommand(*this, wParam, lParam) : 0;
}

void FrontPanel::StartStatusTimer() {
  if (timer_) return;
  timer_ = SetTimer(hwnd_, kStatusTimerId, kStatusTimerPeriodMs, nullptr);
  core_.OnTimer();
}

void FrontPanel::SetStereoButtonLit(bool lit) {
  stereo_.lit = lit;
  stereo_.Invalidate();
}

void FrontPanel::ShowMessage(const std::string& text) {
  ShowAppMessage(text);
}

void FrontPanel::ShowCardState(bool sayMissing) {
  if (hwnd_) core_.ShowCardState(sayMissing);
}

BOOL FrontPanel::PreTranslateMessage(MSG* msg) {
  if (accelerators_ && TranslateAcceleratorA(hwnd_, accelerators_, msg)) return TRUE;
  return CSkinDlg::PreTranslateMessage(msg);
}

BOOL FrontPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  AlarmCommand(LOWORD(wParam));
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (sender && SkinControl::ClassOf(sender) == &CBMPButton::classCBMPButton)
    ButtonHint(sender, LOWORD(wParam), HIWORD(wParam));
  return CSkinDlg::OnCommand(wParam, lParam);
}

void FrontPanel::ButtonHint(HWND, int id, int code) {
  std::optional<::ButtonHint> hint = ButtonHintFor(id, code);
  if (!hint || !hint_.GetSafeHwnd()) return;
  hint_.textColor = hint->defaultColor ? hint_.defaultTextColor : ToColorRef(hint->color);
  hint_.showHint(hint->text, static_cast<int>(hint->durationMs));
}

void FrontPanel::OnCancel() {
  core_.OnPanelCancel();
}

void FrontPanel::OnOK() {
  core_.OnCommand(kCmdOk);
}

void FrontPanel::OnCore(int id) {
  TimerBurst burst;
  core_.OnCommand(id);
  record_.Follow(ProcessPanelCounters().scanning != 0);
}

void FrontPanel::OnRecord() {
  record_.Toggle();
}

void FrontPanel::OnTimers() {
  if (ThePanelWindows().openTimers) ThePanelWindows().openTimers(*this);
}

// The REC button is the skin's (placed there, not in the template).
void FrontPanel::SetRecordLit(bool lit) {
  SendDlgItemMessageA(hwnd_, kCmdRecord, BM_SETCHECK, lit ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FrontPanel::OnChannels() {
  if (!channelList_) {
    if (ThePanelWindows().openChannelList) channelList_ = ThePanelWindows().openChannelList(*this);
  } else {
    SendToChannelList(kCmdOk);
  }
  channels_.lit = channelList_ != nullptr;
  channels_.Invalidate();
}

void FrontPanel::OnBandView() {
  if (ThePanelWindows().openBandView) ThePanelWindows().openBandView(*this);
}

void FrontPanel::OnChannelListClosed(bool resetButton) {
  channelList_ = nullptr;
  if (!resetButton) return;
  channels_.lit = false;
  channels_.Invalidate();
}

void FrontPanel::OnReverbMenu() {
  ShowReverbMenu(hwnd_, MAKELPARAM(150, 0));
}

void FrontPanel::OnMinimise() {
  PostMessageA(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void FrontPanel::OnAbout() {
  AboutDialog about;
  about.DoModal();
}

void FrontPanel::OnVolumeStep(int id) {
  ProgramMixer().StepVolume(id == kCmdVolumeUp);
}

LRESULT FrontPanel::OnPaint(WPARAM, LPARAM) {
  if (!IsIconic(hwnd_)) return Default();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  SendMessageA(hwnd_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(hwnd_, &client);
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
  listDx = list.left - panel.left;
  listDy = list.top - panel.top;
}

void FrontPanel::OnMouseMove(UINT flags, POINT point) {
  CSkinDlg::OnMouseMove(flags, point);
  if (!channelList_ || !(flags & MK_LBUTTON) || GetCapture() != hwnd_ || channelList_->DockFlags() == 0)
    return;
  RECT panel;
  GetWindowRect(hwnd_, &panel);
  SetWindowPos(channelList_->Window(), nullptr, panel.left + listDx, panel.top + listDy, 0, 0, kFollowFlags);
}

LRESULT FrontPanel::OnTimer(WPARAM, LPARAM) {
  core_.OnTimer();
  record_.Follow(ProcessPanelCounters().scanning != 0);
  if (ThePanelWindows().statusTick) ThePanelWindows().statusTick(*this);
  TickClockRadio();
  return 0;
}

LRESULT FrontPanel::OnHScroll(WPARAM, LPARAM lParam) {
  int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
  if (id == kFrequencySliderId)
    core_.OnFrequencySlider(frequencySlider_.pos);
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
  PostCommand(kCmdNextSkin);
  return 0;
}

LRESULT FrontPanel::OnRButtonUp(WPARAM, LPARAM) {
  TimerBurst burst;
  if (ThePanelWindows().runConfigSheet) ThePanelWindows().runConfigSheet(*this);
  return 0;
}

LRESULT FrontPanel::OnDestroy(WPARAM, LPARAM) {
  // A panel ended without its cancel (its OK) leaves no list behind that
  // would call back into it.
  SendToChannelList(kCmdCancel);
  EndClockRadio();
  ProgramMixer().DetachPanel();
  radio_.SetDisplay(nullptr);
  return Default();
}

void FrontPanel::SetHintLine(const std::string& text) {
  hint_.setText(text);
}

void FrontPanel::SetChannelLine(const std::string& text) {
  channelLine_.setText(text);
  ChannelChanged();
}

void FrontPanel::SelectChannelRow(int n) {
  if (channelList_) channelList_->SelectChannelRow(n);
}

void FrontPanel::ShowChannelList() {
  if (!channelList_) OnChannels();
}

void FrontPanel::ShowSurveyProgress(const SurveyProgress& progress) {
  if (channelList_) channelList_->ShowSurveyProgress(progress);
  if (ThePanelWindows().bandChanged) ThePanelWindows().bandChanged();
}

void FrontPanel::ChannelStored(int n) {
  if (channelList_) channelList_->ChannelStored(n);
  if (ThePanelWindows().bandChanged) ThePanelWindows().bandChanged();
}

void FrontPanel::SendToChannelList(int command) {
  if (channelList_) SendMessageA(channelList_->Window(), WM_COMMAND, static_cast<WPARAM>(command), 0);
}

bool FrontPanel::HasControl(int id) const {
  return GetDlgItem(id) != nullptr;
}

bool FrontPanel::ControlVisible(int id) const {
  RECT r{};
  HWND item = GetDlgItem(id);
  return item && GetWindowRect(item, &r) && r.right != r.left;
}

void FrontPanel::PressControl(int id) {
  HWND item = GetDlgItem(id);
  if (!item) return;
  SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  // Drawn now, since the pause below runs no message loop that would paint
  // it; the look at the queue (which takes nothing from it) hands what was
  // drawn to the screen where the system keeps window drawing aside until
  // then.
  UpdateWindow(item);
  MSG none;
  PeekMessageA(&none, item, WM_NULL, WM_NULL, PM_NOREMOVE);
  CurrentHost().Pause(kPressMs);
  SendMessageA(item, WM_LBUTTONUP, 0, 0);
  // The click may have ended the panel.
  if (hwnd_) SetFocus(hwnd_);
}

void FrontPanel::PostCommand(int id) {
  PostMessageA(hwnd_, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void FrontPanel::FocusPanel() {
  SetFocus(hwnd_);
}

void FrontPanel::EndPanel(int code) {
  EndDialog(code);
}

ClockTime FrontPanel::LocalTime() const {
  Clock* clock = ThePanelClockRadio().clock;
  ::LocalTime now = (clock ? *clock : SystemClock()).Now();
  return {now.hour, now.minute};
}

void FrontPanel::ShowClock(int value) {
  clock_.setValue(value);
}

// The timer gives the glyph 20 times a second; only a change is painted.
void FrontPanel::ShowStatusGlyph(char glyph) {
  std::string shown(1, glyph);
  if (status_.text == shown) return;
  status_.text = shown;
  status_.Invalidate(true);
}

// Only painting: a key, a command or a timer message would reach the card in
// the middle of a transfer's sequence, so they wait for the pump between two
// steps. PM_QS_PAINT also keeps messages sent from other threads out.
void FrontPanel::PausePainting::RunUntil(int64_t busFreeAt) {
  if (ProcessPanelCounters().pumpCalls < kScanStepsPerPump - 1) return;
  panel_.ShowSweepChanges();
  MSG msg;
  while (busFreeAt - CurrentHost().NowMicroseconds() > kPausePaintGuardMicroseconds) {
    if (!PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) {
      painted = true;
      return;
    }
    DispatchMessageA(&msg);
  }
}

PauseWork* FrontPanel::SweepStarts() {
  sweepChanges_.emplace();
  return &pausePainting_;
}

void FrontPanel::SweepEnds() {
  sweepChanges_.reset();
  ShowSweepChanges();
}

void FrontPanel::ShowSweepChanges() {
  ShowHeldChanges();
  if (!std::exchange(tipDue_, false)) return;
  if (tray_.Shown()) tray_.SetTip(TrayTip(tipChannel_, radio_.CurrentFrequency()));
}

// Paints are left to the pauses (PausePainting), where the bus does not
// wait for them, unless the pauses could not paint everything: a pause
// shorter than a paint, a card without pauses.
void FrontPanel::ProcessMessages() {
  constexpr UINT kAllButPaint = PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
  const bool paintHere = !std::exchange(pausePainting_.painted, false);
  if (paintHere) ShowSweepChanges();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, paintHere ? PM_REMOVE : kAllButPaint)) {
    if (msg.message == WM_QUIT) {
      // The program is ending: the scan stops, so that the panel can.
      StopScan();
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (accelerators_ && TranslateAcceleratorA(hwnd_, accelerators_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (msg.message == WM_TIMER) {
      MSG dropped;
      while (PeekMessageA(&dropped, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      }
    }
  }
}
