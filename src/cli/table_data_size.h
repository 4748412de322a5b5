#pragma once
// What the table data of a sheet will need, known before any work is done.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/model/workbook.h"

namespace tabulo::cli {

// The extent of a sheet's table data: a height per row, two widths per column and
// the address of each merged area.
struct TableDataExtent {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<std::string> mergedAreas;  // absolute addresses, "$B$2:$D$3"
};

// The table data the export writes for `sheet`: rows and columns of its used range.
TableDataExtent ExtentOf(const spreadsheet::Workbook& workbook,
                         const spreadsheet::Worksheet& sheet);

// Bytes of extended data the table data takes, as the drawing counts them.
std::size_t TableDataBytes(const TableDataExtent& extent);

// The most rows a table of `extent`'s columns and merged areas can have within the
// drawing's limit (0 when not even one fits).
std::int32_t RowsThatFit(const TableDataExtent& extent);

}  // namespace tabulo::cli
