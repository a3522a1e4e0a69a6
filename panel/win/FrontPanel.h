#pragma once
// The front panel: template 102 skinned, its controls bound, its messages
// mapped to the panel's core (panel/FrontPanelCore.h), the mixer's sliders
// and the tuner's displays supplied. The channel list, the configuration
// sheet and the band view are opened through PanelWindows, which app/ fills
// in (app/PanelWiring.cpp): the panel includes none of their folders.

#include <windows.h>

#include "audio/win/AudioWin.h"
#include "panel/CardRadio.h"
#include "panel/FrontPanelCore.h"
#include "panel/RecordCommand.h"
#include "prop/win/PropControls.h"
#include "prop/win/SkinDlg.h"
#include "tuner/PanelDisplay.h"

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
};
PanelWindows& ThePanelWindows();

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
  PanelDisplay* previousDisplay_ = nullptr;
  bool displayInstalled_ = false;
};
