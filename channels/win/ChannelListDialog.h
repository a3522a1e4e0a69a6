#pragma once
// The channel list window: template 103 on the resizable skinned dialog,
// beside the front panel that opened it. Its behaviour is ChannelListCore's
// (channels/ChannelList.h); this class binds the controls, maps the
// messages one line each, docks and lays itself out, and closes in the
// three ways the panel relies on. It deletes itself when its window goes.

#include <windows.h>

#include "channels/ChannelList.h"
#include "panel/win/FrontPanel.h"
#include "prop/win/PropControls.h"
#include "prop/win/SkinDlg.h"

// The rows of the list view, as the core sees them.
class ListViewRows : public ChannelRows {
 public:
  explicit ListViewRows(CListCtl& list) : list_(list) {}
  int Count() const override { return list_.GetItemCount(); }
  ChannelTexts Row(int i) const override;
  void Insert(const ChannelTexts& row) override;
  void SetFrequencyAndName(int i, const std::string& frequency, const std::string& name) override;
  void Remove(int i) override { list_.DeleteItem(i); }
  int Find(const std::string& number) const override { return list_.FindItem(number.c_str()); }
  int Selected() const override { return list_.GetNextItem(-1, LVNI_SELECTED); }
  void ClearSelection() override;
  void SelectAndFocus(int i) override;
  void MarkSelected(int i) override { SelectOnly(i, LVIS_SELECTED); }

 private:
  // One selected row, whatever the list view keeps of its single-selection
  // style while its own notifications change rows.
  void SelectOnly(int i, UINT states);
  CListCtl& list_;
};

class ChannelListDialog : public CRSkinDlg, public ChannelListWindow {
 public:
  // Creates and shows the window for the panel (the panel's command 1001).
  static ChannelListWindow* Open(FrontPanel& panel);

  HWND Window() const override { return hwnd_; }
  void SelectChannelRow(int n) override { core_.SelectChannelRow(n); }
  int DockFlags() const override { return dockFlags; }
  void ShowSurveyProgress(const SurveyProgress& progress) override;
  void ChannelStored(int n) override { core_.AddStoredChannel(n); }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Close(Closing::Ok); }
  void OnCancel() override { Close(Closing::Cancel); }
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void PostNcDestroy() override;

 private:
  explicit ChannelListDialog(FrontPanel& owner);

  class PanelSide : public ChannelListPanel {
   public:
    explicit PanelSide(FrontPanel& panel) : panel_(panel) {}
    Frequency CurrentFrequency() const override;
    int CurrentChannel() const override;
    void SelectChannelOnPanel(int n) override { panel_.SelectChannelOnPanel(n, 0); }

   private:
    FrontPanel& panel_;
  };
  class EditorSide : public ChannelEditor {
   public:
    explicit EditorSide(ChannelListDialog& list) : list_(list) {}
    bool Edit(ChannelTexts& texts) override;

   private:
    ChannelListDialog& list_;
  };

  // Marks a handler's frame while a modal loop runs inside it (the edit
  // dialog, the menu): the panel may close the list meanwhile, and the
  // handler must not touch the deleted window object afterwards.
  struct ModalGuard {
    explicit ModalGuard(ModalGuard*& top) : top_(top), outer(top) { top = this; }
    ~ModalGuard() {
      if (!closed) top_ = outer;
    }
    ModalGuard*& top_;
    ModalGuard* outer;
    bool closed = false;
  };

  // OK writes "Hide" = 1; Escape and Cancel leave it 0 and hand their
  // command back to the panel; Cancel leaves the Preset button alone.
  enum class Closing { Ok, Escape, Cancel };
  void Close(Closing how);

  // Commands (the context menu's and the keys' among them).
  void OnAdd();
  void OnEdit();
  void OnStore() { core_.Store(); }
  void OnDelete() { core_.Delete(); }
  void OnCloseButton() { Close(Closing::Ok); }
  void OnEscape() { Close(Closing::Escape); }
  // The survey and the band view run in the panel; posted, so that this
  // window may close while they run.
  void OnPanelCommand(int id) { PostMessageA(owner_.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  void OnExportPlaylist();
  // Messages.
  LRESULT OnItemChanged(NMHDR* header);
  LRESULT OnClick(NMHDR*);
  LRESULT OnDoubleClick(NMHDR*);
  LRESULT OnContextMenu(WPARAM, LPARAM lParam);

  void Dock();
  void Layout();
  void InsertColumns();

  FrontPanel& owner_;
  ModalGuard* modal_ = nullptr;
  HWND surveyLine_ = nullptr;
  CBMPButton close_;
  CBMPButton add_;
  CListCtl list_;
  ListViewRows rows_{list_};
  PanelSide panelSide_{owner_};
  EditorSide editorSide_{*this};
  ChannelListCore core_{rows_, panelSide_, editorSide_};
};
