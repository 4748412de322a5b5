/*
 * Reads one table:table element into a Worksheet in two passes. Columns are read first: repeated
 * columns become runs, and each column's default cell style becomes a column format. Rows follow,
 * and the column formats must already be filled because blank cells fall back to them. Each row's
 * cells are decoded once into entries and then copied into every repeat of that row. Afterwards
 * the most common width and height become the sheet defaults, and only columns or rows that differ
 * from them are stored. TableContext's formatOfStyle cache lives across every table read with the
 * same context.
 */
#include "spreadsheet/files/ods/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "spreadsheet/model/serial_date.h"

namespace tabulo::spreadsheet::ods {

namespace {

// More cells than this in one table are refused: no sheet the export can draw
// comes near it, and repeats in a crafted file could otherwise exhaust memory.
constexpr std::size_t kMaxStoredCells = kMaxCellsRead;

// A run of consecutive rows or columns sharing one element: first is 1-based, count is the repeat
// already capped to the sheet limit, and size is absent when the style gives none.
struct Run {
  std::int32_t first = 1;
  std::int32_t count = 1;
  std::optional<double> size;  // points
  bool hidden = false;
};

// The repeat count is never below 1: a missing attribute gives the default 1, and "0" or "-5" are
// raised to 1.
std::int32_t Repeats(const pugi::xml_node& node, const char* attribute) {
  return std::max(1, node.attribute(attribute).as_int(1));
}

// Both collapsed and filtered rows or columns count as hidden; any other value, or no attribute,
// is visible.
bool Hidden(const pugi::xml_node& node) {
  const std::string_view visibility = node.attribute("table:visibility").value();
  return visibility == "collapse" || visibility == "filter";
}

// Groups and spans nest no deeper than this in real documents; deeper nesting is
// left unread rather than exhausting the stack.
constexpr int kMaxNesting = 64;

// Visits the rows or columns of a table, descending into their groups.
void ForEach(const pugi::xml_node& parent, std::string_view element,
             const std::function<void(const pugi::xml_node&)>& visit, int depth = 0) {
  // Past this depth the whole subtree is skipped silently, so its rows or columns are neither
  // visited nor counted.
  if (depth > kMaxNesting) return;
  for (pugi::xml_node child : parent.children()) {
    const std::string_view name = child.name();
    // Containers are recognised from the element name. For "table:table-row", substr(12) drops
    // "table:table-" and leaves "row", so "table:table-row-group", "table:table-rows" and
    // "table:table-header-rows" are descended into. Any other child is ignored.
    if (name == element)
      visit(child);
    else if (name == std::string(element) + "-group" || name == std::string(element) + "s" ||
             name == "table:table-header-" + std::string(element.substr(12)) + "s")
      ForEach(child, element, visit, depth + 1);
  }
}

// Concatenates the visible text under a paragraph. Spans and other inline elements are entered
// recursively, while annotations and notes are skipped so their text stays out of the cell.
void AppendText(const pugi::xml_node& node, std::string& text, int depth = 0) {
  if (depth > kMaxNesting) return;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
      continue;
    }
    const std::string_view name = child.name();
    // The space count is clamped: c="5" gives five spaces, c="0" or a missing count gives one, and
    // anything above 1000 gives 1000.
    if (name == "text:s")
      text.append(
          static_cast<std::size_t>(std::clamp(child.attribute("text:c").as_int(1), 1, 1000)), ' ');
    else if (name == "text:tab")
      text += '\t';
    else if (name == "text:line-break")
      text += '\n';
    else if (name != "office:annotation" && name != "text:note")
      AppendText(child, text, depth + 1);
  }
}

// Each text:p paragraph after the first is preceded by a newline, so two paragraphs "a" and "b"
// give "a\nb". A cell with no paragraphs gives "".
std::string CellText(const pugi::xml_node& cell) {
  std::string text;
  bool first = true;
  for (pugi::xml_node p : cell.children("text:p")) {
    if (!first) text += '\n';
    first = false;
    AppendText(p, text);
  }
  return text;
}

// The whole string must parse and the result must be finite. "3.5" gives 3.5, while "3.5 " fails
// because the parse stops before the space. "1e400" fails because it is out of range.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Chooses the value by office:value-type. A typed value whose attribute cannot be parsed throws,
// so one bad cell stops the whole read.
CellValue ReadValue(const pugi::xml_node& cell, const TableContext& context,
                    const std::string& where) {
  const std::string_view type = cell.attribute("office:value-type").value();
  // fail never returns, because it always throws. It is declared as returning CellValue only so
  // each branch can end with return fail(...).
  auto fail = [&](const char* attribute) -> CellValue {
    throw FileError("Cannot read " + context.where + ": cell " + where + " has the " + attribute +
                    " \"" + cell.attribute(attribute).value() + "\", which cannot be read.");
  };
  // Percentages and currencies are stored as the plain number from office:value; the paragraphs'
  // displayed text is not used.
  if (type == "float" || type == "percentage" || type == "currency") {
    if (auto v = Number(cell.attribute("office:value").value())) return *v;
    return fail("office:value");
  }
  // The serial number counts from the workbook's 1900 or 1904 base, as carried in
  // context.date1904.
  if (type == "date") {
    if (auto v = IsoDateTimeToSerial(cell.attribute("office:date-value").value(), context.date1904))
      return *v;
    return fail("office:date-value");
  }
  if (type == "time") {
    if (auto v = IsoDurationToDays(cell.attribute("office:time-value").value())) return *v;
    return fail("office:time-value");
  }
  // This branch never fails: only "true" or "1" are true, and any other value, including a missing
  // one, is false.
  if (type == "boolean") {
    const std::string_view b = cell.attribute("office:boolean-value").value();
    return b == "true" || b == "1";
  }
  // An error is recognised by calcext:value-type alone, whatever office:value-type says. Its
  // displayed text becomes the error text.
  if (std::string_view(cell.attribute("calcext:value-type").value()) == "error")
    return ErrorValue{CellText(cell)};
  // A string value given as an attribute is the value; the paragraphs show it.
  if (type == "string" && cell.attribute("office:string-value"))
    return std::string(cell.attribute("office:string-value").value());
  std::string text = CellText(cell);
  // Only an untyped cell with no text is empty. A "string" cell with no paragraphs keeps "" as its
  // value, and so still counts as a value when deciding what to keep.
  if (type.empty() && text.empty()) return std::monostate{};
  return text;
}

// Each style name is interned once. Later calls, including those from later tables using the same
// context, return the cached index.
std::uint32_t FormatOf(TableContext& context, const std::string& style) {
  auto [it, added] = context.formatOfStyle.try_emplace(style, 0);
  if (added) it->second = context.formats.intern(context.styles.cellFormat(style));
  return it->second;
}

// The most common size over the runs, weighted by their lengths.
std::optional<double> MostCommon(const std::vector<Run>& runs) {
  // The map is ordered by size. max_element returns the first largest total, so a tie goes to the
  // smaller size. For example, 3 columns at 12 pt and 5 at 15 pt give 15. Hidden runs and runs
  // without a size are not counted.
  std::map<double, long> total;
  for (const Run& r : runs)
    if (r.size && !r.hidden) total[*r.size] += r.count;
  if (total.empty()) return std::nullopt;
  return std::max_element(total.begin(), total.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Row heights are whole pixels at 96 dpi in the spreadsheet: multiples of 0.75 pt.
double RowPoints(double points) {
  // For example, 12.8 pt is 17.07 pixels, which rounds to 17 pixels, or 12.75 pt.
  return std::round(points / 0.75) * 0.75;
}
std::int32_t ColumnPixels(double points) {
  // 72 pt gives 96 px; 54.2 pt gives 72.27, which rounds to 72 px.
  return static_cast<std::int32_t>(std::lround(points * 96.0 / 72.0));
}

}  // namespace

void ReadTable(const pugi::xml_node& table, TableContext& context, Worksheet& sheet) {
  sheet.name = table.attribute("table:name").value();
  sheet.protection.isProtected = table.attribute("table:protected").as_bool();
  // Any non-empty protection key counts as having a password; the key itself is not kept.
  sheet.protection.hasPassword = *table.attribute("table:protection-key").value() != '\0';

  // Columns: widths, visibility and the style of their empty cells.
  std::vector<Run> columns;
  std::map<std::int32_t, std::string> columnCellStyle;
  std::int32_t column = 1;
  ForEach(table, "table:table-column", [&](const pugi::xml_node& node) {
    // Columns past kMaxColumns are ignored. The min below caps the last run, so starting at
    // kMaxColumns - 1 with a repeat of 1000 gives a count of 2.
    if (column > kMaxColumns) return;
    Run run{column,
            std::min(Repeats(node, "table:number-columns-repeated"), kMaxColumns - column + 1),
            context.styles.columnWidth(node.attribute("table:style-name").value()), Hidden(node)};
    const std::string cellStyle = node.attribute("table:default-cell-style-name").value();
    for (std::int32_t c = run.first; c < run.first + run.count; ++c) {
      if (!cellStyle.empty()) columnCellStyle[c] = cellStyle;
      // A style resolving to format index 0 is not stored as a column format, so such columns read
      // back the same as unstyled ones.
      if (const std::uint32_t f = cellStyle.empty() ? 0 : FormatOf(context, cellStyle))
        sheet.columnFormats[c] = f;
    }
    columns.push_back(run);
    column += run.count;
  });
  // When no visible column has a width, defaultColumnPixels keeps whatever value the sheet already
  // had.
  if (auto common = MostCommon(columns)) sheet.defaultColumnPixels = ColumnPixels(*common);
  for (const Run& run : columns)
    for (std::int32_t c = run.first; c < run.first + run.count; ++c) {
      // A hidden column is stored as width 0. A column without a width takes the default, and only
      // widths that differ from the default are stored.
      const std::int32_t px = run.hidden ? 0
                              : run.size ? ColumnPixels(*run.size)
                                         : sheet.defaultColumnPixels;
      if (px != sheet.defaultColumnPixels) sheet.columnPixels[c] = px;
    }

  // Rows and their cells.
  std::vector<Run> rows;
  std::int32_t row = 1;
  // Counts every entry copied into every repeated row of this table, including entries kept only
  // for their span.
  std::size_t stored = 0;
  ForEach(table, "table:table-row", [&](const pugi::xml_node& node) {
    // Row runs are capped at kMaxRows just as column runs are capped at kMaxColumns.
    if (row > kMaxRows) return;
    const Run run{row, std::min(Repeats(node, "table:number-rows-repeated"), kMaxRows - row + 1),
                  context.styles.rowHeight(node.attribute("table:style-name").value()),
                  Hidden(node)};
    rows.push_back(run);
    row += run.count;
    const std::string rowCellStyle = node.attribute("table:default-cell-style-name").value();
    // A row with a default cell style gives every cell of the row that fallback, and this takes
    // precedence over the column formats.
    const std::uint32_t rowFormat = rowCellStyle.empty() ? 0 : FormatOf(context, rowCellStyle);

    // The cells of one row, as (column, cell, spans), stored once per repeat.
    struct Entry {
      std::int32_t column;
      Cell cell;
      bool keep;  // it has a value, or a format other than its row's or column's
      std::int32_t columnsSpanned, rowsSpanned;
    };
    std::vector<Entry> entries;
    std::int32_t c = 1;
    // Only cells and covered cells are read; both occupy a column, so covered cells keep later
    // cells in their right place.
    for (pugi::xml_node cell : node.children()) {
      const std::string_view name = cell.name();
      if (name != "table:table-cell" && name != "table:covered-table-cell") continue;
      if (c > kMaxColumns) break;
      const std::int32_t repeat =
          std::min(Repeats(cell, "table:number-columns-repeated"), kMaxColumns - c + 1);
      // Names the cell in error messages, using the run's first row even when the row repeats.
      const std::string where = ColumnName(c) + std::to_string(run.first);
      Cell model;
      model.value = ReadValue(cell, context, where);
      model.hasFormula = static_cast<bool>(cell.attribute("table:formula"));
      const std::string own = cell.attribute("table:style-name").value();
      const std::int32_t spannedColumns = cell.attribute("table:number-columns-spanned").as_int(1);
      const std::int32_t spannedRows = cell.attribute("table:number-rows-spanned").as_int(1);
      // Blank cells without a style of their own show their row's or column's format:
      // nothing to keep (LibreOffice pads every row to the last column this way).
      if (own.empty() && std::holds_alternative<std::monostate>(model.value) &&
          spannedColumns <= 1 && spannedRows <= 1) {
        // Skipping still advances by the full repeat. This is what makes a trailing blank cell
        // repeated to the last column cost nothing.
        c += repeat;
        continue;
      }
      for (std::int32_t k = 0; k < repeat; ++k, ++c) {
        // What a cell left out of the model shows: its row's format, else its column's.
        std::uint32_t fallback = rowFormat;
        if (rowCellStyle.empty()) {
          auto cf = sheet.columnFormats.find(c);
          fallback = cf == sheet.columnFormats.end() ? 0 : cf->second;
        }
        Cell placed = model;
        // A cell's own style takes precedence. Without one, the cell takes the row's format if the
        // row has a default style, and otherwise its column's format.
        placed.format = own.empty() ? fallback : FormatOf(context, own);
        const bool hasValue = !std::holds_alternative<std::monostate>(placed.value);
        // A styled blank cell is kept only when its format differs from what it would show anyway.
        // For example, an own style resolving to the column's format with no value is dropped.
        const bool keep = hasValue || placed.format != fallback;
        // Spanned cells become entries even when they are not kept, so that their merged area is
        // still recorded.
        if (keep || spannedColumns > 1 || spannedRows > 1)
          entries.push_back({c, std::move(placed), keep, spannedColumns, spannedRows});
      }
    }
    // The row counter was already advanced, so an empty repeated row still moves later rows down.
    if (entries.empty() && rowFormat == 0) return;
    // The row's entries are copied into each repeat. A row repeated 3 times with 2 entries adds 6
    // to stored and 3 row formats.
    for (std::int32_t r = run.first; r < run.first + run.count; ++r) {
      if (rowFormat != 0) sheet.rowFormats[r] = rowFormat;
      for (const Entry& e : entries) {
        // The limit is checked before storing, so a table that would exceed kMaxStoredCells throws
        // rather than filling memory.
        if (++stored > kMaxStoredCells)
          throw FileError("Cannot read " + context.where + ": the table \"" + sheet.name +
                          "\" has more cells than a worksheet can hold.");
        if (e.keep) sheet.cells[{r, e.column}] = e.cell;
        // A span becomes a merged area clipped to the sheet. A cell at row 5, column 2 spanning 3
        // rows and 2 columns gives (5,2) to (7,3).
        if (e.columnsSpanned > 1 || e.rowsSpanned > 1)
          sheet.mergedAreas.push_back(
              RangeRef{{r, e.column},
                       {std::min(r + e.rowsSpanned - 1, kMaxRows),
                        std::min(e.column + e.columnsSpanned - 1, kMaxColumns)}});
      }
    }
  });
  if (auto common = MostCommon(rows)) sheet.defaultRowHeight = RowPoints(*common);
  for (const Run& run : rows) {
    // Heights are compared after rounding to whole pixels, so 12.8 pt against a default of 12.75
    // pt is not custom.
    const bool custom = run.size && RowPoints(*run.size) != sheet.defaultRowHeight;
    if (!custom && !run.hidden) continue;
    for (std::int32_t r = run.first; r < run.first + run.count; ++r) {
      if (custom) sheet.rowHeights[r] = RowPoints(*run.size);
      if (run.hidden) sheet.hiddenRows[r] = true;
    }
  }
}

}  // namespace tabulo::spreadsheet::ods
