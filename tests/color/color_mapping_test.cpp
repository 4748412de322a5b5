#include "color/color_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace tabulo::color {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb FromHex(std::int32_t rgb) {
  return {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
}

// The colour the drawing host shows for `aci` (1..255), from the rule its palette
// follows: 1..9 fixed colours; 10..249 24 hues in 15-degree steps from red, each
// in five values (255, 165, 127, 76, 38), the even index at full saturation and
// the odd one at half; 250..255 six greys.
Rgb AciColour(int aci) {
  static constexpr Rgb kFixed[] = {{255, 0, 0},     {255, 255, 0},   {0, 255, 0},
                                   {0, 255, 255},   {0, 0, 255},     {255, 0, 255},
                                   {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  if (aci < 10) return kFixed[aci - 1];
  if (aci >= 250) {
    static constexpr int kGreys[] = {51, 80, 105, 130, 190, 255};
    const int grey = kGreys[aci - 250];
    return {grey, grey, grey};
  }
  static constexpr double kValues[] = {255, 165, 127, 76, 38};
  const double value = kValues[(aci % 10) / 2];
  const double saturation = aci % 2 == 0 ? 1.0 : 0.5;
  const double sector = ((aci / 10) - 1) * 15 / 60.0;  // hue in sixths of the wheel
  const double chroma = value * saturation;
  const double x = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
  const double low = value - chroma;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(sector)) {
    case 0:
      r = chroma, g = x;
      break;
    case 1:
      r = x, g = chroma;
      break;
    case 2:
      g = chroma, b = x;
      break;
    case 3:
      g = x, b = chroma;
      break;
    case 4:
      r = x, b = chroma;
      break;
    default:
      r = chroma, b = x;
      break;
  }
  return {static_cast<int>(r + low), static_cast<int>(g + low), static_cast<int>(b + low)};
}

double Distance(Rgb a, Rgb b) {
  return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

TEST(ExcelColorTable, RecordsAreInPaletteOrder) {
  for (int k = 1; k <= 56; ++k) EXPECT_EQ(ExcelColorTable[k - 1].ExcelIndex, k);
}

// The ACI column checked against the Rgb column: each palette colour exports as
// a drawing colour close to it (the dark entries take the host's darker shade of
// their hue, the pale ones its pale grey, hence the loose bound). A mistyped or
// shifted ACI lands on another hue or value and fails. Black exports as ByBlock.
TEST(ExcelColorTable, EachAciDrawsCloseToItsPaletteColour) {
  EXPECT_EQ(ExcelColorTable[0].Aci, 0);
  for (const TExcelColor& record : ExcelColorTable) {
    if (record.ExcelIndex == 1) continue;
    SCOPED_TRACE(record.ExcelIndex);
    ASSERT_GE(record.Aci, 1);
    ASSERT_LE(record.Aci, 255);
    EXPECT_LE(Distance(AciColour(record.Aci), FromHex(record.Rgb)), 100.0);
  }
}

// The colour rule above against colours the host documents.
TEST(ExcelColorTable, AciColourRuleMatchesKnownColours) {
  struct Case {
    int aci;
    std::int32_t rgb;
  };
  const Case cases[] = {{1, 0xFF0000},   {7, 0xFFFFFF},   {10, 0xFF0000},  {11, 0xFF7F7F},
                        {30, 0xFF7F00},  {40, 0xFFBF00},  {98, 0x002600},  {140, 0x00BFFF},
                        {150, 0x007FFF}, {161, 0x7F9FFF}, {250, 0x333333}, {254, 0xBEBEBE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aci);
    const Rgb expected = FromHex(c.rgb), actual = AciColour(c.aci);
    EXPECT_LE(Distance(actual, expected), 1.0);
  }
}

TEST(AciToExcelTable, DerivationRuleRebuildsItExactly) {
  std::array<std::uint8_t, 256> derived;
  derived.fill(1);
  std::set<int> named;
  for (const TExcelColor& record : ExcelColorTable) {
    derived[record.Aci] = static_cast<std::uint8_t>(record.ExcelIndex);
    named.insert(record.Aci);
  }
  EXPECT_EQ(named.size(), 42u);
  for (int a = 0; a < 256; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(AciToExcelTable[a], derived[a]);
    EXPECT_GE(AciToExcelTable[a], 1);
    EXPECT_LE(AciToExcelTable[a], 56);
  }
}

TEST(ColorLookups, RoundTripReturnsLastMemberOfSharedGroups) {
  const std::map<int, int> sharedNotLast = {{2, 19},  {5, 32},  {6, 27},  {7, 26},  {8, 28},
                                            {9, 30},  {11, 25}, {13, 29}, {14, 31}, {18, 54},
                                            {20, 35}, {24, 35}, {34, 35}, {45, 46}};
  for (int k = 1; k <= 56; ++k) {
    SCOPED_TRACE(k);
    auto it = sharedNotLast.find(k);
    int expected = it == sharedNotLast.end() ? k : it->second;
    EXPECT_EQ(ExcelColorForAci(AciForExcelColor(k)), expected);
  }
}

TEST(AciForExcelColor, UsesLowByteAndFallsBackToRecordOne) {
  struct Case {
    std::int32_t index;
    std::int32_t aci;
  };
  const std::vector<Case> cases = {
      {1, 0},   {2, 7},   {56, 250}, {-4105, 0}, {-4142, 0},     {0, 0},        {57, 0},
      {255, 0}, {257, 0}, {300, 40}, {256, 0},   {256 + 44, 40}, {-256 + 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(AciForExcelColor(c.index), c.aci);
  }
}

TEST(ExcelColorForAci, UsesLowByteAndUnnamedAciGiveBlack) {
  struct Case {
    std::int32_t aci;
    int excel;
  };
  const std::vector<Case> cases = {
      {0, 1},    {256, 1},  {7, 19}, {10, 1},  {12, 1}, {64, 1},  {255, 1},
      {254, 35}, {250, 56}, {1, 3},  {257, 3}, {-1, 1}, {-6, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aci);
    EXPECT_EQ(ExcelColorForAci(c.aci), c.excel);
  }
}

}  // namespace
}  // namespace tabulo::color
