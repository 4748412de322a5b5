#pragma once
// What of a workbook tabulo export exports: the sheet named by --sheet and the
// block of cells named by --range.
#include <cstddef>
#include <string>

#include "spreadsheet/model/workbook.h"

namespace tabulo::cli {

// The index of the sheet `choice` names: its name (compared as the spreadsheet
// compares sheet names, ignoring case) or its position counted from 1. A usage
// error listing the workbook's sheets otherwise.
std::size_t ChooseSheet(const spreadsheet::Workbook& workbook, const std::string& choice);

// The block of cells a --range value names ("A1:F40", "$B$3:$D$10" or one cell),
// corners in any order. A usage error otherwise.
spreadsheet::RangeRef ParseRangeChoice(const std::string& text);

// The block `range` of `sheet` as a sheet of its own: the range's first row and
// column become row 1 and column 1, with their heights, widths, formats and merged
// areas, and the whole block counts as used, so its table has exactly the range's
// rows and columns. A merged area that crosses the range's edge is refused with
// a CommandError naming it and a range that holds it whole: cutting it would
// split one shown cell into a part without its text.
spreadsheet::Worksheet CutRange(const spreadsheet::Worksheet& sheet,
                                const spreadsheet::RangeRef& range);

}  // namespace tabulo::cli
