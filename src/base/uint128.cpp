/*
 * Does 128-bit arithmetic on a hi/lo pair of 64-bit words by working in 32-bit pieces, so every
 * partial product and partial dividend fits one 64-bit word; the shift and bit helpers branch
 * wherever shifting a 64-bit word by 64 or more would be undefined.
 */
#include "base/uint128.h"

namespace tabulo::base {

UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t mask = 0xFFFFFFFFu;
  std::uint64_t a0 = a & mask, a1 = a >> 32, b0 = b & mask, b1 = b >> 32;
  std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Each term is below 2^32, so the sum stays below 3 × 2^32 and its upper bits carry into hi.
  // Example: a = b = 2^32 leaves only p11 = 1, so hi = 1 and lo = 0.
  std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
  UInt128 r;
  r.lo = (middle << 32) | (p00 & mask);
  r.hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  return r;
}

// Long division on 32-bit limbs, each step's dividend staying below 2^64.
UInt128 Divide(const UInt128& v, std::uint32_t divisor, std::uint64_t& remainder) {
  const std::uint64_t limbs[4] = {v.hi >> 32, v.hi & 0xFFFFFFFFu, v.lo >> 32, v.lo & 0xFFFFFFFFu};
  std::uint64_t q[4];
  std::uint64_t r = 0;
  for (int i = 0; i < 4; ++i) {
    // r is below the divisor, which is below 2^32, so current fits 64 bits and each quotient limb
    // is below 2^32.
    std::uint64_t current = (r << 32) | limbs[i];
    q[i] = current / divisor;
    r = current % divisor;
  }
  remainder = r;
  return UInt128{(q[0] << 32) | q[1], (q[2] << 32) | q[3]};
}

UInt128 ShiftLeft(const UInt128& v, int n) {
  if (n <= 0) return v;
  if (n >= 128) return {};
  if (n >= 64) return {v.lo << (n - 64), 0};
  return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}

UInt128 ShiftRight(const UInt128& v, int n) {
  if (n <= 0) return v;
  if (n >= 128) return {};
  if (n >= 64) return {0, v.hi >> (n - 64)};
  return {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
}

int BitLength(std::uint64_t v) {
  int n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

int BitLength(const UInt128& v) {
  return v.hi ? 64 + BitLength(v.hi) : BitLength(v.lo);
}

bool Bit(const UInt128& v, int n) {
  return n < 64 ? ((v.lo >> n) & 1u) != 0 : ((v.hi >> (n - 64)) & 1u) != 0;
}

bool AnyBitBelow(const UInt128& v, int n) {
  if (n <= 0) return false;
  if (n >= 128) return !v.isZero();
  if (n <= 64) return n == 64 ? v.lo != 0 : (v.lo & ((std::uint64_t{1} << n) - 1)) != 0;
  return v.lo != 0 || (v.hi & ((std::uint64_t{1} << (n - 64)) - 1)) != 0;
}

}  // namespace tabulo::base
