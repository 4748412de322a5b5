/*
 * Converts between areas and A1 text. RangeAddress picks the whole-row, whole-column or
 * cell-and-block form from the area's extent, and writes cell addresses in place with
 * AppendCellAddress. ParseRangeAddress tries ParseA1 first and looks for the "rows:rows" and
 * "columns:columns" forms only when ParseA1 throws std::invalid_argument. ColumnNumber reverses
 * the letter part that AppendCellAddress writes.
 */
#include "spreadsheet/objects/range_address.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace tabulo::spreadsheet {
namespace {

bool WholeRows(const RangeRef& a) {
  return a.first.column == 1 && a.last.column == kMaxColumns;
}
bool WholeColumns(const RangeRef& a) {
  return a.first.row == 1 && a.last.row == kMaxRows;
}

// Appends "$B$2" (or without the dollars) to `out`. Written into a buffer on
// the stack: the export asks every cell and merge area for its address.
void AppendCellAddress(std::string& out, CellRef c, bool rowAbsolute, bool columnAbsolute) {
  // 32 bytes and 8 letters leave room for any positive int32 column and row, with both dollars.
  char buffer[32];
  char* p = buffer;
  if (columnAbsolute) *p++ = '$';
  char letters[8];  // as ColumnName: A..Z, AA.., for any positive column
  std::size_t count = 0;
  // Column letters work in base 26 with no zero digit. For column 28, (27 % 26) gives 'B' and
  // leaves 27 / 26 = 1, then 'A', so the reversed letters read "AB".
  for (std::int32_t column = c.column; column > 0; column = (column - 1) / 26)
    letters[count++] = static_cast<char>('A' + (column - 1) % 26);
  while (count > 0) *p++ = letters[--count];
  if (rowAbsolute) *p++ = '$';
  p = std::to_chars(p, buffer + sizeof buffer, c.row).ptr;
  out.append(buffer, p);
}

std::string StripDollars(std::string_view text) {
  std::string out;
  for (char ch : text)
    if (ch != '$') out += ch;
  return out;
}

std::optional<std::int32_t> RowNumber(std::string_view text) {
  // Refusing more than 7 digits before the loop keeps the total at or below 9,999,999, so it
  // cannot overflow.
  if (text.empty() || text.size() > 7) return std::nullopt;
  std::int32_t row = 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
    row = row * 10 + (ch - '0');
  }
  // Row 0 and rows past kMaxRows are not rows.
  if (row < 1 || row > kMaxRows) return std::nullopt;
  return row;
}

}  // namespace

std::int32_t ColumnNumber(std::string_view name) {
  // More than three letters is never a column. "XFD" is 24·676 + 6·26 + 4 = 16384, and toupper
  // makes case irrelevant.
  if (name.empty() || name.size() > 3) return 0;
  std::int32_t column = 0;
  for (char ch : name) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) return 0;
    column = column * 26 + (std::toupper(static_cast<unsigned char>(ch)) - 'A' + 1);
  }
  return column <= kMaxColumns ? column : 0;
}

std::string RangeAddress(const RangeRef& area, bool rowAbsolute, bool columnAbsolute) {
  // An area can be whole rows and whole columns at once, meaning the whole sheet.
  const bool wholeRows = WholeRows(area), wholeColumns = WholeColumns(area);
  if (wholeRows || wholeColumns) {
    const std::string r = rowAbsolute ? "$" : "", c = columnAbsolute ? "$" : "";
    // Whole rows are written by row number, for example "$2:$3".
    if (!wholeColumns)
      return r + std::to_string(area.first.row) + ":" + r + std::to_string(area.last.row);
    if (!wholeRows)
      return c + ColumnName(area.first.column) + ":" + c + ColumnName(area.last.column);
    // The whole sheet is written as rows 1 to kMaxRows.
    return r + "1:" + r + std::to_string(kMaxRows);  // the whole sheet
  }
  // A cell or a block, the common case: no strings but the result.
  std::string out;
  AppendCellAddress(out, area.first, rowAbsolute, columnAbsolute);
  // A single cell is written without a colon.
  if (area.first != area.last) {
    out += ':';
    AppendCellAddress(out, area.last, rowAbsolute, columnAbsolute);
  }
  return out;
}

std::optional<RangeRef> ParseRangeAddress(std::string_view text) {
  try {
    // Only std::invalid_argument means "not a cell or block"; any other exception still
    // propagates.
    return ParseA1(std::string(text));
  } catch (const std::invalid_argument&) {
  }
  // Splits at the first colon and removes dollars from both parts.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string a = StripDollars(text.substr(0, colon)),
                    b = StripDollars(text.substr(colon + 1));
  // The order is normalised: "5:2" gives rows 2..5 across every column.
  if (auto r1 = RowNumber(a), r2 = RowNumber(b); r1 && r2)
    return RangeRef{{std::min(*r1, *r2), 1}, {std::max(*r1, *r2), kMaxColumns}};
  // "D:B" gives columns B..D. A mixed pair such as "2:B" matches neither form and gives nullopt.
  if (std::int32_t c1 = ColumnNumber(a), c2 = ColumnNumber(b); c1 && c2)
    return RangeRef{{1, std::min(c1, c2)}, {kMaxRows, std::max(c1, c2)}};
  return std::nullopt;
}

}  // namespace tabulo::spreadsheet
