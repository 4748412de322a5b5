/*
 * Picks the part of a workbook that tabulo export takes. ChooseSheet turns --sheet text into a
 * sheet index, by name or by position from 1. ParseRangeChoice turns --range text into a range
 * with its corners in order. CutRange copies that range of the chosen sheet as a sheet of its own,
 * renumbered from row 1 and column 1. Bad text ends in a UsageError; a merged area that crosses
 * the range's edge ends in a CommandError.
 */
#include "cli/sheet_choice.h"

#include <algorithm>
#include <stdexcept>

#include "automation/object.h"
#include "base/text.h"
#include "cli/command_line.h"
#include "spreadsheet/model/merged_areas.h"

namespace tabulo::cli {
namespace {

using spreadsheet::CellRef;
using spreadsheet::RangeRef;

// A range's A1 text: a single cell as "B3", a block as "B3:D10".
std::string A1(const RangeRef& range) {
  std::string text = spreadsheet::ColumnName(range.first.column) + std::to_string(range.first.row);
  if (range.first == range.last) return text;
  return text + ":" + spreadsheet::ColumnName(range.last.column) + std::to_string(range.last.row);
}

// `map` keyed by row or column number, the keys in [first, last] moved to start at 1.
template <typename Map>
Map Shifted(const Map& map, std::int32_t first, std::int32_t last) {
  // Example: first 5, last 7, keys 4, 5, 7 and 9 give keys 1 (from 5) and 3 (from 7); keys 4 and 9
  // fall outside the span and are dropped, and gaps stay gaps.
  Map out;
  for (auto it = map.lower_bound(first); it != map.end() && it->first <= last; ++it)
    out.emplace(it->first - first + 1, it->second);
  return out;
}

}  // namespace

std::size_t ChooseSheet(const spreadsheet::Workbook& workbook, const std::string& choice) {
  const std::string wanted = base::LowerCase(choice);
  // A name match wins over a position, so a sheet named "2" is chosen even when another sheet
  // stands second.
  for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
    if (base::LowerCase(workbook.sheets[i].name) == wanted) return i;
  // Fewer than six digits keeps stoul in range; "0" or a number past the sheet count falls through
  // to the error.
  if (!choice.empty() && choice.size() < 6 &&
      std::all_of(choice.begin(), choice.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const std::size_t position = std::stoul(choice);
    if (position >= 1 && position <= workbook.sheets.size()) return position - 1;
  }
  std::string sheets;
  for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
    sheets += (i ? ", " : "") + std::to_string(i + 1) + " \"" + workbook.sheets[i].name + "\"";
  throw UsageError("the workbook has no sheet \"" + choice + "\"; its sheets: " + sheets);
}

RangeRef ParseRangeChoice(const std::string& text) {
  RangeRef range;
  try {
    range = spreadsheet::ParseA1(text);
  } catch (const std::invalid_argument&) {
    throw UsageError("--range takes a block of cells such as A1:F40, not \"" + text + "\"");
  }
  // The corners are sorted per axis, so "F40:A1" and "A40:F1" both become A1:F40.
  return RangeRef{
      {std::min(range.first.row, range.last.row), std::min(range.first.column, range.last.column)},
      {std::max(range.first.row, range.last.row), std::max(range.first.column, range.last.column)}};
}

spreadsheet::Worksheet CutRange(const spreadsheet::Worksheet& sheet, const RangeRef& range) {
  RangeRef whole = range;
  std::string crossing;
  int count = 0;
  // Only areas that overlap the range without lying wholly inside it are collected; `whole` grows
  // to the bounding box of the range and all such areas, to be suggested in the error.
  for (const RangeRef& area : sheet.mergedAreas) {
    if (!spreadsheet::Intersects(area, range)) continue;
    if (range.contains(area.first) && range.contains(area.last)) continue;
    crossing += (crossing.empty() ? "" : ", ") + A1(area);
    ++count;
    whole.first.row = std::min(whole.first.row, area.first.row);
    whole.first.column = std::min(whole.first.column, area.first.column);
    whole.last.row = std::max(whole.last.row, area.last.row);
    whole.last.column = std::max(whole.last.column, area.last.column);
  }
  if (count > 0)
    throw CommandError(std::string(count > 1 ? "the merged areas " : "the merged area ") +
                       crossing + " of sheet \"" + sheet.name + "\" cross" +
                       (count > 1 ? "" : "es") + " the edge of the range " + A1(range) +
                       "; a merged area is not cut apart. Export a range that holds " +
                       (count > 1 ? "them" : "it") + " whole, such as " + A1(whole) +
                       ", or one that leaves " + (count > 1 ? "them" : "it") +
                       " out. Nothing was exported.");

  // The offset maps the range's first corner to row 1, column 1: for a range starting at C5 the
  // offset is (4, 2), so D7 becomes row 3, column 2.
  const CellRef offset{range.first.row - 1, range.first.column - 1};
  auto moved = [&](CellRef cell) {
    return CellRef{cell.row - offset.row, cell.column - offset.column};
  };
  spreadsheet::Worksheet cut;
  cut.name = sheet.name;
  // The scan relies on the cell map ordering by row first: it starts at range.first and stops past
  // the last row, while contains() drops the cells of other columns in between.
  for (auto it = sheet.cells.lower_bound(range.first);
       it != sheet.cells.end() && it->first.row <= range.last.row; ++it)
    if (range.contains(it->first)) cut.cells.emplace(moved(it->first), it->second);
  cut.defaultRowHeight = sheet.defaultRowHeight;
  cut.rowHeights = Shifted(sheet.rowHeights, range.first.row, range.last.row);
  cut.hiddenRows = Shifted(sheet.hiddenRows, range.first.row, range.last.row);
  cut.rowFormats = Shifted(sheet.rowFormats, range.first.row, range.last.row);
  cut.defaultColumnPixels = sheet.defaultColumnPixels;
  cut.columnPixels = Shifted(sheet.columnPixels, range.first.column, range.last.column);
  cut.columnFormats = Shifted(sheet.columnFormats, range.first.column, range.last.column);
  // Crossing areas were refused above, so an area whose first corner is inside lies wholly inside.
  for (const RangeRef& area : sheet.mergedAreas)
    if (range.contains(area.first))
      cut.mergedAreas.push_back({moved(area.first), moved(area.last)});
  cut.protection = sheet.protection;
  // The whole range counts as used even when its last rows or columns are empty, so the table
  // keeps the range's size.
  cut.usedArea = RangeRef{{1, 1}, moved(range.last)};
  return cut;
}

}  // namespace tabulo::cli
