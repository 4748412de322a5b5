/*
 * Tests the small value helpers the DXF reader and writer use: the high-byte check, the
 * plain-decimal check, newline search and the fast group-code reader. Each one is run at every
 * length and position up to a bound, or over a table of accepted and refused inputs. The fast
 * reader is also checked against the general ParseGroupCode path it stands in for.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/dxf_values.h"

namespace tabulo::drawing {
namespace {

TEST(DxfValues, IsAsciiSeesAHighByteAnywhere) {
  // Every length up to 40 and every position are tried, so no stretch of the scan, start, middle
  // or tail, goes unchecked.
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string plain(size, 'a');
    EXPECT_TRUE(IsAscii(plain)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string text = plain;
      // 0xC3 has the high bit set; a single one anywhere must make the text non-ASCII.
      text[at] = static_cast<char>(0xC3);
      EXPECT_FALSE(IsAscii(text)) << size << " " << at;
    }
  }
}

TEST(DxfValues, PlainDecimals) {
  // Accepted: an optional leading minus, then digits, with an optional fraction that has digits on
  // both sides of the point. No sign, exponent or blank is allowed, and the length limit is
  // between 24 and 25 characters.
  const std::pair<std::string, bool> cases[] = {{"-12.5", true},
                                                {"3", true},
                                                {"0.0", true},
                                                {"-0", true},
                                                {"", false},
                                                {"-", false},
                                                {"1.", false},
                                                {".5", false},
                                                {"-.5", false},
                                                {"1.2.3", false},
                                                {"+1", false},
                                                {"1e5", false},
                                                {" 1", false},
                                                {"1 ", false},
                                                {"--1", false},
                                                {"1-", false},
                                                {std::string(24, '7'), true},
                                                {std::string(25, '7'), false}};
  for (const auto& [text, plain] : cases) EXPECT_EQ(IsPlainDecimal(text), plain) << text;
}

TEST(DxfValues, FindNewlineFindsTheFirst) {
  // Bytes next to '\n' in value (0x0B, 0x09, 0x8A) must not be taken for it.
  for (std::size_t size = 0; size <= 40; ++size) {
    // NUL is among the fillers, so the search must go by its end pointer and not stop at a zero
    // byte.
    for (char filler : {'a', '\x0B', '\x09', '\x8A', '\0'}) {
      std::string text(size, filler);
      // Without a newline the result is nullptr, including for an empty range.
      EXPECT_EQ(FindNewline(text.data(), text.data() + size), nullptr) << size;
      for (std::size_t at = 0; at < size; ++at) {
        std::string line = text;
        line[at] = '\n';
        // A second newline right after the first checks that the first one is returned.
        if (at + 1 < size) line[at + 1] = '\n';
        EXPECT_EQ(FindNewline(line.data(), line.data() + size), line.data() + at)
            << size << " " << at;
      }
    }
  }
}

TEST(DxfValues, PlainGroupCodeLinesReadAsParseGroupCode) {
  // The whole line with its line end; false leaves the line to ParseGroupCode.
  const struct {
    const char* line;
    bool plain;
    int code;
  } cases[] = {
      {"  0\n", true, 0},       {" 10\n", true, 10},    {"999\n", true, 999},
      {" 1 \n", true, 1},       {"0\n", true, 0},       {"  10\n", true, 10},
      {"1071\r\n", true, 1071}, {" 100 \n", true, 100}, {"0010\n", true, 10},
      {"1072\n", false, 0},     {"00010\n", false, 0},  {"99999999999\n", false, 0},
      {"\t10\n", false, 0},     {"10\t\n", false, 0},   {"-5\n", false, 0},
      {"+5\n", false, 0},       {"10\r \n", false, 0},  {"1 0\n", false, 0},
      {"\n", false, 0},         {"   \n", false, 0},    {"10", false, 0},
      {"10\r", false, 0},
  };
  for (const auto& c : cases) {
    const std::string line = c.line;
    const char* p = line.data();
    int code = -1;
    // On success p moves past the line end; on failure it stays where it was, and the caller falls
    // back to ParseGroupCode. Up to four digits with blanks around them are accepted, so "0010"
    // passes and "00010" does not; values above 1071, tabs and a line with no '\n' are refused.
    const bool plain = ReadPlainGroupCode(p, line.data() + line.size(), code);
    EXPECT_EQ(plain, c.plain) << c.line;
    if (plain) {
      EXPECT_EQ(code, c.code) << c.line;
      EXPECT_EQ(p, line.data() + line.size()) << c.line;
      int parsed = -1;
      // The general parser must agree on the code once the '\n', any '\r' and surrounding blanks
      // are stripped.
      EXPECT_TRUE(ParseGroupCode(TrimBlanks(WithoutCr(line.substr(0, line.size() - 1))), parsed));
      EXPECT_EQ(parsed, code) << c.line;
    } else {
      EXPECT_EQ(p, line.data()) << c.line;
    }
  }
}

}  // namespace
}  // namespace tabulo::drawing
