#pragma once
// The skinned dialogs. A window's property name (its section in the skin
// file) defaults to its caption: "Etheron" for the front panel, "Channels"
// for the channel list. Mouse presses on the body drag the window: a derived
// class that handles them itself calls these OnLButtonDown / OnMouseMove /
// OnLButtonUp from its overrides.

#include "prop/win/SkinWindow.h"
#include "ui/Dialog.h"

class CSkinDlg : public Dialog, public virtual CDlgProp {
 public:
  explicit CSkinDlg(int templateId, HWND parent = nullptr);
  // The window's rectangle on the screen, as the skin placed it.
  void GetRect(RECT* rect) const;
  SkinWindow& Skin() { return skin_; }

 protected:
  CSkinDlg(int templateId, HWND parent, bool resizable);
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  virtual void OnLButtonDown(UINT flags, POINT point);
  virtual void OnMouseMove(UINT flags, POINT point);
  virtual void OnLButtonUp(UINT flags, POINT point);
  virtual void OnSize(UINT type, int cx, int cy);
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  SkinWindow skin_;
};

// The resizable skinned dialog: the skin's frame drawn around the client,
// resized from its edges; its size, docking and frame edges in CRSkinProp.
class CRSkinDlg : public CSkinDlg, public virtual CRSkinProp {
 public:
  explicit CRSkinDlg(int templateId, HWND parent = nullptr);
};
