/*
 * Tests base text helpers: trimming a character set or a predicate's characters from one or both
 * ends, HexDigit over all 256 byte values, ParseHex of one to eight hex digits into a uint32, and
 * case folding that changes only the ASCII letters A to Z in LowerCase, EqualsIgnoreCase and
 * StartsWithIgnoreCase.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace tabulo::base {
namespace {

TEST(TrimTest, TakesOffTheListedCharactersAtEachEnd) {
  const struct {
    // Each case gives the text, the characters to remove, and the expected results of trimming the
    // left end, the right end and both ends.
    std::string_view text, chars, left, right, both;
  } cases[] = {
      {" \ta b\t ", kBlanks, "a b\t ", " \ta b", "a b"},
      {"", kBlanks, "", "", ""},
      {" \t ", kBlanks, "", "", ""},
      {"x", kBlanks, "x", "x", "x"},
      {"\r\nx\r\n", kBlanks, "\r\nx\r\n", "\r\nx\r\n", "\r\nx\r\n"},  // not blanks
      {" x\r", " \t\r", "x\r", " x", "x"},
      {"\\\\key\\", "\\", "key\\", "\\\\key", "key"},
      {"\t x ", " ", "\t x ", "\t x", "\t x"},  // a tab is not a space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLeft(c.text, c.chars), c.left) << '"' << c.text << '"';
    EXPECT_EQ(TrimRight(c.text, c.chars), c.right) << '"' << c.text << '"';
    EXPECT_EQ(Trim(c.text, c.chars), c.both) << '"' << c.text << '"';
  }
}

TEST(TrimTest, APredicateChoosesWhatGoes) {
  // The length 8 is given so that the NUL inside the text is kept; the predicate trims every byte
  // up to and including the space, so NUL and 0x1F go too.
  const std::string_view text("\x01 \0word\x1f", 8);
  auto control = [](char ch) { return static_cast<unsigned char>(ch) <= ' '; };
  EXPECT_EQ(TrimIf(text, control), "word");
  EXPECT_EQ(TrimLeftIf(text, control), "word\x1f");
  // The right trim keeps 7 bytes, the inner NUL among them.
  EXPECT_EQ(TrimRightIf(text, control), std::string_view("\x01 \0word", 7));
  // Bytes of UTF-8 sequences are above 127 and never control characters.
  EXPECT_EQ(TrimIf(" \xc3\xa9 ", control), "\xc3\xa9");
}

// The expected value is 0 to 9 for digits, 10 to 15 for a to f and A to F, and -1 otherwise; bytes
// from 128 up may be negative chars and still expect -1.
TEST(HexDigitTest, EveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const char ch = static_cast<char>(byte);
    int expected = -1;
    if (ch >= '0' && ch <= '9') expected = byte - '0';
    if (ch >= 'a' && ch <= 'f') expected = byte - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') expected = byte - 'A' + 10;
    EXPECT_EQ(HexDigit(ch), expected) << byte;
  }
  // Each of the 16 upper-case digit characters maps back to its own index.
  for (int value = 0; value < 16; ++value)
    EXPECT_EQ(HexDigit(kUpperHexDigits[static_cast<std::size_t>(value)]), value);
}

TEST(ParseHexTest, OneToEightDigits) {
  const struct {
    std::string_view text;
    // Digits may be upper or lower case; a sign, a 0x prefix, spaces, other letters, an empty text
    // and a ninth digit are all refused.
    std::optional<std::uint32_t> value;
  } cases[] = {
      {"0", 0u},
      {"f", 15u},
      {"1F497d", 0x1F497Du},
      {"FFFFFFFF", 0xFFFFFFFFu},
      {"00000000", 0u},
      {"", std::nullopt},
      {"123456789", std::nullopt},  // more than 32 bits of digits
      {"12 4", std::nullopt},
      {"+12", std::nullopt},
      {"0x12", std::nullopt},
      {"1g", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHex(c.text), c.value) << '"' << c.text << '"';
}

TEST(CaseTest, OnlyAsciiLettersFold) {
  // Only A to Z change: the bytes of É stay, and '[' and '@', just outside A to Z, stay as they
  // are.
  EXPECT_EQ(LowerCase("AutoCAD.Application"), "autocad.application");
  EXPECT_EQ(LowerCase("\xc3\x89T\xc3\xa9"), "\xc3\x89t\xc3\xa9");  // É stays as it is
  EXPECT_EQ(LowerCase("[@Z`{"), "[@z`{");                          // neighbours of A-Z, a-z

  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"Tabulo", "tABULO", true},
      {"", "", true},
      {"Tabulo", "Tabul", false},
      {"\xc3\x89", "\xc3\xa9", false},  // no folding beyond ASCII
      {"@", "`", false},
      {"[", "{", false},
      {"*Model_Space", "*MODEL_SPACE", true},
  };
  // Each pair is checked in both orders, so an unequal length or a byte that does not fold fails
  // from either side.
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

TEST(CaseTest, StartsWithIgnoreCase) {
  EXPECT_TRUE(StartsWithIgnoreCase("***MENUGROUP=TABULO", "***menugroup="));
  // An empty prefix matches any text, and a prefix longer than the text never matches.
  EXPECT_TRUE(StartsWithIgnoreCase("General", ""));
  EXPECT_TRUE(StartsWithIgnoreCase("am/pm", "AM/PM"));
  EXPECT_FALSE(StartsWithIgnoreCase("AM/", "AM/PM"));
  EXPECT_FALSE(StartsWithIgnoreCase("xGeneral", "General"));
}

}  // namespace
}  // namespace tabulo::base
