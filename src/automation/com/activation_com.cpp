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

CLSID ClassOf(std::string_view progId) {
  CLSID clsid{};
  com::ThrowIfFailed(CLSIDFromProgID(com::Widen(progId).c_str(), &clsid));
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
  com::ThrowIfFailed(::GetActiveObject(clsid, nullptr, unknown.put()));
  return AsObject(std::move(unknown));
}

ObjectPtr CreateObject(std::string_view progId) {
  const CLSID clsid = ClassOf(progId);
  com::ComPtr<IUnknown> unknown;
  com::ThrowIfFailed(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                      IID_IUnknown, reinterpret_cast<void**>(unknown.put())));
  return AsObject(std::move(unknown));
}

}  // namespace tabulo::automation
