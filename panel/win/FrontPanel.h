#pragma once
// The front panel: template 102 skinned, its controls bound, its messages
// mapped to the panel's core (panel/FrontPanelCore.h), the mixer's sliders
// and the tuner's displays supplied. The channel list, the configuration
// sheet and the band view are opened through PanelWindows, which app/ fills
// in (app/PanelWiring.cpp): the panel includes none of their folders.

#include <windows.h>

#include <optional>
#include <vector>

#include "alarm/Alarm.h"
#include "alarm/SleepTimer.h"
#include "audio/win/AudioWin.h"
#include "panel/CardRadio.h"
#include "panel/FrontPanelCore.h"
#include "panel/RecordCommand.h"
#include "panel/win/TrayIcon.h"
#include "prop/win/PropControls.h"
#include "prop/win/SkinDlg.h"

class FrontPanel;

// What the panel needs of its channel list window.
class ChannelListWindow {
 public:
  virtual ~ChannelListWindow() = default;
  virtual HWND Window() const = 0;
  virtual void SelectChannelRow(int n) = 0;
  // The list's dock flags: not 0 while it follows the panel.
  virtual int DockFlags() const = 0;
  // A band survey's progress, and a channel it stored (a new row).
  virtual void ShowSurveyProgress(const SurveyProgress&) {}
  virtual void ChannelStored(int) {}
  // The rows read again (channels imported from elsewhere).
  virtual void ReloadRows() {}
};

// The windows the panel opens; unset entries open nothing.
struct PanelWindows {
  // Creates and shows the modeless list; it calls OnChannelListClosed when
  // it goes.
  ChannelListWindow* (*openChannelList)(FrontPanel& panel) = nullptr;
  // Runs the configuration sheet modally.
  void (*runConfigSheet)(FrontPanel& panel) = nullptr;
  // Opens the band view (modeless, owned by the panel).
  void (*openBandView)(FrontPanel& panel) = nullptr;
  // Tells the open band view that the survey or the channels changed.
  void (*bandChanged)() = nullptr;
  // The recording the REC button drives, and the "Timers" dialog.
  PanelRecorder* recorder = nullptr;
  void (*openTimers)(FrontPanel& panel) = nullptr;
  // Each status tick, after the panel's own (the timer recordings).
  void (*statusTick)(FrontPanel& panel) = nullptr;
  // A command handed over by a second start (WM_COPYDATA), and the end of
  // the set-up, after which this start's own command runs.
  LRESULT (*handedCommand)(FrontPanel& panel, WPARAM wParam, LPARAM lParam) = nullptr;
  void (*started)(FrontPanel& panel) = nullptr;
  // Runs the "Alarm" dialog modally.
  void (*runAlarmDialog)(FrontPanel& panel) = nullptr;
};
PanelWindows& ThePanelWindows();

// The clock radio of the process: its clock, sleep timer and alarm outlive
// every panel, so a skin change keeps them; app/ sets them. Unset: the
// panel runs on the system clock with neither.
struct PanelClockRadio {
  Clock* clock = nullptr;
  SleepTimer* sleep = nullptr;
  AlarmClock* alarm = nullptr;
};
PanelClockRadio& ThePanelClockRadio();

// A slider of the panel as the mixer sees it; its moves tell nobody.
class PanelMixerSlider : public MixerSlider {
 public:
  explicit PanelMixerSlider(CSlider& slider) : slider_(slider) {}
  void SetPos(int position) override { slider_.setPos(position); }
  int Position() const override { return slider_.pos; }
  int Minimum() const override { return slider_.range.minimum; }
  int Maximum() const override { return slider_.range.maximum; }
  bool Centred() const override { return slider_.centred; }
  void SetRange(int minimum, int maximum) override;
  void SetRangeThird(int value) override { slider_.range.page = value; }
  void Disable() override { slider_.EnableWindow(false); }

 private:
  CSlider& slider_;
};

class FrontPanel : public CSkinDlg, private PanelView, private ScanPump, private RecordView {
 public:
  explicit FrontPanel(HWND parent = nullptr);
  ~FrontPanel() override;

  void SelectChannelOnPanel(int n, int syncList) { core_.SelectChannelOnPanel(n, syncList); }
  void SetFrequencyOnPanel(Frequency f) { core_.SetFrequencyOnPanel(f); }
  // After the card was opened again with a changed profile: the displays
  // show what the card holds now, and the status timer runs while it is
  // open; a card that did not open is reported as at start-up.
  void ShowCardState(bool sayMissing = true);
  // The list tells the panel that it closed; the channels button goes dark
  // unless the list closed for the panel's own ending (Cancel).
  void OnChannelListClosed(bool resetButton = true);
  ChannelListWindow* ChannelList() const { return channelList_; }
  // The card as the panel's logic sees it, for the windows app/ wires.
  const PanelRadio& Radio() const { return radio_; }
  // The record command, for the timers: "" when it records, else why not.
  std::string StartRecording() { return record_.Start(); }
  void StopRecording() { record_.Stop(); }
  // A timer's news on the hint line.
  void ShowNote(const std::string& text) { SetHintLine(text); }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(DataExchange& dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;

 private:
  // The mixer's view of the panel: the audio sliders and the channel line.
  class MixerSide : public WindowMixerPanel {
   public:
    explicit MixerSide(FrontPanel& panel);
    MixerSlider* Slider(int id) override;
    void ShowHint(const std::string& text, unsigned milliseconds) override;

   private:
    FrontPanel& panel_;
    PanelMixerSlider volume_, treble_, bass_, reverb_;
  };
  // The sleep timer's and the alarm's view: the mixer's volume through the
  // Volume slider's control, the card, the hint line, the window.
  class ClockSide : public ClockRadioPanel {
   public:
    explicit ClockSide(FrontPanel& panel) : panel_(panel) {}
    int Volume() override;
    int MaxVolume() override;
    void SetVolume(int value) override;
    void SetMute(bool on) override;
    bool CardReady() override { return panel_.radio_.Ready(); }
    bool SelectChannel(int n) override;
    void ShowHint(const std::string& text) override { panel_.SetHintLine(text); }
    void BringForward() override { panel_.Restore(); }
    void Beep(unsigned frequencyHz, unsigned durationMs) override;
    void Close() override;

   private:
    FrontPanel& panel_;
  };
  // The tuner's view: the frequency display and slider, the hint line.
  class DisplaySide : public PanelDisplay {
   public:
    explicit DisplaySide(FrontPanel& panel) : panel_(panel) {}
    void ShowFrequency(int freqKHz) override;
    void SetFrequencySlider(Frequency frequency) override;
    void ShowHint(const std::string& text, unsigned durationMs) override;

   private:
    FrontPanel& panel_;
    // The channel the spoken name was read for: a tune within it (a grid
    // step, a scan) reads the store no more.
    int namedChannel_ = -1;
    Frequency namedFrequency_ = 0;
    ChannelEntry namedEntry_;
  };

  // Messages.
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnQueryDragIcon(WPARAM, LPARAM);
  LRESULT OnActivate(WPARAM, LPARAM);
  LRESULT OnTimer(WPARAM, LPARAM);
  LRESULT OnHScroll(WPARAM, LPARAM);
  LRESULT OnMixerChange(WPARAM, LPARAM);
  LRESULT OnChar(WPARAM, LPARAM);
  LRESULT OnLButtonDblClk(WPARAM, LPARAM);
  LRESULT OnRButtonUp(WPARAM, LPARAM);
  LRESULT OnDestroy(WPARAM, LPARAM);
  LRESULT OnCopyData(WPARAM, LPARAM);
  LRESULT OnSysCommand(WPARAM, LPARAM);
  LRESULT OnAppCommand(WPARAM, LPARAM);
  LRESULT OnHotKey(WPARAM, LPARAM);
  LRESULT OnTrayNotify(WPARAM, LPARAM);
  LRESULT OnTaskbarCreated(WPARAM, LPARAM);
  void OnSize(UINT type, int cx, int cy) override;
  // Commands.
  void OnCore(int id);
  void OnChannels();
  void OnBandView();
  void OnReverbMenu();
  void OnMinimise();
  void OnAbout();
  void OnVolumeStep(int id);
  void OnRecord();
  void OnTimers();
  void OnSleep();
  void OnAlarm();
  void OnSnooze();
  void Restore();

  // The clock radio's parts of the panel: the system menu's items, the
  // tray, the hot keys, the sleep timer's minutes on the hint line.
  void SetUpClockRadio();
  void EndClockRadio();
  void TickClockRadio();
  void UpdateTrayTip();
  void ChannelChanged();
  void RegisterHotKeys();
  // A command while the alarm sounds: the user is awake.
  void AlarmCommand(int id);

  // PanelView.
  void SetHintLine(const std::string& text) override;
  void SetChannelLine(const std::string& text) override;
  bool ChannelListOpen() const override { return channelList_ != nullptr; }
  void ShowChannelList() override;
  void SelectChannelRow(int n) override;
  void SendToChannelList(int command) override;
  void ShowSurveyProgress(const SurveyProgress& progress) override;
  void ChannelStored(int n) override;
  bool HasControl(int id) const override;
  bool ControlVisible(int id) const override;
  void PressControl(int id) override;
  void PostCommand(int id) override;
  void FocusPanel() override;
  bool StereoButtonLit() const override { return stereo_.lit; }
  void SetStereoButtonLit(bool lit) override;
  void ShowMessage(const std::string& text) override;
  void StartStatusTimer() override;
  void EndPanel(int code) override;
  ClockTime LocalTime() const override;
  void ShowClock(int value) override;
  char ClockSeparator() const override { return clock_.separator; }
  void SetClockSeparator(char separator) override { clock_.separator = separator; }
  void ShowStatusGlyph(char glyph) override;
  // ScanPump.
  void ProcessMessages() override;
  // RecordView.
  void SetRecordLit(bool lit) override;
  void ShowRecordHint(const std::string& text) override { SetHintLine(text); }
  void ShowRecordMessage(const std::string& text) override { ShowMessage(text); }
  // While a sweep runs, the display's changes (the controls' invalidations,
  // the tray's tip) wait for the step whose pump is due.
  PauseWork* SweepStarts() override;
  void SweepEnds() override;
  void ShowSweepChanges();

  // Paints what waits to be painted, in any of the thread's windows, while a
  // sweep's bus pause runs, in the step whose pump is due: the window paints
  // as often as the pump lets it, without the bus waiting for it.
  class PausePainting : public PauseWork {
   public:
    explicit PausePainting(FrontPanel& panel) : panel_(panel) {}
    void RunUntil(int64_t busFreeAtMicroseconds) override;
    // Everything this pump's step had to paint was painted inside a pause.
    bool painted = false;

   private:
    FrontPanel& panel_;
  };

  void ButtonHint(HWND sender, int id, int code);
  void KeepListBehind() const;

  HACCEL accelerators_ = nullptr;
  ChannelListWindow* channelList_ = nullptr;
  CBMPButton about_;
  CBMPButton channelStep_;
  CBMPButton eax_;
  CBMPButton smallPreset_;
  CBMPButton stereo_;
  CLabel hint_;
  CLabel channelLine_;
  CSlider reverb_;
  CSlider bass_;
  CSlider treble_;
  CSlider volume_;
  CBMPButton scan_;
  CLcd status_;
  CLcd clock_;
  CLcd frequency_;
  CBMPButton system_;
  CSlider frequencySlider_;
  CBMPButton channels_;
  CBMPButton number_;
  HICON icon_;
  UINT_PTR timer_ = 0;

  CardRadio radio_;
  StoreChannels store_;
  FrontPanelCore core_;
  RecordCommand record_;
  MixerSide mixerSide_;
  DisplaySide displaySide_;
  PausePainting pausePainting_{*this};
  std::optional<ControlChangesHeld> sweepChanges_;
  bool tipDue_ = false;

  ClockSide clockSide_;
  TrayIcon tray_;
  bool toTray_ = false;
  UINT taskbarCreated_ = 0;
  std::vector<int> hotKeys_;
  std::optional<int> sleepShown_;
  ChannelEntry tipChannel_;
};
