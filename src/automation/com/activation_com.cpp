// Activation through COM: the ProgID's class from the registry, then the running
// object table or the class's factory. The caller's thread has initialised COM.
#include <windows.h>

#include <oleauto.h>

#include <string>

#include "automation/activation.h"
#include "automation/com/com_error.h"
#include "automation/com/com_object.h"
#include "automation/com/com_ptr.h"
#include "automation/com/wide_text.h"
#include "automation/error.h"

namespace tabulo::automation {
namespace {

// The two failures a user meets are told in the portable table's words: Wine,
// for one, has no system text for them.
[[noreturn]] void ThrowNotInstalled(std::string_view progId) {
  throw Error(NotInstalledText(progId));
}

CLSID ClassOf(std::string_view progId) {
  CLSID clsid{};
  const HRESULT hr = CLSIDFromProgID(com::Widen(progId).c_str(), &clsid);
  if (hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG) ThrowNotInstalled(progId);
  com::ThrowIfFailed(hr);
  return clsid;
}

ObjectPtr AsObject(com::ComPtr<IUnknown> unknown) {
  com::ComPtr<IDispatch> dispatch;
  com::ThrowIfFailed(
      unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put())));
  return com::WrapDispatch(dispatch.get());
}

}  // namespace

ObjectPtr GetActiveObject(std::string_view progId) {
  const CLSID clsid = ClassOf(progId);
  com::ComPtr<IUnknown> unknown;
  const HRESULT hr = ::GetActiveObject(clsid, nullptr, unknown.put());
  if (hr == MK_E_UNAVAILABLE) throw Error(NotRunningText(progId));
  com::ThrowIfFailed(hr);
  return AsObject(std::move(unknown));
}

ObjectPtr CreateObject(std::string_view progId) {
  const CLSID clsid = ClassOf(progId);
  com::ComPtr<IUnknown> unknown;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                      IID_IUnknown, reinterpret_cast<void**>(unknown.put()));
  if (hr == REGDB_E_CLASSNOTREG) ThrowNotInstalled(progId);
  com::ThrowIfFailed(hr);
  return AsObject(std::move(unknown));
}

}  // namespace tabulo::automation
