/*
 * Makes late-bound calls on a COM IDispatch. invoke resolves the member name to a DISPID, cached
 * per object, and packs the engine's arguments into DISPPARAMS in reverse order. It then calls
 * Invoke, copies by-reference results back into the caller's Variants and converts the return
 * value. A failure becomes an Error whose text comes from EXCEPINFO or from the HRESULT.
 * WrapDispatch turns a raw interface into a shared Object.
 */
#include "automation/com/com_object.h"

#include <memory>
#include <vector>

#include "automation/com/com_error.h"
#include "automation/com/com_variant.h"
#include "automation/com/wide_text.h"
#include "automation/error.h"

namespace tabulo::automation::com {
namespace {

// The text of a failed Invoke: the application's description when it gave one.
std::string InvokeErrorText(HRESULT hr, EXCEPINFO& info) {
  // A server may leave EXCEPINFO unfilled and supply a callback that fills it instead, so the
  // callback has to run before the description or scode is read.
  if (hr == DISP_E_EXCEPTION && info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  std::string text;
  if (hr == DISP_E_EXCEPTION && info.bstrDescription && SysStringLen(info.bstrDescription) > 0)
    text = Narrow(std::wstring_view(info.bstrDescription, SysStringLen(info.bstrDescription)));
  else
    text = HResultText(hr == DISP_E_EXCEPTION && FAILED(info.scode) ? info.scode : hr);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  return text;
}

}  // namespace

DISPID ComObject::Resolve(std::string_view member) {
  // The map's case-insensitive key lets "Cells" and "cells" share one entry, so GetIDsOfNames runs
  // once per name whatever its case.
  if (auto it = ids_.find(member); it != ids_.end()) return it->second;
  std::wstring wide = Widen(member);
  LPOLESTR name = wide.data();
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) throw Error(HResultText(hr) + " (" + std::string(member) + ")");
  ids_.emplace(std::string(member), id);
  return id;
}

Variant ComObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  if (!dispatch_) throw Error("Object variable not set (" + std::string(member) + ")");
  const DISPID id = Resolve(member);

  // DISPPARAMS holds the arguments last first. By-reference arguments point at a
  // VARIANT of ours (after the slots, one per argument) that holds the caller's
  // value and receives the callee's.
  const std::size_t count = args.size();
  // Both halves live in one vector sized up front, so the by-reference holders never move while
  // slots point into them. For example, three arguments give slots[0..2] with the last argument
  // first, and inner[0..2] in argument order.
  std::vector<ComVariant> slots(2 * count);
  ComVariant* inner = slots.data() + count;
  for (std::size_t i = 0; i < count; ++i) {
    VARIANT* slot = slots[count - 1 - i].get();
    if (args[i].isByRef()) {
      ToCom(args[i].deref(), inner[i].get());
      slot->vt = VT_BYREF | VT_VARIANT;
      slot->pvarVal = inner[i].get();
    } else {
      ToCom(args[i], slot);
    }
  }

  // For a write, the value is the last element of args, so it lands in rgvarg[0], which the named
  // id DISPID_PROPERTYPUT labels.
  DISPID namedPut = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  params.rgvarg = count ? slots.front().get() : nullptr;
  params.cArgs = static_cast<UINT>(count);
  WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  if (kind == CallKind::Put) {
    if (count == 0) throw Error("A property write needs a value (" + std::string(member) + ")");
    params.rgdispidNamedArgs = &namedPut;
    params.cNamedArgs = 1;
    flags = DISPATCH_PROPERTYPUT;
  }

  ComVariant result;
  EXCEPINFO info{};
  UINT argError = 0;
  HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                 kind == CallKind::Put ? nullptr : result.get(), &info, &argError);
  if (FAILED(hr)) throw Error(InvokeErrorText(hr, info));

  for (std::size_t i = 0; i < count; ++i)
    if (args[i].isByRef()) args[i].deref() = FromCom(*inner[i].get());
  return FromCom(*result.get());
}

ObjectPtr WrapDispatch(IDispatch* dispatch) {
  if (!dispatch) return nullptr;
  return std::make_shared<ComObject>(ComPtr<IDispatch>::Share(dispatch));
}

}  // namespace tabulo::automation::com
