#pragma once
// The channel list window: template 103 on the resizable skinned dialog,
// beside the front panel that opened it. Its behaviour is ChannelListCore's
// (channels/ChannelList.h); this class binds the controls, maps the
// messages one line each, docks and lays itself out, and closes in the
// three ways the panel relies on. It deletes itself when its window goes.
// It knows the panel only as ChannelListPanel and ChannelListOwner, which
// app/ wires (app/PanelWiring.cpp).

#include <windows.h>

#include "channels/ChannelList.h"
#include "prop/win/PropControls.h"
#include "prop/win/SkinDlg.h"
#include "radio/PanelInterfaces.h"

// What the list window needs of the window that owns it, beside the core's
// ChannelListPanel: the owner's window (the list docks to it, stays behind
// it, gives it the focus back and posts it the survey's commands), the news
// that the list closed, and the survey's parts of the list (survey/win).
class ChannelListOwner {
 public:
  virtual ~ChannelListOwner() = default;
  // nullptr once the owner's window is gone.
  virtual HWND OwnerWindow() const = 0;
  // The list closes; resetButton is false when it closes for the owner's
  // own ending (Cancel).
  virtual void ChannelListClosed(bool resetButton) = 0;
  // The survey's status line below the rows, hidden until a survey reports;
  // nullptr for none.
  virtual HWND CreateSurveyLine(HWND list) = 0;
  virtual int SurveyLineHeight() const = 0;
  // "Export playlist…" of the list's menu, modal to the list.
  virtual void ExportPlaylist(HWND list) = 0;
  // "Import channels…", modal to the list; true when channels may have
  // joined the store (the list then shows it again).
  virtual bool ImportChannels(HWND list) = 0;
};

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

class ChannelListDialog : public CRSkinDlg {
 public:
  // Creates and shows the window for the panel (the panel's command 1001);
  // nullptr when it could not. Both must outlive the window.
  static ChannelListDialog* Open(ChannelListPanel& panel, ChannelListOwner& owner);

  HWND Window() const { return hwnd_; }
  void SelectChannelRow(int n) { core_.SelectChannelRow(n); }
  // The list's dock flags: not 0 while it follows the panel.
  int DockFlags() const { return dockFlags; }
  // A band survey's progress, and a channel it stored (a new row).
  void ShowSurveyProgress(const SurveyProgress& progress);
  void ChannelStored(int n) { core_.AddStoredChannel(n); }
  // The rows read again from the store (after an import).
  void ReloadRows();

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
  ChannelListDialog(ChannelListPanel& panel, ChannelListOwner& owner);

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
  void OnPanelCommand(int id) { PostMessageA(owner_.OwnerWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  void OnExportPlaylist();
  void OnImportChannels();
  // Messages.
  LRESULT OnItemChanged(NMHDR* header);
  LRESULT OnClick(NMHDR*);
  LRESULT OnDoubleClick(NMHDR*);
  LRESULT OnContextMenu(WPARAM, LPARAM lParam);

  void Dock();
  void Layout();
  void InsertColumns();
  void SizeColumns();

  ChannelListPanel& panel_;
  ChannelListOwner& owner_;
  ModalGuard* modal_ = nullptr;
  HWND surveyLine_ = nullptr;
  bool surveyLineShown_ = false;
  int columnsScale_ = 0;  // the factor the columns were sized at
  CBMPButton close_;
  CBMPButton add_;
  CListCtl list_;
  ListViewRows rows_{list_};
  EditorSide editorSide_{*this};
  ChannelListCore core_{rows_, panel_, editorSide_};
};
