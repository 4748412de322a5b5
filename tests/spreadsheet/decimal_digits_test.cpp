/*
 * DecimalDigits::Of is compared with a reference built from std::to_chars. Both must give the
 * digits of the value rounded to 15 significant digits, with trailing zeros dropped, and the same
 * point position. The cases are hand-picked values near rounding and range limits, plus 60000
 * random ones from three distributions.
 */
#include "spreadsheet/numfmt/number_format_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace tabulo::spreadsheet::numfmt {
namespace {

// The value rounded exactly to 15 significant digits, trailing zeros dropped.
DecimalDigits Exact(double value) {
  // Precision 14 in scientific form gives one digit before the point and 14 after, 15 in all. The
  // last byte is kept for the terminator, and fabs drops the sign.
  char text[32];
  char* end = std::to_chars(text, text + sizeof text - 1, std::fabs(value),
                            std::chars_format::scientific, 14)
                  .ptr;
  *end = '\0';
  DecimalDigits expected;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') expected.digits.push_back(*p);
  // pointPos is the exponent plus one: 123.0 gives "1.23000000000000e+02", so the digits are "123"
  // and pointPos is 3; 0.15 gives "15" with pointPos 0.
  expected.pointPos = std::atoi(p + 1) + 1;
  while (!expected.digits.empty() && expected.digits.back() == '0') expected.digits.pop_back();
  return expected;
}

void ExpectExact(double value) {
  const DecimalDigits got = DecimalDigits::Of(value);
  const DecimalDigits want = Exact(value);
  EXPECT_EQ(got.digits, want.digits) << value;
  EXPECT_EQ(got.pointPos, want.pointPos) << value;
}

// Values with few digits take a quicker way than those with 16 or 17; both give
// the value rounded to 15 digits.
TEST(DecimalDigits, AreTheValueRoundedTo15Digits) {
  for (double value : {1.0,
                       1.25,
                       0.1,
                       0.15,
                       1.005,
                       2.675,
                       123456789012345.0,
                       1234567890123456.0,
                       0.1 + 0.2,
                       1.0 / 3,
                       2.0 / 3,
                       9.9999999999999995,
                       999999999999999.5,
                       0.30000000000000004,
                       1e-300,
                       5e-324,
                       1.7976931348623157e308,
                       1e15,
                       1e16,
                       4.35,
                       1.0000000000000002,
                       0.9999999999999999,
                       100.0 / 7})
    ExpectExact(value);
  std::mt19937_64 random(16);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_int_distribution<std::int64_t> digits(1, 999'999'999'999'999);
  for (int i = 0; i < 20000; ++i) {
    // The mask keeps the sign bit clear and the exponent field below all ones, so no negative,
    // infinite or NaN value arises.
    ExpectExact(std::bit_cast<double>(random() & 0x7FEF'FFFF'FFFF'FFFFull));  // any finite
    ExpectExact(static_cast<double>(digits(random)) * std::pow(10.0, exponent(random)));
    // Small integers divided by 1 to 97 give repeating fractions such as 1/3.
    ExpectExact(static_cast<double>(digits(random) % 100'000) / (1 + i % 97));
  }
}

}  // namespace
}  // namespace tabulo::spreadsheet::numfmt
