#include "prop/win/SkinAccessible.h"

#include <oleacc.h>

#include <string>

#include "common/win/SystemFunction.h"
#include "prop/win/SkinControl.h"

namespace {

// Accessibility's libraries are loaded at a reader's first question, not at
// every start: most starts have no reader.
struct AccessibilityCalls {
  decltype(&CreateStdAccessibleObject) createStandard =
      SystemFunction<decltype(createStandard)>(L"oleacc.dll", "CreateStdAccessibleObject");
  decltype(&LresultFromObject) resultFromObject =
      SystemFunction<decltype(resultFromObject)>(L"oleacc.dll", "LresultFromObject");
  decltype(&DispInvoke) dispInvoke = SystemFunction<decltype(dispInvoke)>(L"oleaut32.dll", "DispInvoke");
  decltype(&SysAllocStringLen) allocString =
      SystemFunction<decltype(allocString)>(L"oleaut32.dll", "SysAllocStringLen");
  decltype(&CoInitializeEx) initialise = SystemFunction<decltype(initialise)>(L"ole32.dll", "CoInitializeEx");
  bool Complete() const { return createStandard && resultFromObject && dispInvoke && allocString && initialise; }
};

const AccessibilityCalls& Calls() {
  static const AccessibilityCalls calls;
  return calls;
}

BSTR ToBstr(const std::string& text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  BSTR s = Calls().allocString(nullptr, static_cast<UINT>(n));
  if (s) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), s, n);
  return s;
}

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Delegates to the standard object and overrides what the control knows
// better. It holds the window, not the control: a reader may keep it after
// the control is gone, and then gets the standard object's answers only.
class SkinAccessible : public IAccessible {
 public:
  SkinAccessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}

  // IUnknown. Only IOleWindow goes to the standard object (it tells the
  // window); anything else, IMarshal above all, must not, or the standard
  // object would travel in this one's place.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == IID_IOleWindow) return standard_->QueryInterface(iid, out);
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) {
      standard_->Release();
      delete this;
    }
    return static_cast<ULONG>(n);
  }

  // IDispatch: the type information of IAccessible, invoked on this object.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, lcid, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    ITypeInfo* info = nullptr;
    HRESULT hr = standard_->GetTypeInfo(0, lcid, &info);
    if (FAILED(hr)) return hr;
    hr = Calls().dispInvoke(static_cast<IAccessible*>(this), info, id, flags, params, result, exception, argError);
    info->Release();
    return hr;
  }

  // IAccessible: the control's own answers for itself, the standard
  // object's for the rest.
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    const SkinControl* c = Self(child);
    if (!c || !role) return standard_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = c->AccessibleRole();
    return S_OK;
  }
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    const SkinControl* c = Self(child);
    if (!c || !name) return standard_->get_accName(child, name);
    *name = ToBstr(c->SpokenName());
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
    const SkinControl* c = Self(child);
    std::string text;
    if (!c || !value || !c->AccessibleValue(text)) return standard_->get_accValue(child, value);
    *value = ToBstr(text);
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
    HRESULT hr = standard_->get_accState(child, state);
    const SkinControl* c = Self(child);
    if (!c || !state) return hr;
    LONG standard = SUCCEEDED(hr) && state->vt == VT_I4 ? state->lVal : 0;
    state->vt = VT_I4;
    state->lVal = c->AccessibleState(standard);
    return S_OK;
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    const SkinControl* c = Self(child);
    if (!c || !action || !c->AccessibleAction()) return standard_->get_accDefaultAction(child, action);
    *action = ToBstr(c->AccessibleAction());
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override {
    const SkinControl* c = Self(child);
    if (!c || !c->AccessibleAction()) return standard_->accDoDefaultAction(child);
    return c->DoAccessibleAction() ? S_OK : E_FAIL;
  }

  STDMETHODIMP get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  STDMETHODIMP get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* text) override { return standard_->get_accHelp(child, text); }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return standard_->get_accKeyboardShortcut(child, text);
  }
  STDMETHODIMP get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
  STDMETHODIMP get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
  STDMETHODIMP accSelect(LONG flags, VARIANT child) override { return standard_->accSelect(flags, child); }
  STDMETHODIMP accLocation(LONG* x, LONG* y, LONG* cx, LONG* cy, VARIANT child) override {
    return standard_->accLocation(x, y, cx, cy, child);
  }
  STDMETHODIMP accNavigate(LONG dir, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(dir, start, end);
  }
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  virtual ~SkinAccessible() = default;
  const SkinControl* Self(const VARIANT& child) const {
    return IsSelf(child) ? SkinControl::FromHandle(hwnd_) : nullptr;
  }

  LONG refs_ = 1;
  HWND hwnd_;
  IAccessible* standard_;
};

}  // namespace

// The object travels to the reader's process through COM, and the reader's
// calls come back as messages of the window's thread. Should the marshalling
// find that thread in no apartment, it joins a single-threaded one.
LRESULT AnswerGetObject(const SkinControl& control, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != OBJID_CLIENT || control.AccessibleRole() == 0) return 0;
  const AccessibilityCalls& calls = Calls();
  if (!calls.Complete()) return 0;
  HWND hwnd = control.GetSafeHwnd();
  IAccessible* standard = nullptr;
  if (FAILED(calls.createStandard(hwnd, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard))))
    return 0;
  SkinAccessible* object = new SkinAccessible(hwnd, standard);
  LRESULT result = calls.resultFromObject(IID_IAccessible, wParam, object);
  if (result == CO_E_NOTINITIALIZED && SUCCEEDED(calls.initialise(nullptr, COINIT_APARTMENTTHREADED)))
    result = calls.resultFromObject(IID_IAccessible, wParam, object);
  object->Release();
  return result < 0 ? 0 : result;
}
