/*
 * Registers objects with COM the way running applications do. RunningObject puts an IDispatch
 * adapter over an automation Object into the running object table. ServedClass registers a class
 * factory that makes a new Object for each creation request and keeps each one in a list the test
 * can read. RegisterProgId maps a ProgID to its class under HKEY_CLASSES_ROOT. Each registration
 * is revoked in its owner's destructor, so the owner must outlive the COM calls that reach it.
 */
#include "com_servers.h"

#include <oleauto.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "automation/com/com_error.h"
#include "automation/com/dispatch_adapter.h"

namespace tabulo::windows_test {
namespace {

using automation::com::ComPtr;

void Check(HRESULT hr, const char* what) {
  if (FAILED(hr))
    throw std::runtime_error(std::string(what) + ": " + automation::com::HResultText(hr));
}

// Deletes itself when its last reference goes; the private destructor leaves Release as the only
// way to end it.
class Factory final : public IClassFactory {
 public:
  Factory(ServedClass::Maker make, std::shared_ptr<std::vector<automation::ObjectPtr>> made)
      : make_(std::move(make)), made_(std::move(made)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // The object joins the shared list before the interface is asked for; exceptions from the maker
  // become E_FAIL so they do not cross the COM boundary.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      automation::ObjectPtr object = make_();
      made_->push_back(object);
      return automation::com::MakeDispatch(object)->QueryInterface(iid, out);
    } catch (...) {
      return E_FAIL;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  ~Factory() = default;
  ServedClass::Maker make_;
  std::shared_ptr<std::vector<automation::ObjectPtr>> made_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

// AddRef then Release leaves the count unchanged and returns it: two references before give 3
// after AddRef, then 2 from Release.
ULONG ReferenceCount(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

HWND CreateHostWindow(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSW hostClass{};
  hostClass.lpfnWndProc = procedure;
  hostClass.hInstance = GetModuleHandleW(nullptr);
  hostClass.lpszClassName = className;
  RegisterClassW(&hostClass);
  return CreateWindowExW(0, className, L"Drawing host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                         640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void RegisterProgId(const wchar_t* progId, const CLSID& clsid) {
  wchar_t text[64] = {};
  // 64 characters hold the braced GUID text and its null; the byte count includes the null, (38 +
  // 1) * 2 = 78.
  StringFromGUID2(clsid, text, 64);
  const std::wstring key = std::wstring(progId) + L"\\CLSID";
  LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, text,
                                   static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) Check(HRESULT_FROM_WIN32(status), "Registering the ProgID");
}

RunningObject::RunningObject(automation::ObjectPtr object, const CLSID& clsid)
    : dispatch_(automation::com::MakeDispatch(std::move(object))) {
  // ACTIVEOBJECT_STRONG makes the table hold a reference, and cookie_ is what the destructor
  // revokes.
  Check(RegisterActiveObject(dispatch_.get(), clsid, ACTIVEOBJECT_STRONG, &cookie_),
        "Registering the running object");
}

RunningObject::~RunningObject() {
  RevokeActiveObject(cookie_, nullptr);
}

ServedClass::ServedClass(const CLSID& clsid, Maker make)
    : made_(std::make_shared<std::vector<automation::ObjectPtr>>()),
      factory_(ComPtr<IClassFactory>::Adopt(new Factory(std::move(make), made_))) {
  // REGCLS_MULTIPLEUSE lets one registration serve every creation request.
  Check(CoRegisterClassObject(clsid, factory_.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                              &cookie_),
        "Registering the class factory");
}

ServedClass::~ServedClass() {
  CoRevokeClassObject(cookie_);
}

}  // namespace tabulo::windows_test
