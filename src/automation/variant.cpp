/*
 * Converts automation variants between kinds and formats them as text. Each public conversion
 * works on the dereferenced value, so by-reference arguments convert as their targets. Numbers
 * pass through ScalarToDouble; integer results are then rounded half to even and range-checked,
 * and failures throw Error with a mismatch or overflow text. Array indexing and point packing live
 * here too.
 */
#include "automation/variant.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "automation/error.h"
#include "automation/invariant_number.h"
#include "automation/object.h"
#include "base/object_pool.h"
#include "base/text.h"

namespace tabulo::automation {
namespace {

[[noreturn]] void TypeMismatch(VarKind from, std::string_view to) {
  throw Error("Type mismatch: cannot convert " + std::string(KindName(from)) + " to " +
              std::string(to) + ".");
}

[[noreturn]] void Overflow(std::string_view to) {
  throw Error("Overflow: the value does not fit in " + std::string(to) + ".");
}

// Blanks around the number are allowed. Text that is empty after trimming, or that the invariant
// parser rejects, gives false and leaves out untouched.
bool ParseInvariantNumber(const std::string& text, double& out) {
  const std::string_view trimmed = base::Trim(text);  // spaces and tabs
  if (trimmed.empty()) return false;
  const std::optional<double> value = ParseInvariantDouble(trimmed);
  if (!value) return false;
  out = *value;
  return true;
}

// The number a scalar variant stands for, as a double; Empty is 0.
double ScalarToDouble(const Variant& v, std::string_view to) {
  // A true Bool maps to -1, as VARIANT_TRUE does. A string is tried first as a number, then as
  // True or False in any case, so " 12 " gives 12 and "TRUE" gives -1. Missing, Object, Array and
  // an undereferenced ByRef are mismatches.
  switch (v.kind()) {
    case VarKind::Empty:
      return 0.0;
    case VarKind::Bool:
      return *v.getIf<bool>() ? -1.0 : 0.0;
    case VarKind::Int16:
      return *v.getIf<std::int16_t>();
    case VarKind::Int32:
      return *v.getIf<std::int32_t>();
    case VarKind::UInt8:
      return *v.getIf<std::uint8_t>();
    case VarKind::Double:
      return *v.getIf<double>();
    case VarKind::Currency:
      return static_cast<double>(v.getIf<Currency>()->tenThousandths) / 10000.0;
    case VarKind::String: {
      double d = 0;
      if (ParseInvariantNumber(*v.getIf<std::string>(), d)) return d;
      const std::string& s = *v.getIf<std::string>();
      if (EqualsIgnoreCase(s, "true")) return -1.0;
      if (EqualsIgnoreCase(s, "false")) return 0.0;
      TypeMismatch(VarKind::String, to);
    }
    default:
      TypeMismatch(v.kind(), to);
  }
}

template <class Int>
Int ToInteger(const Variant& v, std::string_view to) {
  // Currency skips the double path, so its exact ten-thousandths are rounded without floating
  // error.
  if (const auto* c = v.getIf<Currency>()) {
    // Currency rounds half to even on its own ten-thousandths.
    std::int64_t q = c->tenThousandths / 10000, r = c->tenThousandths % 10000;
    // Division truncates toward zero, so r has q's sign. For 35000, q is 3 and r is 5000, and the
    // odd q steps to 4; 25000 stays 2; -35000 steps to -4.
    if (r > 5000 || (r == 5000 && (q & 1))) ++q;
    if (r < -5000 || (r == -5000 && (q & 1))) --q;
    if (q < std::numeric_limits<Int>::min() || q > std::numeric_limits<Int>::max()) Overflow(to);
    return static_cast<Int>(q);
  }
  double d = RoundHalfEven(ScalarToDouble(v, to));
  // Written as a negated range test, so NaN fails both comparisons and also overflows. For Byte,
  // 255.5 rounds to 256 and overflows.
  if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        d <= static_cast<double>(std::numeric_limits<Int>::max())))
    Overflow(to);
  return static_cast<Int>(d);
}

std::string FormatDouble(double d) {
  // Up to 15 significant digits, as a VT_R8 becomes a BSTR.
  std::string s = FormatInvariantDouble(d, std::chars_format::general, 15);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // %G's "E", "INF", "NAN"
  // The sign after E is kept and the exponent's leading zeros are dropped, leaving at least one
  // digit, so 1E-05 becomes 1E-5.
  std::size_t e = s.find('E');
  if (e != std::string::npos) {
    // 1.5E+020 style exponents lose their padding zeros: 1.5E+20.
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 2);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    s = mantissa + "E" + s[e + 1] + exponent;
  }
  return s;
}

}  // namespace

std::string_view KindName(VarKind kind) {
  switch (kind) {
    case VarKind::Empty:
      return "Empty";
    case VarKind::Missing:
      return "Missing";
    case VarKind::Bool:
      return "Boolean";
    case VarKind::Int16:
      return "Integer";
    case VarKind::Int32:
      return "Long";
    case VarKind::UInt8:
      return "Byte";
    case VarKind::Double:
      return "Double";
    case VarKind::Currency:
      return "Currency";
    case VarKind::String:
      return "String";
    case VarKind::Object:
      return "Object";
    case VarKind::Array:
      return "Array";
    case VarKind::ByRef:
      return "ByRef";
  }
  return "?";
}

// Arrays are mostly points made for one call and dropped after it: their shared
// blocks come from the kept ones.
Variant::Variant(Array v) : value_(base::MakePooled<Array>(std::move(v))) {}

Variant Variant::RefTo(Variant& target) {
  Variant v;
  // Pointing at the target's own dereferenced value keeps references one level deep, so deref
  // never follows a chain.
  v.value_ = &target.deref();
  return v;
}

bool Variant::convertToBool() const {
  return ScalarToDouble(*this, "Boolean") != 0.0;
}

std::int16_t Variant::toInt16() const {
  return ToInteger<std::int16_t>(deref(), "Integer");
}
std::int32_t Variant::convertToInt32() const {
  return ToInteger<std::int32_t>(*this, "Long");
}
std::uint8_t Variant::toUInt8() const {
  return ToInteger<std::uint8_t>(deref(), "Byte");
}
double Variant::convertToDouble() const {
  return ScalarToDouble(*this, "Double");
}

Currency Variant::toCurrency() const {
  const Variant& v = deref();
  if (const auto* c = v.getIf<Currency>()) return *c;
  // For example, 1.23456 scales to 12345.6 and rounds to 12346 ten-thousandths. The bound stays
  // under the int64 limit of about 9.22e18, and NaN fails it.
  double scaled = RoundHalfEven(ScalarToDouble(v, "Currency") * 10000.0);
  if (!(std::fabs(scaled) < 9.2e18)) Overflow("Currency");
  return Currency{static_cast<std::int64_t>(scaled)};
}

std::string Variant::toString() const {
  const Variant& v = deref();
  switch (v.kind()) {
    case VarKind::Empty:
      return "";
    case VarKind::String:
      return *v.getIf<std::string>();
    case VarKind::Bool:
      return *v.getIf<bool>() ? "True" : "False";
    case VarKind::Int16:
      return std::to_string(*v.getIf<std::int16_t>());
    case VarKind::Int32:
      return std::to_string(*v.getIf<std::int32_t>());
    case VarKind::UInt8:
      return std::to_string(*v.getIf<std::uint8_t>());
    case VarKind::Double:
      return FormatDouble(*v.getIf<double>());
    case VarKind::Currency: {
      std::int64_t t = v.getIf<Currency>()->tenThousandths;
      std::string sign = t < 0 ? "-" : "";
      // Negating in unsigned arithmetic keeps the most negative count representable. For -12500
      // this gives "1" and fraction 2500, trimmed to "25", so "-1.25".
      std::uint64_t a = t < 0 ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
      std::string s = sign + std::to_string(a / 10000);
      std::uint64_t frac = a % 10000;
      if (frac) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
        std::string f = buf;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
      }
      return s;
    }
    default:
      TypeMismatch(v.kind(), "String");
  }
}

ObjectPtr Variant::toObject() const {
  const Variant& v = deref();
  if (const auto* o = v.getIf<ObjectPtr>()) {
    // An Object kind holding no object reports "not set"; any other kind reports a mismatch.
    if (*o) return *o;
    throw Error("Object variable not set.");
  }
  TypeMismatch(v.kind(), "Object");
}

void Variant::notAnObject() const {
  if (kind() == VarKind::Object) throw Error("Object variable not set.");
  TypeMismatch(kind(), "Object");
}

const Array& Variant::toArray() const {
  return *arrayPtr();
}

std::shared_ptr<const Array> Variant::arrayPtr() const {
  const Variant& v = deref();
  if (const auto* a = v.getIf<std::shared_ptr<Array>>()) {
    if (*a) return *a;
  }
  TypeMismatch(v.kind(), "Array");
}

const Variant& Array::at(std::int32_t index) const {
  // The index is lowerBound-based: with lowerBound 1 and three items the range is 1..3, and index
  // 3 reads items[2].
  if (index < lowerBound || index > upperBound())
    throw Error("Subscript out of range: index " + std::to_string(index) + " outside " +
                std::to_string(lowerBound) + ".." + std::to_string(upperBound()) + ".");
  return items[static_cast<std::size_t>(index - lowerBound)];
}

Array MakePoint(double x, double y, double z) {
  return Array{VarKind::Double, 0, {Variant(x), Variant(y), Variant(z)}};
}

Point3 ToPoint(const Variant& v) {
  const Array& a = v.toArray();
  if (a.items.size() != 3) throw Error("A point needs three coordinates.");
  return Point3{a.items[0].toDouble(), a.items[1].toDouble(), a.items[2].toDouble()};
}

double RoundHalfEven(double value) {
  // nearbyint rounds in the current floating-point rounding mode, which by default sends halves to
  // the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(value);
}

}  // namespace tabulo::automation
