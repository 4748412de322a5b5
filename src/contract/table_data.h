#pragma once
// The table data: extended data under the application "Tabulo" on the table
// reference, keeping the grid's row heights, column widths and merged areas so a
// load can rebuild the sheet. The export writes it, the load reads it back and
// the tabulo command lists it, all through this one type.
//
// Record layout (n = 4 + nRows + 2 × nCols + m items, group code / value):
//   0                                1001  "Tabulo"
//   1, 2                             1070  nRows, nCols
//   2 + i, i = 1..nRows              1040  rowheight of sheet row i (points)
//   2 + nRows + j, j = 1..nCols      1040  ColumnWidth of sheet column j (characters)
//   2 + nRows + nCols + j            1040  width of sheet column j (points)
//   3 + nRows + 2 × nCols + k        1000  merged area k, as $B$2:$D$3
//   n - 1                            1040  ColumnWidth / width of column 1
// nRows and nCols span the whole exported grid from A1 (the used range's last row
// and column), so a used range that does not start at A1 still loads back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "automation/dispatch.h"

namespace tabulo::contract {

// Group codes of the extended data items the record uses.
inline constexpr std::int16_t kXDataString = 1000;
inline constexpr std::int16_t kXDataApplication = 1001;
inline constexpr std::int16_t kXDataReal = 1040;
inline constexpr std::int16_t kXDataInteger = 1070;

struct TableData {
  // Indexes of the record's head.
  static constexpr std::int32_t kApplicationIndex = 0;
  static constexpr std::int32_t kRowCountIndex = 1;
  static constexpr std::int32_t kColumnCountIndex = 2;
  // The most a record may count: the rows and columns of a sheet.
  static constexpr std::int32_t kMaxRowCount = 1048576;
  static constexpr std::int32_t kMaxColumnCount = 16384;

  std::vector<double> rowHeights;        // sheet rows 1..nRows, points
  std::vector<double> columnWidths;      // ColumnWidth of columns 1..nCols, characters
  std::vector<double> columnPoints;      // width of columns 1..nCols, points
  std::vector<std::string> mergedAreas;  // absolute addresses, in the order the walk met them
  // ColumnWidth / width of column 1. No reader takes a unit from it, so a record
  // read back keeps it as the drawing returned it.
  automation::Variant widthRatio;

  std::int32_t rowCount() const { return static_cast<std::int32_t>(rowHeights.size()); }
  std::int32_t columnCount() const { return static_cast<std::int32_t>(columnWidths.size()); }

  // The two arrays setxdata takes, both from index 0: 16-bit group codes and the
  // values (the counts as 32-bit integers).
  struct XData {
    automation::Array codes;
    automation::Array values;
  };
  XData ToXData() const;

  // The record in the values array getxdata returned. Throws automation::Error
  // when it does not start with "Tabulo", when a count is negative or larger than
  // a sheet, or when it holds fewer sizes than its counts say; the items between
  // the column widths and the last item are the merged areas.
  static TableData FromXData(const automation::Array& values);

  // Whether `values` starts as a table data record: "Tabulo" and the two counts.
  static bool IsRecord(const automation::Array& values);
};

// ColumnWidth / width as the record keeps it: 0 for a hidden column, which has no
// width to measure.
double WidthRatio(double columnWidth, double width);

// getxdata("Tabulo") on a table reference: the group codes and the values, nothing
// when the reference carries no extended data under that application.
std::optional<TableData::XData> GetTableData(const automation::Dispatch& reference);

}  // namespace tabulo::contract
