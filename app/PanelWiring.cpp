#include "app/PanelWiring.h"

#include <utility>

#include "alarm/win/AlarmDialog.h"
#include "app/CommandHandOver.h"
#include "app/ProgramClock.h"
#include "app/RecordWiring.h"
#include "app/RemoteWiring.h"
#include "common/Settings.h"

#include "channels/win/ChannelListDialog.h"
#include "config/win/ConfigSheet.h"
#include "panel/win/FrontPanel.h"
#include "rds/RdsProgramme.h"
#include "survey/win/BandView.h"
#include "survey/win/PlaylistExport.h"
#include "survey/win/SurveyLine.h"
#include "session/CardRadio.h"

namespace {

// The skin loop runs one panel at a time: each adapter speaks for the panel
// that last opened its window, which outlives that window (the list closes
// before its panel ends, the band view is owned by the panel's window).

// The list's view of the radio and of the panel's window, and the radio's
// news that the open list shows.
class ListSide : public ChannelListPanel, public ChannelListOwner, public RadioEvents {
 public:
  FrontPanel* panel = nullptr;
  ChannelListDialog* list = nullptr;

  Frequency CurrentFrequency() const override { return ProgramSession().Radio().CurrentFrequency(); }
  int CurrentChannel() const override { return ProgramSession().Radio().CurrentChannel(); }
  void SelectChannelOnPanel(int n) override { ProgramSession().SelectChannel(n, false); }
  std::string StationName() const override { return ProgramSession().StationName(); }

  HWND OwnerWindow() const override { return panel->GetSafeHwnd(); }
  void ChannelListClosed(bool resetButton) override {
    list = nullptr;
    panel->OnChannelListClosed(resetButton);
  }
  HWND CreateSurveyLine(HWND owner) override { return ::CreateSurveyLine(owner); }
  int SurveyLineHeight() const override { return kSurveyLineHeight; }
  void ExportPlaylist(HWND owner) override { ::ExportPlaylist(owner); }
  bool ImportChannels(HWND owner) override {
    if (!::ImportChannelList(owner, ProgramSession().Radio().FmRanges())) return false;
    RefreshBandView();
    return true;
  }

  void ChannelChanged(int n, const ChannelEntry&, bool syncList) override {
    if (syncList && list) list->SelectChannelRow(n);
  }
  void SurveyProgressed(const SurveyProgress& progress) override {
    if (list) list->ShowSurveyProgress(progress);
  }
  void ChannelStored(int n) override {
    if (list) list->ChannelStored(n);
  }
  void ChannelsReloaded() override {
    if (list) list->ReloadRows();
  }
};

// The panel's view of its open list.
class PanelsList : public ChannelListWindow {
 public:
  ChannelListDialog* list = nullptr;

  HWND Window() const override { return list->Window(); }
  int DockFlags() const override { return list->DockFlags(); }
};

// The band view's view of the radio; it draws the survey and the channels
// again as they change.
class BandSide : public BandViewPanel, public RadioEvents {
 public:
  FrontPanel* panel = nullptr;
  bool rbds = false;  // North America's names of programme types

  HWND Window() const override { return panel->GetSafeHwnd(); }
  Frequency TunedFrequency() const override { return ProgramSession().Radio().CurrentFrequency(); }
  std::vector<FrequencyRange> FmRanges() const override { return ProgramSession().Radio().FmRanges(); }
  void SelectChannel(int n) override { ProgramSession().SelectChannel(n, true); }
  void Tune(Frequency f) override { ProgramSession().Tune(f); }
  std::string StationType(Frequency f) const override { return rds::PtyName(ProgramSession().LearntPty(f), rbds); }

  void SurveyProgressed(const SurveyProgress&) override { RefreshBandView(); }
  void ChannelStored(int) override { RefreshBandView(); }
  void ChannelsReloaded() override { RefreshBandView(); }
};

ListSide listSide;
PanelsList panelsList;
BandSide bandSide;

ChannelListWindow* OpenChannelList(FrontPanel& panel) {
  listSide.panel = &panel;
  listSide.list = panelsList.list = ChannelListDialog::Open(listSide, listSide);
  return panelsList.list ? &panelsList : nullptr;
}

void RunPanelsConfigSheet(FrontPanel& panel) {
  // The panel is disabled while its sheet runs; a release posted to it
  // meanwhile opens no second sheet over the same profiles.
  static bool running = false;
  if (running) return;
  running = true;
  RunConfigSheet(panel.GetSafeHwnd(), [&panel](bool sayMissing) { panel.ShowCardState(sayMissing); });
  running = false;
}

void TogglePanelsBandView(FrontPanel& panel) {
  bandSide.panel = &panel;
  bandSide.rbds = SettingsFile().GetInt(kMainSection, kRbdsKey, 0) != 0;
  ToggleBandView(bandSide);
}

void RunPanelsAlarmDialog(FrontPanel& panel) {
  if (RunAlarmDialog(panel.GetSafeHwnd(), SettingsFile())) panel.Session().AlarmSaved();
}

void SwitchPanelsRemote(FrontPanel& panel) {
  std::string why = SwitchRemote(!RemoteRunning());
  if (!why.empty()) panel.ShowNote(why);
}

// The remote's requests go to the card: its server waits for the first
// panel's start, which sets the card up.
void PanelStarted(FrontPanel& panel) {
  static bool remoteStarted = false;
  if (!std::exchange(remoteStarted, true)) {
    StartRemoteFromSettings();
    panel.ShowRemoteChoice();
  }
  RunStartCommandWhenStarted(panel);
}

}  // namespace

RadioSession& ProgramSession() {
  static CardRadio radio(TheTunerCard());
  static StoreChannels channels;
  static RadioSession session(radio, channels, SettingsFile(), ProgramClock());
  return session;
}

void WirePanelWindows() {
  PanelWindows& windows = ThePanelWindows();
  windows.openChannelList = &OpenChannelList;
  windows.runConfigSheet = &RunPanelsConfigSheet;
  windows.openBandView = &TogglePanelsBandView;
  windows.runAlarmDialog = &RunPanelsAlarmDialog;
  windows.openTimers = &OpenTimers;
  windows.handedCommand = &HandedCommand;
  windows.started = &PanelStarted;
  windows.remoteRunning = &RemoteRunning;
  windows.switchRemote = &SwitchPanelsRemote;
  ProgramSession().Listen(&listSide);
  ProgramSession().Listen(&bandSide);
}
