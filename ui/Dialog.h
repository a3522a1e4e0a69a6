#pragma once
// The dialog base of every window of the program: a dialog from a resource
// template, run modally (DoModal) or modelessly (Create), with a message map
// per class and two-way data exchange (DoDataExchange, UpdateData).
//
// `this` travels through the create parameter into the window's user data;
// the dialog then subclasses its own window, so that a handler can run the
// default processing first (Default) and act after it.
//
// The message map: each class's constructor adds its entries, one line each;
// entries of a derived class are found before those of its bases.
//   MapMessage(WM_PAINT, &Panel::OnPaint);       // LRESULT (WPARAM, LPARAM)
//   MapCommand(1001, &Panel::OnChannels);        // void ()
//   MapCommandRange(1300, 1400, &Panel::OnPreset);  // void (int id)
//   MapControl(1017, EN_CHANGE, &Edit::OnChange);   // void ()
//   MapNotify(1004, NM_DBLCLK, &List::OnDblClk);    // LRESULT (NMHDR*)
// Commands match clicks only: notification code 0, which menus and
// accelerators count as.

#include <windows.h>

#include <functional>
#include <vector>

class DataExchange;

class Dialog {
 public:
  explicit Dialog(int templateId, HWND parent = nullptr);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Creates the window, runs it until EndDialog and destroys it; returns
  // the end code, or -1 when the window could not be created or the run
  // met WM_QUIT (which then stays in the queue for the caller).
  virtual INT_PTR DoModal();
  // Creates the window modelessly; it lives until DestroyWindow or
  // EndDialog. False when the template could not be created.
  bool Create();
  // Ends a modal run with `code`; a modeless dialog is destroyed.
  void EndDialog(int code);

  HWND GetSafeHwnd() const { return hwnd_; }
  int TemplateId() const { return templateId_; }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(hwnd_, id); }
  void SetParent(HWND parent) { parent_ = parent; }

  // Data exchange between the controls and the members: false (with the
  // refused field's message shown and the focus on it) when saving failed.
  bool UpdateData(bool saveAndValidate = true);

  // The dialog a window belongs to, or null.
  static Dialog* FromHandle(HWND hwnd);
  // Offers a queued message to the dialogs from its target window up to its
  // top-level window; true when one of them consumed it.
  static bool RoutePreTranslate(MSG& msg);

  // A chance to consume a queued message before it is dispatched (modal and
  // modeless runs alike). The default handles dialog keyboard navigation.
  virtual BOOL PreTranslateMessage(MSG* msg);

 protected:
  virtual BOOL OnInitDialog();  // default: UpdateData(false); TRUE
  // Routes a WM_COMMAND through the command map, then IDOK to OnOK and
  // IDCANCEL to OnCancel; TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // Routes a WM_NOTIFY through the notify map; TRUE when handled.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void OnOK();      // UpdateData(true), then EndDialog(IDOK)
  virtual void OnCancel();  // EndDialog(IDCANCEL)
  virtual void DoDataExchange(DataExchange&) {}
  // After the window is gone (a self-deleting modeless dialog deletes itself).
  virtual void PostNcDestroy() {}
  // Every message of the window; the default walks the message map.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window's own processing of the message being handled.
  LRESULT Default();

  template <class T>
  void MapMessage(UINT msg, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    T* self = static_cast<T*>(this);
    map_.push_back({Kind::Message, msg, 0, 0, 0,
                    [self, handler](WPARAM w, LPARAM l) { return (self->*handler)(w, l); }});
  }
  template <class T>
  void MapCommand(int id, void (T::*handler)()) {
    MapControl(id, 0, handler);
  }
  template <class T>
  void MapCommandRange(int firstId, int lastId, void (T::*handler)(int)) {
    T* self = static_cast<T*>(this);
    map_.push_back({Kind::Command, 0, firstId, lastId, 0, [self, handler](WPARAM w, LPARAM) {
                      (self->*handler)(LOWORD(w));
                      return LRESULT(0);
                    }});
  }
  template <class T>
  void MapControl(int id, int code, void (T::*handler)()) {
    T* self = static_cast<T*>(this);
    map_.push_back({Kind::Command, 0, id, id, code, [self, handler](WPARAM, LPARAM) {
                      (self->*handler)();
                      return LRESULT(0);
                    }});
  }
  template <class T>
  void MapNotify(int id, int code, LRESULT (T::*handler)(NMHDR*)) {
    T* self = static_cast<T*>(this);
    map_.push_back({Kind::Notify, 0, id, id, code, [self, handler](WPARAM, LPARAM l) {
                      return (self->*handler)(reinterpret_cast<NMHDR*>(l));
                    }});
  }

  HWND hwnd_ = nullptr;

  // For derived frameworks (property pages): binds an initialising window.
  void Attach(HWND hwnd);
  static INT_PTR CALLBACK StartProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  enum class Kind { Message, Command, Notify };
  struct Entry {
    Kind kind;
    UINT message;
    int firstId;
    int lastId;
    int code;
    std::function<LRESULT(WPARAM, LPARAM)> handler;
  };
  const Entry* Find(Kind kind, UINT message, int id, int code) const;
  static LRESULT CALLBACK Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

  int templateId_;
  HWND parent_;
  std::vector<Entry> map_;
  WNDPROC original_ = nullptr;
  MSG current_{};
  bool* deadFlag_ = nullptr;  // set when the window goes while a handler runs
  bool modal_ = false;
  bool running_ = false;
  INT_PTR endCode_ = -1;
};
