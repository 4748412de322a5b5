// The hand-written 128-bit arithmetic against the compiler's own 128-bit type,
// where the host compiler has one.
#include "base/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tabulo::base {
namespace {

#ifdef __SIZEOF_INT128__
using Native = unsigned __int128;

// Puts hi in the upper 64 bits and ORs lo into the lower 64; for example, hi 1 and lo 2 give 2^64
// + 2.
Native ToNative(const UInt128& v) {
  return (static_cast<Native>(v.hi) << 64) | v.lo;
}

// Splits in the opposite order to ToNative: the upper 64 bits come from the shift and the lower 64
// from the truncating cast. They are given as {hi, lo}, the order the aggregate takes.
UInt128 FromNative(Native v) {
  return {static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v)};
}

// Edge values and a fixed random sample.
std::vector<std::uint64_t> Samples() {
  std::vector<std::uint64_t> values = {0,
                                       1,
                                       2,
                                       0xFFFFFFFFu,
                                       0x100000000u,
                                       6500,
                                       10000,
                                       UINT64_MAX,
                                       UINT64_MAX - 1,
                                       std::uint64_t{1} << 63,
                                       (std::uint64_t{1} << 53) - 1};
  // The fixed seed makes the sample the same on every run, so a failure repeats. Shifting right by
  // i % 64 (0..39 here) gives values of shrinking bit length, so short operands are mixed in with
  // full-width ones.
  std::mt19937_64 random(12);
  for (int i = 0; i < 40; ++i) values.push_back(random() >> (i % 64));
  return values;
}

// The largest product, (2^64 - 1)^2, still fits in 128 bits, so the native product is exact and
// serves as the reference.
TEST(UInt128Test, MultiplyIsExact) {
  for (std::uint64_t a : Samples())
    for (std::uint64_t b : Samples())
      ASSERT_EQ(ToNative(Multiply(a, b)), static_cast<Native>(a) * b) << a << " * " << b;
}

TEST(UInt128Test, DivideGivesQuotientAndRemainder) {
  for (std::uint64_t a : Samples())
    for (std::uint64_t b : Samples())
      for (std::uint32_t divisor : {1u, 3u, 6500u, 10000u, 0xFFFFFFFFu}) {
        // A product of two samples gives dividends across the whole 128-bit range, up to (2^64 -
        // 1)^2.
        const Native v = static_cast<Native>(a) * b;
        std::uint64_t remainder = 0;
        // Divide returns the quotient and writes the remainder through its out parameter. Both are
        // checked against native / and %.
        ASSERT_EQ(ToNative(Divide(FromNative(v), divisor, remainder)), v / divisor);
        ASSERT_EQ(remainder, static_cast<std::uint64_t>(v % divisor));
      }
}

TEST(UInt128Test, ShiftsAndBits) {
  for (std::uint64_t a : Samples()) {
    // Multiplying by an odd 64-bit constant and adding a spreads a's bits over both halves, so the
    // shifts below carry bits across the 64-bit boundary.
    const Native v = static_cast<Native>(a) * 0x9E3779B97F4A7C15u + a;
    const UInt128 w = FromNative(v);
    // n goes past 127 to check that shifts of 128 or more give zero. Native shifts that wide are
    // undefined, so the ternaries supply the expected zero.
    for (int n = 0; n <= 130; ++n) {
      const Native left = n >= 128 ? 0 : v << n, right = n >= 128 ? 0 : v >> n;
      ASSERT_EQ(ToNative(ShiftLeft(w, n)), left) << n;
      ASSERT_EQ(ToNative(ShiftRight(w, n)), right) << n;
      if (n < 128) {
        ASSERT_EQ(Bit(w, n), ((v >> n) & 1) != 0) << n;
      }
      // below keeps v's bits under position n, and all of v once n reaches 128. AnyBitBelow must
      // be true exactly when that is nonzero.
      const Native below = n >= 128 ? v : v & ((static_cast<Native>(1) << n) - 1);
      ASSERT_EQ(AnyBitBelow(w, n), below != 0) << n;
    }
    int length = 0;
    // The reference length counts shifts until nothing is left; 5 (binary 101) gives 3.
    for (Native rest = v; rest; rest >>= 1) ++length;
    EXPECT_EQ(BitLength(w), length);
  }
  EXPECT_EQ(BitLength(UInt128{}), 0);
  // Only the top half set, so its top bit is bit 127 and the length is the full 128.
  EXPECT_EQ(BitLength(UInt128{UINT64_MAX, 0}), 128);
}
#else
TEST(UInt128Test, NeedsANativeTypeToCompareWith) {
  GTEST_SKIP() << "this compiler has no 128-bit integer type to check against";
}
#endif

}  // namespace
}  // namespace tabulo::base
