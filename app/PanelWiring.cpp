#include "app/PanelWiring.h"

#include "alarm/Alarm.h"
#include "alarm/SleepTimer.h"
#include "alarm/win/AlarmDialog.h"
#include "app/ProgramClock.h"
#include "app/RecordWiring.h"
#include "common/Settings.h"

#include "channels/win/ChannelListDialog.h"
#include "config/win/ConfigSheet.h"
#include "panel/win/FrontPanel.h"
#include "survey/win/BandView.h"
#include "survey/win/PlaylistExport.h"
#include "survey/win/SurveyLine.h"

namespace {

// The skin loop runs one panel at a time: each adapter speaks for the panel
// that last opened its window, which outlives that window (the list closes
// before its panel ends, the band view is owned by the panel's window).

// The list's view of the panel: its card through the panel's radio, its
// window, and the survey's parts of the list.
class ListSide : public ChannelListPanel, public ChannelListOwner {
 public:
  FrontPanel* panel = nullptr;

  Frequency CurrentFrequency() const override { return panel->Radio().CurrentFrequency(); }
  int CurrentChannel() const override { return panel->Radio().CurrentChannel(); }
  void SelectChannelOnPanel(int n) override { panel->SelectChannelOnPanel(n, 0); }

  HWND OwnerWindow() const override { return panel->GetSafeHwnd(); }
  void ChannelListClosed(bool resetButton) override { panel->OnChannelListClosed(resetButton); }
  HWND CreateSurveyLine(HWND list) override { return ::CreateSurveyLine(list); }
  int SurveyLineHeight() const override { return kSurveyLineHeight; }
  void ExportPlaylist(HWND list) override { ::ExportPlaylist(list); }
  bool ImportChannels(HWND list) override {
    if (!::ImportChannelList(list, panel->Radio().FmRanges())) return false;
    RefreshBandView();
    return true;
  }
};

// The panel's view of its open list.
class PanelsList : public ChannelListWindow {
 public:
  ChannelListDialog* list = nullptr;

  HWND Window() const override { return list->Window(); }
  void SelectChannelRow(int n) override { list->SelectChannelRow(n); }
  int DockFlags() const override { return list->DockFlags(); }
  void ShowSurveyProgress(const SurveyProgress& progress) override { list->ShowSurveyProgress(progress); }
  void ChannelStored(int n) override { list->ChannelStored(n); }
  void ReloadRows() override { list->ReloadRows(); }
};

// The band view's view of the panel.
class BandSide : public BandViewPanel {
 public:
  FrontPanel* panel = nullptr;

  HWND Window() const override { return panel->GetSafeHwnd(); }
  Frequency TunedFrequency() const override { return panel->Radio().CurrentFrequency(); }
  std::vector<FrequencyRange> FmRanges() const override { return panel->Radio().FmRanges(); }
  void SelectChannel(int n) override { panel->SelectChannelOnPanel(n, 1); }
  void Tune(Frequency f) override { panel->SetFrequencyOnPanel(f); }
};

ListSide listSide;
PanelsList panelsList;
BandSide bandSide;

ChannelListWindow* OpenChannelList(FrontPanel& panel) {
  listSide.panel = &panel;
  panelsList.list = ChannelListDialog::Open(listSide, listSide);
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

void OpenPanelsBandView(FrontPanel& panel) {
  bandSide.panel = &panel;
  OpenBandView(bandSide);
}

void RunPanelsAlarmDialog(FrontPanel& panel) {
  RunAlarmDialog(panel.GetSafeHwnd(), SettingsFile());
}

}  // namespace

void WirePanelWindows() {
  PanelWindows& windows = ThePanelWindows();
  windows.openChannelList = &OpenChannelList;
  windows.runConfigSheet = &RunPanelsConfigSheet;
  windows.openBandView = &OpenPanelsBandView;
  windows.bandChanged = &RefreshBandView;
  windows.runAlarmDialog = &RunPanelsAlarmDialog;

  // For the process, beside the panel's counters: a skin change keeps them.
  static SleepTimer sleep(ProgramClock());
  static AlarmClock alarm(SettingsFile(), ProgramSchedule());
  PanelClockRadio& clockRadio = ThePanelClockRadio();
  clockRadio.clock = &ProgramClock();
  clockRadio.sleep = &sleep;
  clockRadio.alarm = &alarm;
}
