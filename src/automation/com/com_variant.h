#pragma once
// Variant <-> VARIANT, by COM's rules: strings as BSTR, arrays as one-dimensional
// SAFEARRAYs keeping their lower bound, currency as VT_CY, true as VARIANT_TRUE,
// a missing argument as VT_ERROR DISP_E_PARAMNOTFOUND, objects as IDispatch.
#include <windows.h>

#include <oleauto.h>

#include "automation/variant.h"

namespace tabulo::automation::com {

// A VARIANT that owns what it holds (VariantClear on destruction).
class ComVariant {
 public:
  ComVariant() { VariantInit(&v_); }
  ~ComVariant() { VariantClear(&v_); }
  ComVariant(const ComVariant&) = delete;
  ComVariant& operator=(const ComVariant&) = delete;
  ComVariant(ComVariant&& other) noexcept {
    v_ = other.v_;
    VariantInit(&other.v_);
  }

  VARIANT* get() { return &v_; }
  const VARIANT* get() const { return &v_; }
  VARIANT* operator->() { return &v_; }
  // Clears the old value and gives the slot, for out-parameters.
  VARIANT* put() {
    VariantClear(&v_);
    return &v_;
  }

 private:
  VARIANT v_;
};

// Writes `value` into `out`, which must be empty (VariantInit'ed); `out` owns the
// result. A by-reference Variant is written as the value it refers to. Objects
// that are not COM objects travel as an IDispatch adapter over them. Throws
// automation::Error when the system refuses.
void ToCom(const Variant& value, VARIANT* out);

// The value `in` holds, by-reference VARIANTs dereferenced. Throws automation::Error
// for what the engine has no kind for (multi-dimensional arrays, records).
Variant FromCom(const VARIANT& in);

// A vector of ComVariant is an array of VARIANT, as DISPPARAMS takes it.
static_assert(sizeof(ComVariant) == sizeof(VARIANT));

}  // namespace tabulo::automation::com
