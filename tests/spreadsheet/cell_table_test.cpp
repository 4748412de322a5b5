/*
 * CellTable is checked here as a sorted map from CellRef to Cell. Whatever the order of inserting,
 * iteration goes row by row and left to right within a row. On thousands of random keys, its
 * inserts, look-ups and lower bounds agree with a std::map. Further tests cover look-ups of
 * unlisted cells, emplace leaving a listed cell alone, clearing, and a reference into one row
 * surviving hundreds of inserts into others.
 */
#include "spreadsheet/model/cell_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include "spreadsheet/model/workbook.h"

namespace tabulo::spreadsheet {
namespace {

using ::testing::ElementsAre;

// Collects the keys in iteration order so the order can be checked with ElementsAre.
std::vector<CellRef> Places(const CellTable& table) {
  std::vector<CellRef> places;
  for (const auto& [at, cell] : table) places.push_back(at);
  return places;
}

// A numeric cell with format index 0.
Cell Number(double v) {
  return Cell{v, 0, false};
}

// Cells listed in any order come back row by row, each row left to right, across
// gaps of columns, of rows and of whole pages of rows.
TEST(CellTable, WalksRowMajorWhateverTheOrderOfListing) {
  CellTable table;
  // The corner cell kMaxRows, kMaxColumns goes in third yet must come out last, and {64, 9} must
  // come before {65, 1} because rows sort before columns.
  for (CellRef at : {CellRef{3, 2}, CellRef{1, 5}, CellRef{kMaxRows, kMaxColumns}, CellRef{3, 1},
                     CellRef{1, 1}, CellRef{200, 7}, CellRef{65, 1}, CellRef{64, 9}})
    table.emplace(at, Number(at.row));
  EXPECT_THAT(Places(table), ElementsAre(CellRef{1, 1}, CellRef{1, 5}, CellRef{3, 1}, CellRef{3, 2},
                                         CellRef{64, 9}, CellRef{65, 1}, CellRef{200, 7},
                                         CellRef{kMaxRows, kMaxColumns}));
  EXPECT_EQ(table.size(), 8u);
}

// The same answers as an ordered map over random listings, look-ups and bounds.
TEST(CellTable, AnswersAsAnOrderedMapDoes) {
  // A fixed seed keeps the random listings the same on every run.
  std::mt19937 random(16);
  std::uniform_int_distribution<std::int32_t> row(1, 300), column(1, 60);
  CellTable table;
  std::map<CellRef, double> model;
  for (int i = 0; i < 3000; ++i) {
    const CellRef at{row(random), column(random)};
    const double v = i;
    // emplace must report a duplicate exactly when std::map does; 3000 keys over 300 x 60 places
    // make repeats likely.
    const bool added = table.emplace(at, Number(v)).second;
    EXPECT_EQ(added, model.emplace(at, v).second);
    if (i % 7 == 0) {
      table[at].value = -v;
      model[at] = -v;
    }
  }
  ASSERT_EQ(table.size(), model.size());
  auto expected = model.begin();
  for (const auto& [at, cell] : table) {
    ASSERT_NE(expected, model.end());
    EXPECT_EQ(at, expected->first);
    EXPECT_EQ(std::get<double>(cell.value), expected->second);
    ++expected;
  }
  for (int i = 0; i < 3000; ++i) {
    // Subtracting 1 can reach row 0, which no cell has, so count and lower_bound are also tried
    // below the first row.
    const CellRef at{row(random) - 1, column(random)};
    EXPECT_EQ(table.count(at), model.count(at)) << at.row << "," << at.column;
    auto bound = table.lower_bound(at);
    auto modelBound = model.lower_bound(at);
    if (modelBound == model.end()) {
      EXPECT_EQ(bound, table.end());
    } else {
      ASSERT_NE(bound, table.end());
      EXPECT_EQ(bound->first, modelBound->first);
    }
  }
}

TEST(CellTable, FindsListedCellsOnly) {
  CellTable table;
  const CellTable& view = table;
  EXPECT_EQ(view.find({1, 1}), view.end());
  EXPECT_EQ(view.get({1, 1}), nullptr);
  EXPECT_THROW(view.at({1, 1}), std::out_of_range);

  table[{2, 3}] = Number(5);
  EXPECT_EQ(table.find({2, 3})->first, (CellRef{2, 3}));
  EXPECT_EQ(std::get<double>(view.at({2, 3}).value), 5.0);
  EXPECT_EQ(view.find({2, 4}), view.end());
  EXPECT_EQ(view.find({3, 3}), view.end());
  EXPECT_EQ(view.find({kMaxRows, 3}), view.end());
  EXPECT_FALSE(table.emplace({2, 3}, Number(6)).second);  // a listed cell stays as it is
  EXPECT_EQ(std::get<double>(view.at({2, 3}).value), 5.0);

  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.begin(), table.end());
}

// Cells of other rows stay where they are while a row grows.
TEST(CellTable, KeepsOtherRowsInPlaceWhenARowGrows) {
  CellTable table;
  // The reference is taken before row 2 grows to 100 cells and 498 more rows are added, and it
  // must still point at the stored cell afterwards.
  Cell& kept = table[{1, 1}];
  kept.value = 1.0;
  for (std::int32_t c = 1; c <= 100; ++c) table[{2, c}] = Number(c);
  for (std::int32_t r = 3; r <= 500; ++r) table[{r, 1}] = Number(r);
  EXPECT_EQ(&kept, &table.at({1, 1}));
}

}  // namespace
}  // namespace tabulo::spreadsheet
