/*
 * Exposes an engine Object to COM as a minimal IDispatch with no type information. GetIDsOfNames
 * assigns ids itself, from 1 upward in the order names are first asked for. Invoke maps an id back
 * to its name and converts DISPPARAMS into a Variant argument list, backing by-reference arguments
 * with holders. It then calls Object::invoke, writes the holders back into the caller's VARIANTs
 * and converts the result. Exceptions are turned into HRESULTs and EXCEPINFO before they can leave
 * the interface, and the adapter deletes itself on its last Release.
 */
#include "automation/com/dispatch_adapter.h"

#include <atomic>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/com/com_error.h"
#include "automation/com/com_variant.h"
#include "automation/com/wide_text.h"
#include "automation/member_name.h"

namespace tabulo::automation::com {
namespace {

// Writes the callee's value back into the caller's by-reference slot `arg`.
HRESULT WriteBack(const Variant& value, VARIANT& arg) {
  // The caller's slot points at storage of the target type. For example, VT_BYREF|VT_I4 gets the
  // value converted to VT_I4 and stored through plVal, while VT_BYREF|VT_VARIANT takes any Variant
  // as it is.
  const VARTYPE target = static_cast<VARTYPE>(arg.vt & ~VT_BYREF);
  if (target == VT_VARIANT) {
    // The referenced VARIANT is cleared first because ToCom expects an empty one, and its old
    // contents would otherwise never be released.
    VariantClear(arg.pvarVal);
    ToCom(value, arg.pvarVal);
    return S_OK;
  }
  ComVariant converted;
  ToCom(value, converted.get());
  HRESULT hr = VariantChangeType(converted.get(), converted.get(), 0, target);
  if (FAILED(hr)) return hr;
  switch (target) {
    case VT_BSTR:
      SysFreeString(*arg.pbstrVal);
      *arg.pbstrVal = converted->bstrVal;
      // Resetting vt hands the BSTR to the caller's slot, so converted's destructor does not free
      // it; the interface case below does the same.
      converted->vt = VT_EMPTY;
      return S_OK;
    case VT_DISPATCH:
      if (*arg.ppdispVal) (*arg.ppdispVal)->Release();
      *arg.ppdispVal = converted->pdispVal;
      converted->vt = VT_EMPTY;
      return S_OK;
    case VT_BOOL:
      *arg.pboolVal = converted->boolVal;
      return S_OK;
    case VT_I2:
      *arg.piVal = converted->iVal;
      return S_OK;
    case VT_I4:
      *arg.plVal = converted->lVal;
      return S_OK;
    case VT_UI1:
      *arg.pbVal = converted->bVal;
      return S_OK;
    case VT_R8:
      *arg.pdblVal = converted->dblVal;
      return S_OK;
    case VT_CY:
      *arg.pcyVal = converted->cyVal;
      return S_OK;
    default:
      // Target types with no case here are reported as a type mismatch, even though the conversion
      // itself succeeded.
      return DISP_E_TYPEMISMATCH;
  }
}

void FillException(EXCEPINFO* info, const std::string& text) {
  if (!info) return;
  *info = EXCEPINFO{};
  std::wstring wide = Widen(text);
  info->bstrDescription = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  info->scode = DISP_E_EXCEPTION;
}

class DispatchAdapter final : public IDispatch {
 public:
  explicit DispatchAdapter(ObjectPtr object) : object_(std::move(object)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    // Deleting at zero is why the destructor is private: the adapter can only end through Release.
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override try {
    if (!names || !ids) return E_POINTER;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    // More than one name means named arguments, which this adapter does not have. All ids have
    // already been set to DISPID_UNKNOWN.
    if (count > 1) return DISP_E_UNKNOWNNAME;  // no named arguments of our own
    std::string name = Narrow(names[0]);
    // The next id is names_.size() + 1, so the first name gets 1. A repeat in another case,
    // "Value" after "value", finds the existing entry and keeps its id.
    auto [it, added] = ids_.emplace(name, static_cast<DISPID>(names_.size() + 1));
    if (added) names_.push_back(name);
    ids[0] = it->second;
    return S_OK;
  } catch (...) {
    // Any exception, such as a failed allocation, leaves as E_OUTOFMEMORY.
    return E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* info, UINT* argError) override {
    // Ids outside 1..names_.size() were never handed out by GetIDsOfNames.
    if (id < 1 || static_cast<std::size_t>(id) > names_.size()) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_POINTER;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (params->cNamedArgs > (put ? 1u : 0u)) return DISP_E_NONAMEDARGS;
    // A write must name exactly its value argument as DISPID_PROPERTYPUT, and a read must name
    // none.
    if (put && (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
      return DISP_E_PARAMNOTOPTIONAL;
    try {
      // rgvarg holds the arguments last first; by-reference ones go to the object
      // as references to holders, written back after the call.
      const UINT count = params->cArgs;
      // Sized once, so the holders never move while args refers to them through RefTo.
      std::vector<Variant> storage(2 * std::size_t{count});  // the arguments, then the holders
      const std::span<Variant> args(storage.data(), count);
      Variant* holders = storage.data() + count;
      for (UINT i = 0; i < count; ++i) {
        // A write's value, the named DISPID_PROPERTYPUT argument, is rgvarg[0]:
        // last in args, as Object::invoke takes it.
        const UINT slot = count - 1 - i;
        // With cArgs 3, args[0] comes from rgvarg[2] and args[2] from rgvarg[0].
        VARIANT& arg = params->rgvarg[slot];
        // Left at the slot being converted, so it still names that slot if FromCom throws.
        if (argError) *argError = slot;
        if (arg.vt & VT_BYREF) {
          holders[i] = FromCom(arg);
          args[i] = Variant::RefTo(holders[i]);
        } else {
          args[i] = FromCom(arg);
        }
      }
      Variant value = object_->invoke(names_[static_cast<std::size_t>(id) - 1],
                                      put ? CallKind::Put : CallKind::Get, args);
      for (UINT i = 0; i < count; ++i) {
        VARIANT& arg = params->rgvarg[count - 1 - i];
        if (!(arg.vt & VT_BYREF)) continue;
        // A failed write-back stops here and returns its HRESULT; arguments written before it keep
        // their new values.
        HRESULT hr = WriteBack(holders[i], arg);
        if (FAILED(hr)) return hr;
      }
      if (result) {
        VariantInit(result);
        // result is initialised even for a write, so the caller gets an empty VARIANT rather than
        // leftover contents.
        if (!put) ToCom(value, result);
      }
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
      FillException(info, error.what());
      return DISP_E_EXCEPTION;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

 private:
  ~DispatchAdapter() = default;

  ObjectPtr object_;
  // Starts at 1 for the reference that MakeDispatch hands out.
  std::atomic<ULONG> references_{1};
  std::unordered_map<std::string, DISPID, MemberNameHash, MemberNameEqual> ids_;  // name -> id
  std::vector<std::string> names_;  // id - 1 -> name as first asked
};

}  // namespace

ComPtr<IDispatch> MakeDispatch(ObjectPtr object) {
  // COM objects own themselves: the last Release deletes the adapter.
  return ComPtr<IDispatch>::Adopt(new DispatchAdapter(std::move(object)));
}

}  // namespace tabulo::automation::com
