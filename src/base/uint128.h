#pragma once
// An unsigned 128-bit integer for exact products and quotients of 64-bit values.
// Written out by hand because 32-bit targets have no native 128-bit type.
#include <cstdint>

namespace tabulo::base {

struct UInt128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  bool isZero() const { return hi == 0 && lo == 0; }
  friend bool operator==(const UInt128&, const UInt128&) = default;
};

// a × b, exactly.
UInt128 Multiply(std::uint64_t a, std::uint64_t b);

// floor(v / divisor) and the remainder, for a divisor from 1 to 2^32 - 1.
UInt128 Divide(const UInt128& v, std::uint32_t divisor, std::uint64_t& remainder);

// v shifted by n bits (0 and up); bits shifted out are lost, so n >= 128 gives 0.
UInt128 ShiftLeft(const UInt128& v, int n);
UInt128 ShiftRight(const UInt128& v, int n);

// Number of significant bits: 0 for 0, 128 when the top bit is set.
int BitLength(std::uint64_t v);
int BitLength(const UInt128& v);

// Bit n (0..127) of v.
bool Bit(const UInt128& v, int n);
// Whether any of the bits below n (n from 0 up; all of them from 128 on) is set.
bool AnyBitBelow(const UInt128& v, int n);

}  // namespace tabulo::base
