/*
 * Builds the in-memory workbook the grid benchmarks export and load, and the list of grid sizes
 * they run over. MakeFormattedSheet first makes six cell formats, appends each to the workbook's
 * format list and keeps the index it got, then writes column widths, row heights, the header row
 * and the body cells, which refer to formats by those indexes, and adds a merged area to each
 * subtotal row. GridSizes is handed to Apply so that every grid benchmark runs the same argument
 * pairs.
 */
#include "generated_sheet.h"

#include <algorithm>
#include <string>

namespace tabulo::bench {
using spreadsheet::CellFormat;

namespace {

// A thin continuous border in the given colour index on the four outer edges; the format's other
// fields keep their defaults.
CellFormat Boxed(std::int32_t colorIndex) {
  CellFormat format;
  for (std::int32_t index : {xl::kEdgeLeft, xl::kEdgeTop, xl::kEdgeBottom, xl::kEdgeRight})
    format.borders[spreadsheet::BorderSlot(index)] = {xl::kContinuous, xl::kThin, colorIndex};
  return format;
}

// Returns the position the format took in book.formats, which is what a cell's format field holds:
// the first call gives 0, the sixth gives 5.
std::uint32_t AddFormat(spreadsheet::Workbook& book, CellFormat format) {
  book.formats.push_back(std::move(format));
  return static_cast<std::uint32_t>(book.formats.size() - 1);
}

}  // namespace

spreadsheet::Workbook MakeFormattedSheet(std::int32_t rows, std::int32_t columns) {
  spreadsheet::Workbook book;
  book.sheets.resize(1);
  spreadsheet::Worksheet& sheet = book.sheets[0];
  sheet.name = "Sheet1";

  CellFormat header = Boxed(5);
  header.font.bold = true;
  header.horizontalAlignment = xl::kHAlignCenter;
  header.verticalAlignment = xl::kVAlignCenter;
  header.wrapText = true;
  CellFormat label = Boxed(xl::kColorIndexAutomatic);
  label.horizontalAlignment = xl::kHAlignLeft;
  CellFormat amount = Boxed(xl::kColorIndexAutomatic);
  amount.numberFormat = "#,##0.00";
  CellFormat share = Boxed(xl::kColorIndexAutomatic);
  share.numberFormat = "0.0%";
  // A copy of amount, so it keeps the box and the number format and only gains the falling
  // diagonal.
  CellFormat diagonal = amount;
  diagonal.borders[spreadsheet::BorderSlot(xl::kDiagonalDown)] = {xl::kContinuous, xl::kThin, 10};
  CellFormat subtotal = Boxed(3);
  subtotal.font.colorIndex = 3;
  subtotal.horizontalAlignment = xl::kHAlignCenter;
  subtotal.verticalAlignment = xl::kVAlignCenter;

  const std::uint32_t headerFormat = AddFormat(book, header);
  const std::uint32_t labelFormat = AddFormat(book, label);
  const std::uint32_t amountFormat = AddFormat(book, amount);
  const std::uint32_t shareFormat = AddFormat(book, share);
  const std::uint32_t diagonalFormat = AddFormat(book, diagonal);
  const std::uint32_t subtotalFormat = AddFormat(book, subtotal);

  sheet.columnPixels[1] = 120;
  // Column 1 is set on its own above; starting at 4 gives columns 4, 8, 12 and so on, so a
  // 10-column sheet widens 4 and 8.
  for (std::int32_t c = 4; c <= columns; c += 4) sheet.columnPixels[c] = 80;
  sheet.rowHeights[1] = 30;
  for (std::int32_t c = 1; c <= columns; ++c)
    sheet.cells[{1, c}] = {"Column " + spreadsheet::ColumnName(c), headerFormat};

  // A sheet of one or two columns merges only the columns it has, and a one-column sheet gets no
  // merged area at all.
  const std::int32_t mergeWidth = std::min(columns, 3);
  for (std::int32_t r = 2; r <= rows; ++r) {
    const bool subtotalRow = r % 10 == 0;
    for (std::int32_t c = 1; c <= columns; ++c) {
      spreadsheet::Cell& cell = sheet.cells[{r, c}];
      if (subtotalRow && c <= mergeWidth) {
        if (c == 1)
          cell.value = "Subtotal of rows " + std::to_string(r - 9) + " to " + std::to_string(r - 1);
        // Columns 2 to mergeWidth keep an empty value but still take the subtotal format.
        cell.format = subtotalFormat;
      } else if (c == 1) {
        cell = {"Item " + std::to_string(r - 1), labelFormat};
      } else if (c % 3 == 0) {
        // For r = 2 and c = 3 this is 3 / 5 = 0.6, shown as "60.0%".
        cell = {static_cast<double>(c) / (r + c), shareFormat};
      } else {
        // For r = 2, c = 2 and 10 columns: (20 + 2) × 1.25 = 27.5. When columns is a multiple of
        // 3, the last column takes the share branch above and never gets the diagonal.
        cell = {(r * columns + c) * 1.25,
                c == columns && r % 7 == 0 ? diagonalFormat : amountFormat};
      }
    }
    if (subtotalRow) {
      sheet.rowHeights[r] = 18;
      if (mergeWidth > 1) sheet.mergedAreas.push_back({{r, 1}, {r, mergeWidth}});
    }
  }
  return book;
}

void GridSizes(benchmark::internal::Benchmark* benchmark) {
  // Ten pairs: rows 10 to 1500 with 10 columns, then 20 to 160 columns with 100 rows;
  // state.range(0) is rows and state.range(1) columns, and times are reported in milliseconds.
  benchmark->ArgNames({"rows", "cols"})
      ->Args({10, 10})
      ->Args({100, 10})
      ->Args({200, 10})
      ->Args({400, 10})
      ->Args({800, 10})
      ->Args({1500, 10})
      ->Args({100, 20})
      ->Args({100, 40})
      ->Args({100, 80})
      ->Args({100, 160})
      ->Unit(benchmark::kMillisecond);
}

}  // namespace tabulo::bench
