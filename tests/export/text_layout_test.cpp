// The pure rules of the cell text: blank test, content string, alignment classes
// and the attachment table.
#include <gtest/gtest.h>

#include "contract/host_contract.h"
#include "export/cell_text.h"
#include "export/text_anchor.h"

namespace tabulo::exporting {
namespace {

using automation::Currency;

// Text is blank when no byte is above 32, which covers the empty string and the control bytes 1
// and 31. Any printable character, including the two-byte non-ASCII text, makes it non-blank.
TEST(CellTextRulesTest, BlankMeansNothingAboveCode32) {
  for (std::string_view text : {std::string_view(""), std::string_view("   "),
                                std::string_view("\t\n\r "), std::string_view(" \x01\x1f", 3)})
    EXPECT_TRUE(IsBlankText(text)) << '"' << text << '"';
  for (std::string_view text : {"  word  ", "0", "\xc3\xa9", "-"})
    EXPECT_FALSE(IsBlankText(text)) << '"' << text << '"';
}

// The "\f<font>;" prefix appears only when a font is given. Each "\n" becomes "\P" and a "\r"
// stays as it is. Backslashes and braces in the text, and a semicolon in the font name, pass
// through unchanged.
TEST(CellTextRulesTest, ContentStringWritesLineFeedsAsParagraphsAndNothingElse) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> font;
    std::string_view expected;
  } cases[] = {
      {"Total\nSum", "MS Sans Serif", "\\fMS Sans Serif;Total\\PSum"},
      {"Total\nSum", std::nullopt, "Total\\PSum"},
      {"first\r\nsecond", std::nullopt, "first\r\\Psecond"},
      {"  word  ", std::nullopt, "  word  "},
      {"a\\b{c}", "Font;Name", "\\fFont;Name;a\\b{c}"},
      {"\n\n", std::nullopt, "\\P\\P"},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentString(c.text, c.font), c.expected) << c.text;
}

// Explicit left, centre and right map directly, and the other listed alignments give None. General
// is Right only when the text, with spaces trimmed, reads as a number using the given separator. A
// sign, an exponent, a lone separator or "1E" still count, but thousands separators, percent,
// dates, units, a leading tab or the other separator give Left.
TEST(CellTextRulesTest, HorizontalClassOfGeneralDependsOnTheShownText) {
  struct Case {
    std::int32_t alignment;
    std::string_view text;
    char separator;
    HorizontalClass expected;
  } cases[] = {
      {xl::kHAlignLeft, "12.5", '.', HorizontalClass::Left},
      {xl::kHAlignCenter, "x", '.', HorizontalClass::Centre},
      {xl::kHAlignRight, "x", '.', HorizontalClass::Right},
      {xl::kHAlignGeneral, "12.5", '.', HorizontalClass::Right},
      {xl::kHAlignGeneral, " -1.5E+3 ", '.', HorizontalClass::Right},
      {xl::kHAlignGeneral, ".", '.', HorizontalClass::Right},
      {xl::kHAlignGeneral, "1E", '.', HorizontalClass::Right},
      {xl::kHAlignGeneral, "12,5", ',', HorizontalClass::Right},
      {xl::kHAlignGeneral, "12.5", ',', HorizontalClass::Left},
      {xl::kHAlignGeneral, "1,250.00", '.', HorizontalClass::Left},
      {xl::kHAlignGeneral, "12%", '.', HorizontalClass::Left},
      {xl::kHAlignGeneral, "12/05/2020", '.', HorizontalClass::Left},
      {xl::kHAlignGeneral, "7 kg", '.', HorizontalClass::Left},
      {xl::kHAlignGeneral, "\t12", '.', HorizontalClass::Left},
      {5, "12", '.', HorizontalClass::None},      // fill
      {-4130, "12", '.', HorizontalClass::None},  // justify
      {7, "12", '.', HorizontalClass::None},      // centre across selection
      {-4117, "12", '.', HorizontalClass::None},  // distributed
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyHorizontal(c.alignment, c.text, c.separator), c.expected)
        << c.alignment << " \"" << c.text << "\" '" << c.separator << "'";
}

// Currency keeps four decimals, so 19500 is 1.95. Left is 48 + 1.95 = 49.95, right is 144 − 1.95 =
// 142.05, and centre is 96. Top is −15 − 2.34 = −17.34, bottom is −45 + 2.34 = −42.66, and middle
// is −30. Points run from 1 to 9, top-left to bottom-right.
TEST(CellTextRulesTest, AttachmentTableWithMarginsOfA10PointFont) {
  // Rectangle 48..144 by -15..-45; mx = 1.95, my = 2.34.
  const TextRect rect{48, -15, 144, -45};
  const Currency mx{19500}, my{23400};
  using H = HorizontalClass;
  struct Case {
    std::int32_t vertical;
    H horizontal;
    std::optional<std::int32_t> point;
    double x, y;
  } cases[] = {
      {xl::kVAlignTop, H::Left, 1, 49.95, -17.34},
      {xl::kVAlignTop, H::Centre, 2, 96, -17.34},
      {xl::kVAlignTop, H::Right, 3, 142.05, -17.34},
      {xl::kVAlignCenter, H::Left, 4, 49.95, -30},
      {xl::kVAlignCenter, H::Centre, 5, 96, -30},
      {xl::kVAlignCenter, H::Right, 6, 142.05, -30},
      {xl::kVAlignBottom, H::Left, 7, 49.95, -42.66},
      {xl::kVAlignBottom, H::Centre, 8, 96, -42.66},
      {xl::kVAlignBottom, H::Right, 9, 142.05, -42.66},
      // No row matches: attachment point 7 stays, the point moves inside the cell.
      {xl::kVAlignBottom, H::None, std::nullopt, 49.95, -42.66},
      {xl::kVAlignTop, H::None, std::nullopt, 49.95, -42.66},
      {-4130, H::Left, std::nullopt, 49.95, -42.66},   // vertical justify
      {-4117, H::Right, std::nullopt, 49.95, -42.66},  // vertical distributed
  };
  for (const Case& c : cases) {
    TextAnchor anchor = AnchorText(c.vertical, c.horizontal, rect, mx, my);
    EXPECT_EQ(anchor.attachmentPoint, c.point) << c.vertical << "/" << int(c.horizontal);
    EXPECT_EQ(anchor.insertion, (automation::Point3{c.x, c.y, 0}))
        << c.vertical << "/" << int(c.horizontal);
  }
}

// The centre uses only the rectangle's doubles, so the Currency margins play no part in it.
TEST(CellTextRulesTest, CentreIsPlainDoubleArithmetic) {
  // (0.1 + 0.2) / 2 in doubles, not a rounded fixed-point value.
  TextAnchor anchor = AnchorText(xl::kVAlignCenter, HorizontalClass::Centre, {0.1, 0.2, 0.2, 0.1},
                                 Currency{19500}, Currency{23400});
  EXPECT_EQ(anchor.insertion.x, (0.1 + 0.2) / 2);
  EXPECT_EQ(anchor.insertion.y, (0.2 + 0.1) / 2);
}

}  // namespace
}  // namespace tabulo::exporting
