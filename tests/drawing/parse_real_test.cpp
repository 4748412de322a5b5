/*
 * Checks that ParseReal gives bit-for-bit the same double, or the same refusal, as a reference
 * reader built on std::from_chars. It is run over a list of edge-case texts and then 400,000
 * random plain decimals. Reference trims blanks, drops one leading '+', and accepts the text only
 * when from_chars uses up every character left. ExpectSame first checks that both readers agree on
 * whether the text is accepted, then compares the raw bits of the two results.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "base/text.h"
#include "drawing/dxf_tag.h"

namespace tabulo::drawing {
namespace {

// How a real was read before the short cut for plain decimals: blanks and a '+'
// taken off, the rest through from_chars.
std::optional<double> Reference(std::string_view text) {
  // The left side is trimmed with base::kBlanks, but the right side only of space, tab and CR, so
  // "1.5\r" reads as 1.5.
  text = base::TrimRight(base::TrimLeft(text, base::kBlanks), " \t\r");
  // Only one '+' is taken off, so "+-2.5" is left as "-2.5", which from_chars reads as -2.5.
  // ParseReal must accept it in the same way.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end-pointer test rejects trailing text: "1.2.3" stops at the second point, and "1,5" stops
  // at the comma.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

// Results are compared as raw bits rather than with ==, so 0.0 and -0.0 count as different and
// must match exactly.
std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void ExpectSame(const std::string& text) {
  const std::optional<double> expected = Reference(text);
  const std::optional<double> got = ParseReal(text);
  // Agreement on has_value is asserted first, so the dereference below is only reached when both
  // sides hold a value.
  ASSERT_EQ(got.has_value(), expected.has_value()) << "for '" << text << "'";
  if (expected) {
    ASSERT_EQ(Bits(*got), Bits(*expected)) << "for '" << text << "'";
  }
}

TEST(ParseReal, ReadsAsFromChars) {
  // The list covers signs, the 2^53 boundary where 9007199254740993 stops being exact, integers
  // too long for a 64-bit type, long runs of places, blanks, exponents, a bare point, and
  // non-decimal forms.
  const char* const texts[] = {"0",
                               "-0",
                               "0.0",
                               "-0.0",
                               "43.125",
                               "-15.0",
                               "7.15",
                               "0.1",
                               "0.30000000000000004",
                               "9007199254740992",
                               "9007199254740993",
                               "-9007199254740993.0",
                               "1234567890123456789",
                               "12345678901234567890",
                               "0.00000000000000000000001",
                               "0.0000000000000000000001",
                               "000000000000000000000.5",
                               " 1.5",
                               "1.5 ",
                               "1.5\r",
                               "+2.5",
                               "+-2.5",
                               "1e5",
                               "1.5E-3",
                               "5.",
                               ".5",
                               "-.5",
                               "-",
                               "",
                               "1.2.3",
                               "1,5",
                               "inf",
                               "nan",
                               "0x10"};
  for (const char* text : texts) ExpectSame(text);
}

TEST(ParseReal, RandomDecimalsReadAsFromChars) {
  // Integer parts and places of every length around the short cut's limits
  // (2^53, nineteen digits, 22 places), with and without a sign.
  std::mt19937_64 random(53);
  auto digits = [&](int count) {
    std::string text;
    // Digits are drawn independently, so leading zeros can occur, for example "007.25".
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 400000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    // The integer part has 1 to 18 digits and a sign half the time; the code below adds 0 to 24
    // places, with no point when it draws 0.
    text += digits(static_cast<int>(random() % 18) + 1);
    const int places = static_cast<int>(random() % 25);
    if (places > 0) text += "." + digits(places);
    ExpectSame(text);
  }
}

}  // namespace
}  // namespace tabulo::drawing
