#include "ui/Dialog.h"

#include "ui/Application.h"
#include "ui/DataExchange.h"

namespace {
// Marks our dialogs, so that the user data of a foreign window is never
// taken for one.
constexpr const char* kDialogProp = "Etheron.Dialog";

MSG Message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  return m;
}
}  // namespace

Dialog::Dialog(int templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

Dialog::~Dialog() {
  if (hwnd_) {
    HWND hwnd = hwnd_;
    // The window outlives no object: unhook first so that its last messages
    // never reach a half-destroyed dialog.
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    RemovePropA(hwnd, kDialogProp);
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

Dialog* Dialog::FromHandle(HWND hwnd) {
  if (!hwnd || !GetPropA(hwnd, kDialogProp)) return nullptr;
  return reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void Dialog::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetPropA(hwnd, kDialogProp, reinterpret_cast<HANDLE>(this));
  original_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Thunk)));
}

INT_PTR CALLBACK Dialog::StartProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
  // Until WM_INITDIALOG the window has no object; afterwards every message
  // goes through Thunk, and the dialog procedure leaves it to the default.
  if (msg != WM_INITDIALOG || FromHandle(hwnd)) return FALSE;
  Dialog* self = reinterpret_cast<Dialog*>(lParam);
  self->Attach(hwnd);
  self->current_ = Message(hwnd, msg, 0, lParam);
  return self->OnInitDialog();
}

LRESULT CALLBACK Dialog::Thunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Dialog* self = FromHandle(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  MSG saved = self->current_;
  self->current_ = Message(hwnd, msg, wParam, lParam);
  LRESULT result;
  if (msg == WM_NCDESTROY) {
    result = self->Default();
    WNDPROC original = self->original_;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    RemovePropA(hwnd, kDialogProp);
    self->hwnd_ = nullptr;
    self->running_ = false;
    if (self->deadFlag_) *self->deadFlag_ = true;
    Application* app = Application::Current();
    if (app && app->mainWindow == self) PostQuitMessage(0);
    self->PostNcDestroy();  // may delete the dialog
    return result;
  }
  // A handler may destroy the window and with it a self-deleting dialog:
  // then nothing of the object is touched on the way back.
  bool dead = false;
  bool* outer = self->deadFlag_;
  self->deadFlag_ = &dead;
  result = self->WindowProc(msg, wParam, lParam);
  if (dead) {
    if (outer) *outer = true;
    return result;
  }
  self->deadFlag_ = outer;
  self->current_ = saved;
  return result;
}

LRESULT Dialog::Default() {
  return CallWindowProcA(original_, current_.hwnd, current_.message, current_.wParam, current_.lParam);
}

const Dialog::Entry* Dialog::Find(Kind kind, UINT message, int id, int code) const {
  for (auto it = map_.rbegin(); it != map_.rend(); ++it) {
    if (it->kind != kind) continue;
    if (kind == Kind::Message ? it->message == message
                              : id >= it->firstId && id <= it->lastId && it->code == code)
      return &*it;
  }
  return nullptr;
}

LRESULT Dialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(msg, wParam, lParam);
}

LRESULT Dialog::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const Entry* e = Find(Kind::Message, msg, 0, 0)) return e->handler(wParam, lParam);
  if (msg == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
  } else if (msg == WM_NOTIFY) {
    LRESULT result = 0;
    if (OnNotify(wParam, lParam, &result)) {
      // Dialog managers read the result from the message result slot.
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, result);
      return result;
    }
  }
  return Default();
}

BOOL Dialog::OnInitDialog() {
  UpdateData(false);
  return TRUE;
}

BOOL Dialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  int code = lParam ? HIWORD(wParam) : 0;  // menus and accelerators are clicks
  if (const Entry* e = Find(Kind::Command, 0, id, code)) {
    e->handler(wParam, lParam);
    return TRUE;
  }
  if (code != 0) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

BOOL Dialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (const Entry* e =
          Find(Kind::Notify, 0, static_cast<int>(header->idFrom), static_cast<int>(header->code))) {
    *result = e->handler(0, lParam);
    return TRUE;
  }
  return FALSE;
}

void Dialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() {
  EndDialog(IDCANCEL);
}

bool Dialog::UpdateData(bool saveAndValidate) {
  if (!hwnd_) return false;
  DataExchange dx(hwnd_, saveAndValidate);
  DoDataExchange(dx);
  return !dx.Failed();
}

BOOL Dialog::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) return IsDialogMessageA(hwnd_, msg);
  return FALSE;
}

bool Dialog::RoutePreTranslate(MSG& msg) {
  for (HWND w = msg.hwnd; w; w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    Dialog* d = FromHandle(w);
    if (d && d->PreTranslateMessage(&msg)) return true;
  }
  return false;
}

bool Dialog::Create() {
  if (hwnd_) return true;
  modal_ = false;
  return CreateDialogParamA(ResourceInstance(), MAKEINTRESOURCEA(templateId_), parent_, StartProc,
                            reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR Dialog::DoModal() {
  if (hwnd_) return -1;
  // Without an explicit parent the main window owns the dialog, so that it
  // is modal to the program's window and not opened again from there.
  HWND owner = parent_;
  Application* app = Application::Current();
  if (!owner && app && app->mainWindow && app->mainWindow != this) owner = app->mainWindow->GetSafeHwnd();
  bool ownerEnabled = owner && IsWindowEnabled(owner);
  endCode_ = -1;
  modal_ = true;
  running_ = true;
  if (!CreateDialogParamA(ResourceInstance(), MAKEINTRESOURCEA(templateId_), owner, StartProc,
                          reinterpret_cast<LPARAM>(this))) {
    modal_ = running_ = false;
    return -1;
  }
  if (ownerEnabled) EnableWindow(owner, FALSE);
  // A dialog may end inside its initialisation.
  if (running_ && hwnd_) ShowWindow(hwnd_, SW_SHOWNORMAL);
  MSG msg;
  while (running_ && hwnd_) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Ends the run and leaves WM_QUIT for whoever runs the queue next.
      PostQuitMessage(static_cast<int>(msg.wParam));
      endCode_ = -1;
      break;
    }
    if (got == -1) break;
    if (!RoutePreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  running_ = false;
  if (ownerEnabled) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  if (hwnd_) {
    ShowWindow(hwnd_, SW_HIDE);
    DestroyWindow(hwnd_);
  }
  modal_ = false;
  return endCode_;
}

void Dialog::EndDialog(int code) {
  if (modal_) {
    endCode_ = code;
    running_ = false;
    if (hwnd_) PostMessageA(hwnd_, WM_NULL, 0, 0);  // wakes the modal loop
  } else if (hwnd_) {
    DestroyWindow(hwnd_);
  }
}
