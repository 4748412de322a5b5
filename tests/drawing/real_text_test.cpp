/*
 * Checks RealTextOf against a reference: the shortest round-trip text from std::to_chars, with
 * ".0" added when that text has neither a point nor an exponent, and "0.0" for non-finite values.
 * The values checked are chosen edge cases, scaled decimals of up to six places, and random bit
 * patterns. The handle tests check that ParseHandle accepts hex digits in either case with blanks
 * around them. They also check that it refuses signs, prefixes, inner blanks, empty text and more
 * than 16 digits. FormatHandle and HandleTextOf must both give upper-case digits without leading
 * zeros, which ParseHandle reads back.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "drawing/dxf_tag.h"

namespace tabulo::drawing {
namespace {

// The text a real had before the short cut for common values: the shortest
// round-trip form, with ".0" added when it has neither point nor exponent.
std::string Reference(double value) {
  if (!std::isfinite(value)) return "0.0";
  char buffer[64];
  // With no format argument, to_chars writes the shortest text that reads back to the same double.
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  // For example, 120.0 comes out as "120" and becomes "120.0", while 1e10 comes out as "1e+10" and
  // is left alone.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

void ExpectSame(double value) {
  // The reference text is printed to show which value failed.
  ASSERT_EQ(std::string(RealTextOf(value)), Reference(value)) << "for " << Reference(value);
}

TEST(RealText, ReadsAsTheShortestRoundTripForm) {
  // Values around the switch between fixed and exponent forms, long fractions, and the extremes of
  // the type, including infinity and NaN, which both expect "0.0".
  const double special[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            43.125,
                            -15.0,
                            7.15,
                            83.61,
                            0.1,
                            0.001,
                            0.0001,
                            0.00015,
                            1e-5,
                            10000.0,
                            100000.0,
                            120.0,
                            1e10,
                            99999999999.9999,
                            1e11,
                            123456789012.5,
                            0.30000000000000004,
                            1.0 / 3.0,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
  for (double value : special) ExpectSame(value);
}

TEST(RealText, DecimalsOfUpToSixPlacesAndRandomDoubles) {
  // Every n / 10^p over a spread of magnitudes, signs and places (the short
  // cut takes up to four), and doubles that are no short decimal at all.
  std::mt19937_64 random(16);
  for (int p = 0; p <= 6; ++p) {
    // For p = 2 and n = 4312, the value is 43.12.
    const double power = std::pow(10.0, p);
    for (int i = 0; i < 40000; ++i) {
      const int digits = static_cast<int>(random() % 15) + 1;
      const auto n =
          static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
      const double value = static_cast<double>(n) / power;
      ExpectSame(value);
      ExpectSame(-value);
      // Multiplying by the next double above 1 nudges the value off the short decimal, so its
      // shortest text is usually long.
      ExpectSame(value * 1.0000000000000002);
    }
  }
  // Raw 64-bit patterns also cover subnormals, huge exponents, infinities and NaNs.
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    ExpectSame(value);
  }
}

TEST(HandleText, PlainDigitsAndPaddedOrDamagedHandles) {
  EXPECT_EQ(ParseHandle("1F"), 0x1Fu);
  EXPECT_EQ(ParseHandle("1f"), 0x1Fu);
  EXPECT_EQ(ParseHandle("0"), 0u);
  // Sixteen F's is the largest handle, and one more digit overflows, as the check at 292 shows.
  EXPECT_EQ(ParseHandle("FFFFFFFFFFFFFFFF"), UINT64_MAX);
  // Blanks and CR on either side are trimmed, but "1 2" shows that a blank between digits is
  // refused.
  EXPECT_EQ(ParseHandle("  2A\r"), 0x2Au);
  EXPECT_EQ(ParseHandle("\t2A "), 0x2Au);
  EXPECT_EQ(ParseHandle("10000000000000000"), std::nullopt);
  EXPECT_EQ(ParseHandle(""), std::nullopt);
  EXPECT_EQ(ParseHandle("   "), std::nullopt);
  EXPECT_EQ(ParseHandle("G1"), std::nullopt);
  EXPECT_EQ(ParseHandle("1 2"), std::nullopt);
  EXPECT_EQ(ParseHandle("+1"), std::nullopt);
  EXPECT_EQ(ParseHandle("-1"), std::nullopt);
  EXPECT_EQ(ParseHandle("0x1"), std::nullopt);
}

TEST(HandleText, UpperCaseDigitsWithoutLeadingZeros) {
  const std::pair<std::uint64_t, const char*> cases[] = {{0, "0"},
                                                         {1, "1"},
                                                         {0xA, "A"},
                                                         {0xF, "F"},
                                                         {0x10, "10"},
                                                         {0x1F, "1F"},
                                                         {0xABCDEF, "ABCDEF"},
                                                         {0x10000, "10000"},
                                                         {0x123456789ABCDEF0, "123456789ABCDEF0"},
                                                         {UINT64_MAX, "FFFFFFFFFFFFFFFF"}};
  // Each pair is checked three ways: formatted as a string, as the view from HandleTextOf, and
  // parsed back to the number.
  for (auto [handle, text] : cases) {
    EXPECT_EQ(FormatHandle(handle), text);
    EXPECT_EQ(std::string_view(HandleTextOf(handle)), text);
    EXPECT_EQ(ParseHandle(text), handle);
  }
}

}  // namespace
}  // namespace tabulo::drawing
