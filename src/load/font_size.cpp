#include "load/font_size.h"

#include <cmath>
#include <limits>
#include <string>

#include "automation/error.h"
#include "base/uint128.h"

namespace tabulo::load {
namespace {

using base::BitLength;
using base::Divide;
using base::Multiply;
using base::ShiftLeft;
using base::UInt128;

// A positive value mantissa × 2^exponent whose mantissa has exactly 64 bits (the
// top bit set), as an x87 extended register holds it.
struct Extended {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

// Rounds v, of 65 to 127 bits, to 64 significant bits: to nearest, ties to even.
Extended RoundToExtended(const UInt128& v, int exponent) {
  int shift = BitLength(v) - 64;  // 1..63
  std::uint64_t kept = (v.lo >> shift) | (v.hi << (64 - shift));
  std::uint64_t dropped = v.lo & ((std::uint64_t{1} << shift) - 1);
  std::uint64_t half = std::uint64_t{1} << (shift - 1);
  Extended e{kept, exponent + shift};
  if (dropped > half || (dropped == half && (kept & 1))) {
    if (++e.mantissa == 0) {  // carried out of 64 bits
      e.mantissa = std::uint64_t{1} << 63;
      ++e.exponent;
    }
  }
  return e;
}

// x × 10000 rounded to extended precision.
Extended TimesTenThousand(std::uint64_t mantissa53, int exponent) {
  return RoundToExtended(Multiply(mantissa53, 10000), exponent);
}

// x ÷ 6500 rounded to extended precision: the quotient is developed to 64 bits and
// the remainder decides the rounding.
Extended DividedBySixThousandFiveHundred(const Extended& x) {
  constexpr std::uint32_t kDivisor = 6500;
  for (int shift : {13, 12}) {  // x ≥ 2^63, so one of these gives a 64-bit quotient
    std::uint64_t remainder = 0;
    UInt128 q = Divide(ShiftLeft(UInt128{0, x.mantissa}, shift), kDivisor, remainder);
    if (q.hi != 0) continue;
    Extended e{q.lo, x.exponent - shift};
    bool up = 2 * remainder > kDivisor || (2 * remainder == kDivisor && (q.lo & 1));
    if (up && ++e.mantissa == 0) {
      e.mantissa = std::uint64_t{1} << 63;
      ++e.exponent;
    }
    return e;
  }
  throw automation::Error("Internal error: the font size quotient has no 64-bit form.");
}

// The extended value stored as a double: 64 bits rounded to 53, ties to even.
double ToDouble(const Extended& x) {
  std::uint64_t kept = x.mantissa >> 11;
  std::uint64_t dropped = x.mantissa & 0x7FF;
  int exponent = x.exponent + 11;
  if (dropped > 0x400 || (dropped == 0x400 && (kept & 1))) {
    if (++kept == (std::uint64_t{1} << 53)) {
      kept >>= 1;
      ++exponent;
    }
  }
  return std::ldexp(static_cast<double>(kept), exponent);
}

}  // namespace

double ExtendedSizeQuotient(double height) {
  if (!std::isfinite(height))
    throw automation::Error("The text height " + std::to_string(height) +
                            " is not a number; the font size cannot be restored.");
  if (height == 0.0) return 0.0;
  // |height| = mantissa × 2^exponent with a 53-bit mantissa.
  int binaryExponent = 0;
  double fraction = std::frexp(std::fabs(height), &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  Extended product = TimesTenThousand(mantissa, binaryExponent - 53);
  double quotient = ToDouble(DividedBySixThousandFiveHundred(product));
  return height < 0 ? -quotient : quotient;
}

std::int32_t FontSizeForHeight(double height) {
  double size = std::nearbyint(ExtendedSizeQuotient(height));
  if (!(size >= std::numeric_limits<std::int32_t>::min() &&
        size <= std::numeric_limits<std::int32_t>::max()))
    throw automation::Error("The text height " + std::to_string(height) +
                            " gives a font size too large for the spreadsheet.");
  return static_cast<std::int32_t>(size);
}

}  // namespace tabulo::load
