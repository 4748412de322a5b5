// Small pure rules of the walk and the table block.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "export/cell_walk.h"
#include "export/table_block.h"

namespace tabulo::exporting {
namespace {

// The cases expect Unmerged when the area is the cell alone, Anchor when the cell is the area's
// first cell, and Covered for any other cell of the area. "$b$2" does not match the area's "$B$2",
// so it is treated as Covered rather than Anchor.
TEST(GridRulesTest, CellKindFromTheAddresses) {
  struct Case {
    std::string_view cell, area;
    CellKind kind;
  } cases[] = {
      {"$B$2", "$B$2", CellKind::Unmerged},     {"$B$2", "$B$2:$D$3", CellKind::Anchor},
      {"$C$2", "$B$2:$D$3", CellKind::Covered}, {"$D$3", "$B$2:$D$3", CellKind::Covered},
      {"$b$2", "$B$2:$D$3", CellKind::Covered},  // compared case-sensitively
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyCell(c.cell, c.area), c.kind) << c.cell;
}

// Columns are counted from letters: AA is 27 and XFD is 16384. The dollar signs are optional. An
// empty address, a trailing colon, row 0, a whole-row reference with no column letters, and
// trailing text are all refused.
TEST(GridRulesTest, AreaSpanFromTheAddress) {
  struct Case {
    std::string_view address;
    std::optional<std::array<std::int32_t, 4>> span;  // first row, column, last row, column
  } cases[] = {
      {"$B$2", std::array{2, 2, 2, 2}},
      {"$B$2:$D$3", std::array{2, 2, 3, 4}},
      {"$AA$10:$XFD$1048576", std::array{10, 27, 1048576, 16384}},
      {"B2:D3", std::array{2, 2, 3, 4}},
      {"", std::nullopt},
      {"$B$2:", std::nullopt},
      {"$B$0", std::nullopt},
      {"$2:$3", std::nullopt},
      {"$B$2:$D$3x", std::nullopt},
  };
  // The presence check is an ASSERT, so the four numbers are only compared once both sides agree
  // that the address parsed.
  for (const Case& c : cases) {
    std::optional<AreaSpan> span = ParseAreaSpan(c.address);
    ASSERT_EQ(span.has_value(), c.span.has_value()) << c.address;
    if (!span) continue;
    EXPECT_EQ((std::array{span->firstRow, span->firstColumn, span->lastRow, span->lastColumn}),
              *c.span)
        << c.address;
  }
}

// Both values are compared as exact doubles and match outputScale / 7.8. For example, 2.5 / 7.8 is
// 0.32051282051282054, and 7.8 gives exactly 1.
TEST(GridRulesTest, InsertScaleDrawsA12PointFontOutputScaleHigh) {
  EXPECT_EQ(InsertScale(2.5), 0.32051282051282054);
  EXPECT_EQ(InsertScale(7.8), 1.0);
}

// Numbers below 100 are zero-padded to three digits, and larger numbers are written in full
// without being cut.
TEST(GridRulesTest, TableBlockNamesHaveAtLeastThreeDigits) {
  EXPECT_EQ(TableBlockName(1), "TabuloBk001");
  EXPECT_EQ(TableBlockName(42), "TabuloBk042");
  EXPECT_EQ(TableBlockName(999), "TabuloBk999");
  EXPECT_EQ(TableBlockName(1000), "TabuloBk1000");
  EXPECT_EQ(TableBlockName(123456), "TabuloBk123456");
}

}  // namespace
}  // namespace tabulo::exporting
