/*
 * Converts between the engine's Variant and the COM VARIANT in both directions. ToCom writes
 * scalars, BSTR strings, IDispatch pointers and one-dimensional SAFEARRAYs filled element by
 * element. For objects, a ComObject shares its own interface and any other object is wrapped in an
 * adapter. FromCom reads values back, dereferencing by-reference values and keeping integers as
 * Int32 when they fit, or as double when they do not. It converts the remaining numeric types
 * through VariantChangeType. The helpers map element kinds to VARTYPEs and back and move elements
 * in and out of safe arrays.
 */
#include "automation/com/com_variant.h"

#include <limits>
#include <string>

#include "automation/com/com_error.h"
#include "automation/com/com_object.h"
#include "automation/com/dispatch_adapter.h"
#include "automation/com/wide_text.h"
#include "automation/error.h"
#include "automation/object.h"

namespace tabulo::automation::com {
namespace {

// Empty maps to VT_VARIANT: an array with no fixed element kind travels as an array of VARIANTs,
// and each element keeps its own type.
VARTYPE ElementVarType(VarKind kind) {
  switch (kind) {
    case VarKind::Empty:
      return VT_VARIANT;
    case VarKind::Bool:
      return VT_BOOL;
    case VarKind::Int16:
      return VT_I2;
    case VarKind::Int32:
      return VT_I4;
    case VarKind::UInt8:
      return VT_UI1;
    case VarKind::Double:
      return VT_R8;
    case VarKind::Currency:
      return VT_CY;
    case VarKind::String:
      return VT_BSTR;
    case VarKind::Object:
      return VT_DISPATCH;
    default:
      throw Error("An array of " + std::string(KindName(kind)) +
                  " elements cannot be passed to an automation call.");
  }
}

VarKind ElementKind(VARTYPE vt) {
  switch (vt) {
    case VT_BOOL:
      return VarKind::Bool;
    case VT_I2:
      return VarKind::Int16;
    case VT_I4:
      return VarKind::Int32;
    case VT_UI1:
      return VarKind::UInt8;
    case VT_R8:
      return VarKind::Double;
    case VT_CY:
      return VarKind::Currency;
    case VT_BSTR:
      return VarKind::String;
    case VT_DISPATCH:
      return VarKind::Object;
    default:
      return VarKind::Empty;  // VARIANT elements, or kinds read as their nearest
  }
}

// Passing an explicit length to SysAllocStringLen keeps embedded null characters. A null return is
// reported as std::bad_alloc.
BSTR MakeBstr(std::string_view text) {
  std::wstring wide = Widen(text);
  BSTR bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (!bstr) throw std::bad_alloc();
  return bstr;
}

// The address SafeArrayPutElement / SafeArrayGetElement take for an element of
// type `vt` held in `slot`: the pointer itself for BSTR and interfaces.
void* ElementAddress(VARIANT& slot, VARTYPE vt) {
  switch (vt) {
    case VT_VARIANT:
      return &slot;
    case VT_BSTR:
      return slot.bstrVal;
    case VT_DISPATCH:
      return slot.pdispVal;
    default:
      return &slot.llVal;  // every scalar member starts here
  }
}

SAFEARRAY* MakeSafeArray(const Array& array) {
  // ElementVarType throws for a kind it cannot map, before any array is created.
  const VARTYPE vt = ElementVarType(array.elementType);
  SAFEARRAY* psa =
      SafeArrayCreateVector(vt, array.lowerBound, static_cast<ULONG>(array.items.size()));
  if (!psa) throw std::bad_alloc();
  try {
    LONG index = array.lowerBound;
    for (const Variant& item : array.items) {
      ComVariant element;
      ToCom(item, element.get());
      // Each element is first written in its own kind and then coerced to the array's type, so a
      // String array holding the Int32 3 stores the BSTR "3". A failed coercion throws, and the
      // catch below destroys the half-filled array.
      if (vt != VT_VARIANT) ThrowIfFailed(VariantChangeType(element.get(), element.get(), 0, vt));
      ThrowIfFailed(SafeArrayPutElement(psa, &index, ElementAddress(*element.get(), vt)));
      ++index;
    }
  } catch (...) {
    SafeArrayDestroy(psa);
    throw;
  }
  return psa;
}

Variant ReadSafeArray(SAFEARRAY* psa) {
  // A null array reads as a default-constructed, empty Array.
  if (!psa) return Variant(Array{});
  if (SafeArrayGetDim(psa) != 1)
    throw Error("A multi-dimensional array was returned where a list was expected.");
  VARTYPE vt = VT_EMPTY;
  ThrowIfFailed(SafeArrayGetVartype(psa, &vt));
  // For example, bounds 1..3 give three items with lowerBound 1. An empty vector reports an upper
  // bound one below its lower bound, so the loop does not run.
  LONG lower = 0, upper = -1;
  ThrowIfFailed(SafeArrayGetLBound(psa, 1, &lower));
  ThrowIfFailed(SafeArrayGetUBound(psa, 1, &upper));
  Array array;
  array.elementType = ElementKind(vt);
  array.lowerBound = lower;
  for (LONG index = lower; index <= upper; ++index) {
    ComVariant element;
    if (vt == VT_VARIANT) {
      ThrowIfFailed(SafeArrayGetElement(psa, &index, element.get()));
    } else {
      // Setting vt first makes the ComVariant own what is read into its union, so a BSTR or
      // interface is cleared when element goes out of scope, after FromCom has converted it.
      element->vt = vt;
      ThrowIfFailed(SafeArrayGetElement(psa, &index, &element->llVal));
    }
    array.items.push_back(FromCom(*element.get()));
  }
  return Variant(std::move(array));
}

// A value that fits stays an integer: 100 becomes Int32 100, while 3000000000 becomes the double
// 3e9. Doubles above 2^53 cannot hold every integer exactly.
Variant FromInteger(LONGLONG number) {
  if (number >= std::numeric_limits<std::int32_t>::min() &&
      number <= std::numeric_limits<std::int32_t>::max())
    return Variant(static_cast<std::int32_t>(number));
  return Variant(static_cast<double>(number));
}

}  // namespace

void ToCom(const Variant& value, VARIANT* out) {
  const Variant& v = value.deref();
  switch (v.kind()) {
    case VarKind::Empty:
    case VarKind::ByRef:
      out->vt = VT_EMPTY;
      return;
    // FromCom maps this pair back to Variant::Missing, so an omitted argument keeps its meaning in
    // both directions.
    case VarKind::Missing:
      out->vt = VT_ERROR;
      out->scode = DISP_E_PARAMNOTFOUND;
      return;
    case VarKind::Bool:
      out->vt = VT_BOOL;
      out->boolVal = *v.getIf<bool>() ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case VarKind::Int16:
      out->vt = VT_I2;
      out->iVal = *v.getIf<std::int16_t>();
      return;
    case VarKind::Int32:
      out->vt = VT_I4;
      out->lVal = *v.getIf<std::int32_t>();
      return;
    case VarKind::UInt8:
      out->vt = VT_UI1;
      out->bVal = *v.getIf<std::uint8_t>();
      return;
    case VarKind::Double:
      out->vt = VT_R8;
      out->dblVal = *v.getIf<double>();
      return;
    case VarKind::Currency:
      out->vt = VT_CY;
      out->cyVal.int64 = v.getIf<Currency>()->tenThousandths;
      return;
    case VarKind::String:
      // The BSTR is allocated before vt is set, so if MakeBstr throws, out still reads as empty
      // and holds nothing to free.
      out->bstrVal = MakeBstr(*v.getIf<std::string>());
      out->vt = VT_BSTR;
      return;
    case VarKind::Object: {
      const ObjectPtr& object = *v.getIf<ObjectPtr>();
      // A COM-backed object hands over its own interface with a fresh reference rather than
      // gaining a second adapter layer. A null ObjectPtr becomes a null VT_DISPATCH.
      if (auto* com = dynamic_cast<ComObject*>(object.get())) {
        out->pdispVal = ComPtr<IDispatch>::Share(com->dispatch()).detach();
      } else {
        out->pdispVal = object ? MakeDispatch(object).detach() : nullptr;
      }
      out->vt = VT_DISPATCH;
      return;
    }
    case VarKind::Array: {
      SAFEARRAY* psa = MakeSafeArray(v.toArray());
      out->vt = static_cast<VARTYPE>(VT_ARRAY | ElementVarType(v.toArray().elementType));
      out->parray = psa;
      return;
    }
  }
  // Reached only for a kind that the switch does not list.
  out->vt = VT_EMPTY;
}

Variant FromCom(const VARIANT& in) {
  if (in.vt & VT_BYREF) {
    ComVariant copy;
    // VariantCopyInd copies the referenced value into an owned VARIANT, which is then converted as
    // a direct value.
    ThrowIfFailed(VariantCopyInd(copy.get(), const_cast<VARIANT*>(&in)));
    return FromCom(*copy.get());
  }
  if (in.vt & VT_ARRAY) return ReadSafeArray(in.parray);
  switch (in.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return Variant();
    case VT_ERROR:
      // Any other error code arrives as its numeric scode in an Int32.
      if (in.scode == DISP_E_PARAMNOTFOUND) return Variant::Missing();
      return Variant(static_cast<std::int32_t>(in.scode));
    case VT_BOOL:
      return Variant(in.boolVal != VARIANT_FALSE);
    case VT_I2:
      return Variant(static_cast<std::int16_t>(in.iVal));
    case VT_I4:
      return Variant(static_cast<std::int32_t>(in.lVal));
    case VT_UI1:
      return Variant(static_cast<std::uint8_t>(in.bVal));
    case VT_R8:
      return Variant(in.dblVal);
    case VT_CY:
      return Variant(Currency{in.cyVal.int64});
    case VT_BSTR:
      return Variant(
          Narrow(std::wstring_view(in.bstrVal ? in.bstrVal : L"", SysStringLen(in.bstrVal))));
    case VT_DISPATCH:
      return Variant(WrapDispatch(in.pdispVal));
    case VT_UNKNOWN: {
      // An IUnknown is accepted only if it also exposes IDispatch: a failed QueryInterface throws,
      // and a null pointer becomes a null object.
      ComPtr<IDispatch> dispatch;
      if (in.punkVal)
        ThrowIfFailed(
            in.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put())));
      return Variant(WrapDispatch(dispatch.get()));
    }
    case VT_I1:
      return Variant(static_cast<std::int32_t>(in.cVal));
    case VT_UI2:
      return Variant(static_cast<std::int32_t>(in.uiVal));
    case VT_INT:
      return Variant(static_cast<std::int32_t>(in.intVal));
    case VT_UI4:
      return FromInteger(in.ulVal);
    case VT_UINT:
      return FromInteger(in.uintVal);
    case VT_I8:
      return FromInteger(in.llVal);
    case VT_UI8:
      // Values above LONGLONG's maximum cannot pass through FromInteger's signed parameter, so
      // they become doubles directly.
      return in.ullVal > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max())
                 ? Variant(static_cast<double>(in.ullVal))
                 : FromInteger(static_cast<LONGLONG>(in.ullVal));
    case VT_R4:
      return Variant(static_cast<double>(in.fltVal));
    case VT_DATE:
      return Variant(in.date);
    default: {
      // Decimals and other numeric kinds: as a double, the way VariantChangeType reads them.
      ComVariant number;
      // Anything VariantChangeType refuses throws, with the numeric VARTYPE in the message.
      if (SUCCEEDED(VariantChangeType(number.get(), const_cast<VARIANT*>(&in), 0, VT_R8)))
        return Variant(number->dblVal);
      throw Error("An automation value of type " + std::to_string(in.vt) +
                  " has no counterpart in the engine.");
    }
  }
}

}  // namespace tabulo::automation::com
