// Border lines: which edges become lines, in which order and direction, and with
// which colour.
#include <gtest/gtest.h>

#include "export_fixture.h"

namespace tabulo::exporting::test {
namespace {

using Lines = std::vector<std::string>;

// Applies WithBorder once per index, all with the same colour and style; an empty list leaves a
// default CellFormat.
CellFormat Edges(std::initializer_list<std::int32_t> indexes, std::int32_t colorIndex,
                 std::int32_t style = xl::kContinuous) {
  CellFormat format;
  for (std::int32_t index : indexes) format = WithBorder(format, index, colorIndex, style);
  return format;
}

class BorderTest : public ExportTest {
 protected:
  // The first setting is false, so lines carry colour indexes. ColoursByLayerReadNoColourIndex
  // switches it to true.
  BorderTest() { useSettings(false, 2.5, true); }
};

TEST_F(BorderTest, SingleCellGivesFourEdgesInOrder) {
  // Boxed(3) gives all four edges. The order is top, right, bottom, left: the bottom runs right to
  // left, but the left runs top to bottom.
  exportSheet(SheetBuilder().format(1, 1, Boxed(3)).rowHeight(1, 15).build());
  // Colour index 3 is ACI 1.
  EXPECT_EQ(blockEntities(),
            (Lines{"LINE (0, 0) -> (48, 0) color 1", "LINE (48, 0) -> (48, -15) color 1",
                   "LINE (48, -15) -> (0, -15) color 1", "LINE (0, 0) -> (0, -15) color 1"}));
}

TEST_F(BorderTest, ColoursByLayerReadNoColourIndex) {
  useSettings(true, 2.5, true);
  exportSheet(SheetBuilder().format(1, 1, Boxed(3)).rowHeight(1, 15).build());
  EXPECT_EQ(blockEntities(),
            (Lines{"LINE (0, 0) -> (48, 0) color 256", "LINE (48, 0) -> (48, -15) color 256",
                   "LINE (48, -15) -> (0, -15) color 256", "LINE (0, 0) -> (0, -15) color 256"}));
  // The call log is dumped only when the check fails.
  EXPECT_FALSE(log->called("colorindex")) << log->dump();
  EXPECT_FALSE(log->called("color"));
}

TEST_F(BorderTest, UpperCellsBottomEdgeStandsForTheLowerCellsTop) {
  // With no height set, row 1 spans 0 to -12.75 and row 2 spans -12.75 to -25.5.
  exportSheet(SheetBuilder().format(1, 1, Boxed(3)).format(2, 1, Boxed(5)).build());
  EXPECT_EQ(
      blockEntities(),
      (Lines{"LINE (0, 0) -> (48, 0) color 1", "LINE (48, 0) -> (48, -12.75) color 1",
             "LINE (48, -12.75) -> (0, -12.75) color 1", "LINE (0, 0) -> (0, -12.75) color 1",
             // A2: no top edge of its own.
             "LINE (48, -12.75) -> (48, -25.5) color 5", "LINE (48, -25.5) -> (0, -25.5) color 5",
             "LINE (0, -12.75) -> (0, -25.5) color 5"}));
}

TEST_F(BorderTest, NeighbourRules) {
  // Each case gets a fresh drawing, so one case's lines cannot appear in the next case's block.
  struct Case {
    const char* name;
    Workbook book;
    Lines expected;
  } cases[] = {
      {"top edge drawn when the cell above has no bottom edge",
       SheetBuilder().format(2, 1, Edges({xl::kEdgeTop}, 5)).build(),
       {"LINE (0, -12.75) -> (48, -12.75) color 5"}},
      {"left cell's right edge wins over the right cell's left edge",
       SheetBuilder()
           .format(1, 1, Edges({xl::kEdgeRight}, 3))
           .format(1, 2, Edges({xl::kEdgeLeft}, 5))
           .build(),
       {"LINE (48, 0) -> (48, -12.75) color 1"}},
      {"left edge drawn when the left cell has no right edge",
       SheetBuilder().format(1, 2, Edges({xl::kEdgeLeft}, 5)).build(),
       {"LINE (48, 0) -> (48, -12.75) color 5"}},
      {"lower cell's top edge yields to the upper cell's bottom edge whatever its style",
       SheetBuilder()
           .format(1, 1, Edges({xl::kEdgeBottom}, 3, xl::kDouble))
           .format(2, 1, Edges({xl::kEdgeTop}, 5, xl::kDash))
           .build(),
       {"LINE (48, -12.75) -> (0, -12.75) color 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newDrawing();
    exportSheet(c.book);
    EXPECT_EQ(blockEntities(), c.expected);
  }
}

TEST_F(BorderTest, MergedAreaOutlineCellByCellAndOneDiagonalFromTheAnchor) {
  // The outline comes from each cell's own edges, taken in cell order. A1's falling diagonal spans
  // the whole area, from (0, 0) to (96, -25.5).
  exportSheet(SheetBuilder()
                  .format(1, 1, Edges({xl::kEdgeTop, xl::kEdgeLeft, xl::kDiagonalDown}, 3))
                  .format(1, 2, Edges({xl::kEdgeTop, xl::kEdgeRight}, 3))
                  .format(2, 1, Edges({xl::kEdgeBottom, xl::kEdgeLeft}, 3))
                  // A diagonal on a covered cell is not drawn.
                  .format(2, 2, Edges({xl::kEdgeBottom, xl::kEdgeRight, xl::kDiagonalUp}, 3))
                  .merge("A1:B2")
                  .build());
  EXPECT_EQ(
      blockEntities(),
      (Lines{"LINE (0, 0) -> (48, 0) color 1", "LINE (0, 0) -> (0, -12.75) color 1",
             "LINE (0, 0) -> (96, -25.5) color 1", "LINE (48, 0) -> (96, 0) color 1",
             "LINE (96, 0) -> (96, -12.75) color 1", "LINE (48, -25.5) -> (0, -25.5) color 1",
             "LINE (0, -12.75) -> (0, -25.5) color 1", "LINE (96, -12.75) -> (96, -25.5) color 1",
             "LINE (96, -25.5) -> (48, -25.5) color 1"}));
}

TEST_F(BorderTest, EdgesInsideAMergedAreaDrawNothing) {
  // "All borders", then A1:C2 merged: every cell keeps its four edges, yet the area
  // shows its outline only (A3 below it stays a boxed cell of its own).
  SheetBuilder sheet;
  // A 3 x 3 grid of boxed cells; only rows 1 and 2 are merged below.
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t c = 1; c <= 3; ++c) sheet.format(r, c, Boxed(3));
  exportSheet(sheet.merge("A1:C2").build());
  EXPECT_EQ(
      blockEntities(),
      (Lines{
          // Row 1: A1 top and left, B1 top, C1 top and right.
          "LINE (0, 0) -> (48, 0) color 1", "LINE (0, 0) -> (0, -12.75) color 1",
          "LINE (48, 0) -> (96, 0) color 1", "LINE (96, 0) -> (144, 0) color 1",
          "LINE (144, 0) -> (144, -12.75) color 1",
          // Row 2: A2 bottom and left, B2 bottom, C2 right and bottom.
          "LINE (48, -25.5) -> (0, -25.5) color 1", "LINE (0, -12.75) -> (0, -25.5) color 1",
          "LINE (96, -25.5) -> (48, -25.5) color 1", "LINE (144, -12.75) -> (144, -25.5) color 1",
          "LINE (144, -25.5) -> (96, -25.5) color 1",
          // Row 3: unmerged cells, their tops drawn by row 2's bottoms.
          "LINE (48, -25.5) -> (48, -38.25) color 1", "LINE (48, -38.25) -> (0, -38.25) color 1",
          "LINE (0, -25.5) -> (0, -38.25) color 1", "LINE (96, -25.5) -> (96, -38.25) color 1",
          "LINE (96, -38.25) -> (48, -38.25) color 1", "LINE (144, -25.5) -> (144, -38.25) color 1",
          "LINE (144, -38.25) -> (96, -38.25) color 1"}));
}

TEST_F(BorderTest, RisingDiagonalStartsTopRight) {
  // Both diagonals on one cell: the falling diagonal comes first, from top-left, and the rising
  // one follows, from top-right. Index 10 comes out as colour 96.
  exportSheet(SheetBuilder().format(1, 1, Edges({xl::kDiagonalUp, xl::kDiagonalDown}, 10)).build());
  EXPECT_EQ(blockEntities(), (Lines{"LINE (0, 0) -> (48, -12.75) color 96",
                                    "LINE (48, 0) -> (0, -12.75) color 96"}));
}

TEST_F(BorderTest, AutomaticColourIsByBlock) {
  // The automatic colour index gives colour 0.
  exportSheet(SheetBuilder().format(1, 1, Edges({xl::kEdgeTop}, xl::kColorIndexAutomatic)).build());
  EXPECT_EQ(blockEntities(), (Lines{"LINE (0, 0) -> (48, 0) color 0"}));
}

TEST_F(BorderTest, ZeroHeightRowStillGivesItsSideLines) {
  exportSheet(SheetBuilder()
                  .format(1, 1, Edges({xl::kEdgeLeft, xl::kEdgeRight}, 3))
                  .rowHeight(1, 0)
                  .build());
  // With zero height, both sides become zero-length lines but are still written, the right side
  // before the left.
  EXPECT_EQ(blockEntities(),
            (Lines{"LINE (48, 0) -> (48, 0) color 1", "LINE (0, 0) -> (0, 0) color 1"}));
}

TEST_F(BorderTest, AFailingBorderEndsOnlyThatCell) {
  // A1's right edge cannot be read: A1 keeps its top line and loses the rest,
  // its text included; B1 is drawn in full.
  log->failWhen({"Item", "cells.item(1, 1).borders", std::nullopt, 2}, "Unable to get the border.");
  exportSheet(SheetBuilder().value(1, 1, "lost", Boxed(3)).format(1, 2, Boxed(3)).build());
  EXPECT_EQ(
      blockEntities(),
      (Lines{"LINE (0, 0) -> (48, 0) color 1", "LINE (48, 0) -> (96, 0) color 1",
             "LINE (96, 0) -> (96, -12.75) color 1", "LINE (96, -12.75) -> (48, -12.75) color 1"}));
  // The failure is not shown to the user: no error box is logged.
  EXPECT_EQ(ui->EntriesStartingWith("ErrorBox"), Lines{});
}

}  // namespace
}  // namespace tabulo::exporting::test
