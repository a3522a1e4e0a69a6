#pragma once
// The front panel: template 102 skinned, its controls bound, its messages
// mapped to the panel's core (panel/FrontPanelCore.h), which hands the
// radio's commands to the session. What the session tells is drawn by
// PanelFace; the tray, the keys, the sound and the sweep's painting are
// parts of their own. The channel list, the configuration sheet and the
// band view are opened through PanelWindows, which app/ fills in
// (app/PanelWiring.cpp): the panel includes none of their folders.

#include <windows.h>

#include "panel/FrontPanelCore.h"
#include "panel/win/PanelControls.h"
#include "panel/win/PanelFace.h"
#include "panel/win/PanelKeys.h"
#include "panel/win/PanelSound.h"
#include "panel/win/PanelTray.h"
#include "panel/win/SweepPainting.h"
#include "prop/win/SkinDlg.h"

class FrontPanel;

// What the panel needs of its channel list window.
class ChannelListWindow {
 public:
  virtual ~ChannelListWindow() = default;
  virtual HWND Window() const = 0;
  // The list's dock flags: not 0 while it follows the panel.
  virtual int DockFlags() const = 0;
};

// The windows the panel opens; unset entries open nothing.
struct PanelWindows {
  // Creates and shows the modeless list; it calls OnChannelListClosed when
  // it goes.
  ChannelListWindow* (*openChannelList)(FrontPanel& panel) = nullptr;
  // Runs the configuration sheet modally.
  void (*runConfigSheet)(FrontPanel& panel) = nullptr;
  // Opens the band view (modeless, owned by the panel), or closes it.
  void (*openBandView)(FrontPanel& panel) = nullptr;
  // The "Timers" and "Alarm" dialogs, modally.
  void (*openTimers)(FrontPanel& panel) = nullptr;
  void (*runAlarmDialog)(FrontPanel& panel) = nullptr;
  // A command handed over by a second start (WM_COPYDATA), and the end of
  // the set-up, after which this start's own command runs.
  LRESULT (*handedCommand)(FrontPanel& panel, WPARAM wParam, LPARAM lParam) = nullptr;
  void (*started)(FrontPanel& panel) = nullptr;
  // The remote control over the network: whether it runs, and the switch.
  bool (*remoteRunning)() = nullptr;
  void (*switchRemote)(FrontPanel& panel) = nullptr;
  // The system menu's "Play the sound".
  void (*toggleMonitor)(FrontPanel& panel) = nullptr;
};
PanelWindows& ThePanelWindows();

// The panel's window property, set once its start has set up the card and
// tuned it (or found no card): a visible panel may still be starting.
constexpr const char* kPanelStartedProperty = "EtheronStarted";

class FrontPanel : public CSkinDlg {
 public:
  // reopenList: the list was open as the panel before this one changed skin.
  FrontPanel(RadioSession& session, bool reopenList = false);
  ~FrontPanel() override;

  RadioSession& Session() { return session_; }
  // After the card was opened again with a changed profile: the displays
  // show what the card holds now, and the status timer runs while it is
  // open; a card that did not open is reported as at start-up.
  void ShowCardState(bool sayMissing = true);
  // The list tells the panel that it closed; the channels button goes dark
  // unless the list closed for the panel's own ending (Cancel).
  void OnChannelListClosed(bool resetButton = true);
  bool ListAcrossSkins() const { return core_.ListAcrossSkins(); }
  // A note of the program's on the hint line.
  void ShowNote(const std::string& text) { controls_.hint.setText(text); }
  // The system menu's check beside "Remote control", as the server is now.
  void ShowRemoteChoice();

  BOOL PreTranslateMessage(MSG* msg) override;
  // The card is set up and tuned (or found missing): commands reach it.
  bool Started() const { return started_ && !inStartPause_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(DataExchange& dx) override { controls_.Bind(dx); }
  BOOL OnInitDialog() override;
  void OnCancel() override { core_.OnPanelCancel(); }
  void OnOK() override { core_.OnCommand(kCmdOk); }
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  friend class PanelFace;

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
  LRESULT OnEndSession(WPARAM, LPARAM);
  LRESULT OnCopyData(WPARAM, LPARAM);
  LRESULT OnSysCommand(WPARAM, LPARAM);
  // Commands.
  void OnChannels();
  // The window's own: the windows app/ wires, the reverb's menu, the about
  // box, the volume's steps, minimise and restore.
  void OnWindowsCommand(int id);

  // The card's set-up, the first tune and what follows them, once the
  // window has shown; a command that comes earlier runs it first.
  void FinishStart();
  // Sets the started property: after the start, or as it says in a box why
  // it went no further (no card), whose loop lets commands through.
  void MarkStarted();
  void ButtonHint(int id, int code);
  void KeepListBehind() const;

  RadioSession& session_;
  HACCEL accelerators_ = nullptr;
  ChannelListWindow* channelList_ = nullptr;
  // The list went out of sight with the minimised panel.
  bool listHidden_ = false;
  bool started_ = false;
  bool inStartPause_ = false;
  // Inside the start's bus pauses: paints, and messages sent from other
  // threads, so the panel answers while its card is set up.
  class StartPauses : public PauseWork {
   public:
    explicit StartPauses(FrontPanel& panel) : panel_(panel) {}
    void RunUntil(int64_t busFreeAtMicroseconds) override;

   private:
    FrontPanel& panel_;
  } startPauses_{*this};
  HICON icon_;
  UINT_PTR timer_ = 0;
  PanelControls controls_;
  PanelFace face_;
  FrontPanelCore core_;
  PanelSound sound_;
  PanelTray tray_;
  PanelKeys keys_;
  SweepPainting sweep_;
};
