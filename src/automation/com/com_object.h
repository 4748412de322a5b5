#pragma once
// An automation Object over a COM IDispatch: every call late-bound by name.
#include <windows.h>

#include <oaidl.h>

#include <string>
#include <unordered_map>

#include "automation/com/com_ptr.h"
#include "automation/member_name.h"
#include "automation/object.h"

namespace tabulo::automation::com {

// Names are resolved with GetIDsOfNames (once per name and object); a read goes
// as DISPATCH_METHOD | DISPATCH_PROPERTYGET, a write as DISPATCH_PROPERTYPUT with
// the value as the named argument DISPID_PROPERTYPUT; by-reference arguments as
// VT_BYREF | VT_VARIANT, written back after the call. A failed call throws Error
// with the application's text from EXCEPINFO, else the system's text for the
// HRESULT. Holds one reference to the interface, released on destruction.
class ComObject : public Object {
 public:
  explicit ComObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;

  IDispatch* dispatch() const { return dispatch_.get(); }

 private:
  DISPID Resolve(std::string_view member);

  ComPtr<IDispatch> dispatch_;
  std::unordered_map<std::string, DISPID, MemberNameHash, MemberNameEqual> ids_;
};

// An Object over `dispatch`, taking a reference of its own; null for null.
ObjectPtr WrapDispatch(IDispatch* dispatch);

}  // namespace tabulo::automation::com
