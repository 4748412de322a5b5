/*
 * Computes a sheet's used range as one bounding rectangle over three things: every cell with a
 * value or a format that differs from the default, every merged area, and the optional usedArea.
 * When none of these is present, it reports A1.
 */
#include "spreadsheet/model/used_range.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace tabulo::spreadsheet {

RangeRef UsedRange(const Workbook& workbook, const Worksheet& sheet) {
  // Which formats count as formatting, worked out once per format, not per cell.
  std::vector<bool> formatted(workbook.formats.size(), false);
  // Index 0 stays false. A format that equals formats[0] under another index also counts as
  // unformatted.
  for (std::size_t i = 1; i < workbook.formats.size(); ++i)
    formatted[i] = !(workbook.formats[i] == workbook.formats[0]);

  bool any = false;
  // Starts inverted, with the first corner at the sheet's far corner and the last at A1, so the
  // first include sets both corners; B2 and then D5 give B2:D5.
  RangeRef used{{kMaxRows, kMaxColumns}, {1, 1}};
  auto include = [&](CellRef first, CellRef last) {
    any = true;
    used.first.row = std::min(used.first.row, first.row);
    used.first.column = std::min(used.first.column, first.column);
    used.last.row = std::max(used.last.row, last.row);
    used.last.column = std::max(used.last.column, last.column);
  };
  for (const auto& [ref, cell] : sheet.cells) {
    const bool hasValue = !std::holds_alternative<std::monostate>(cell.value);
    // A format index past the end of formats counts as no formatting.
    const bool hasFormat = cell.format < formatted.size() && formatted[cell.format];
    if (hasValue || hasFormat) include(ref, ref);
  }
  for (const RangeRef& area : sheet.mergedAreas) include(area.first, area.last);
  if (sheet.usedArea) include(sheet.usedArea->first, sheet.usedArea->last);
  if (!any) return RangeRef{{1, 1}, {1, 1}};
  return used;
}

}  // namespace tabulo::spreadsheet
