/*
 * Reads and changes a worksheet's cells, its row and column formats, and its heights and widths. A
 * cell shows its own format when listed, else its row's, then its column's. ChangeFormat keeps
 * that order true: it rewrites listed cells, lists the cells whose shown format would otherwise go
 * stale, and puts whole-row or whole-column changes into the row or column formats. FormatChanger
 * maps each old format index to its changed one, so the change callback runs once per distinct
 * format.
 */
#include "spreadsheet/model/sheet_cells.h"

#include <unordered_map>
#include <variant>

namespace tabulo::spreadsheet {
namespace {

bool WholeRows(const RangeRef& a) {
  return a.first.column == 1 && a.last.column == kMaxColumns;
}
bool WholeColumns(const RangeRef& a) {
  return a.first.row == 1 && a.last.row == kMaxRows;
}

// Format indexes mapped through `change`, each worked out once. Most areas hold
// one format, so the last answer is kept apart from the map.
class FormatChanger {
 public:
  FormatChanger(WorkbookDocument& document, const std::function<void(CellFormat&)>& change,
                FormatChangeKey key)
      : document_(document), change_(change), key_(key) {}
  // A one-entry cache in front of the map: with formats 3, 3, 5, 3, only 3 and 5 run work; the
  // second 3 costs a compare and the last one a map look-up.
  std::uint32_t operator()(std::uint32_t from) {
    if (hasLast_ && from == lastFrom_) return lastTo_;
    if (hasLast_) {
      done_.emplace(lastFrom_, lastTo_);
      auto it = done_.find(from);
      lastTo_ = it != done_.end() ? it->second : work(from);
    } else {
      lastTo_ = work(from);  // the first: nothing is known yet
    }
    lastFrom_ = from;
    hasLast_ = true;
    return lastTo_;
  }

 private:
  std::uint32_t work(std::uint32_t from) {
    // A named key lets results outlive this changer through the document; unnamed changes are
    // worked out afresh on each call.
    if (key_.named())
      if (auto known = document_.changedFormat(from, key_)) return *known;
    // An index past the list falls back to format 0, as FormatAt does.
    CellFormat format = from < document_.model.formats.size() ? document_.model.formats[from]
                                                              : document_.model.formats[0];
    change_(format);
    const std::uint32_t to = document_.internFormat(format);
    if (key_.named()) document_.rememberChange(from, key_, to);
    return to;
  }

  WorkbookDocument& document_;
  // Held by reference: the changer lives only within ChangeFormat's call, and the call's argument
  // outlives it.
  const std::function<void(CellFormat&)>& change_;
  FormatChangeKey key_;
  bool hasLast_ = false;
  std::uint32_t lastFrom_ = 0, lastTo_ = 0;
  std::unordered_map<std::uint32_t, std::uint32_t> done_;
};

}  // namespace

std::uint32_t FormatIndexAt(const Worksheet& sheet, CellRef cell) {
  if (const Cell* listed = sheet.cells.get(cell)) return listed->format;
  if (auto it = sheet.rowFormats.find(cell.row); it != sheet.rowFormats.end()) return it->second;
  if (auto it = sheet.columnFormats.find(cell.column); it != sheet.columnFormats.end())
    return it->second;
  return 0;
}

const CellFormat& FormatAt(const Workbook& workbook, const Worksheet& sheet, CellRef cell) {
  const std::uint32_t index = FormatIndexAt(sheet, cell);
  return index < workbook.formats.size() ? workbook.formats[index] : workbook.formats[0];
}

const CellValue& ValueAt(const Worksheet& sheet, CellRef cell) {
  // Static, so the reference returned for an unlisted cell stays valid.
  static const CellValue kEmpty;
  const Cell* listed = sheet.cells.get(cell);
  return listed ? listed->value : kEmpty;
}

void SetValueAt(WorkbookDocument& document, Worksheet& sheet, CellRef cell, CellValue value) {
  Cell* listed = sheet.cells.get(cell);
  if (!listed) {
    // Clearing an unlisted cell leaves the table and the document untouched.
    if (std::holds_alternative<std::monostate>(value)) return;
    // The new entry takes the format the cell showed through its row or column, so setting a value
    // does not change how the cell looks.
    listed = &sheet.cells.emplace(cell, Cell{{}, FormatIndexAt(sheet, cell), false}).first->second;
  }
  listed->value = std::move(value);
  listed->hasFormula = false;
  document.touch();
}

void ChangeFormat(WorkbookDocument& document, Worksheet& sheet, const RangeRef& area,
                  const std::function<void(CellFormat&)>& change, FormatChangeKey key) {
  FormatChanger changed(document, change, key);
  document.touch();
  auto changeCell = [&](CellRef ref) {
    if (Cell* listed = sheet.cells.get(ref))
      listed->format = changed(listed->format);
    else
      sheet.cells.emplace(ref, Cell{{}, changed(FormatIndexAt(sheet, ref)), false});
  };

  // Tested before whole rows, so the whole sheet takes this branch.
  if (WholeColumns(area)) {
    // Listed cells and the crossings with formatted rows change one by one; every
    // other cell of the columns shows its column's format.
    for (auto& [ref, cell] : sheet.cells)
      if (ref.column >= area.first.column && ref.column <= area.last.column)
        cell.format = changed(cell.format);
    // A formatted row wins over the column, so these crossings would keep showing the unchanged
    // row format unless they are listed with the change.
    for (const auto& [row, format] : sheet.rowFormats)
      for (std::int32_t c = area.first.column; c <= area.last.column; ++c)
        if (!sheet.cells.count({row, c})) changeCell({row, c});
    for (std::int32_t c = area.first.column; c <= area.last.column; ++c) {
      auto it = sheet.columnFormats.find(c);
      // A column without a format counts as format 0 before the change.
      sheet.columnFormats[c] = changed(it == sheet.columnFormats.end() ? 0 : it->second);
    }
    return;
  }
  if (WholeRows(area)) {
    for (auto& [ref, cell] : sheet.cells)
      if (ref.row >= area.first.row && ref.row <= area.last.row) cell.format = changed(cell.format);
    // Here only rows without a format need crossings: their cells showed the column's format, and
    // the new row format would hide it.
    for (const auto& [column, format] : sheet.columnFormats)
      for (std::int32_t r = area.first.row; r <= area.last.row; ++r)
        if (!sheet.cells.count({r, column}) && !sheet.rowFormats.count(r)) changeCell({r, column});
    for (std::int32_t r = area.first.row; r <= area.last.row; ++r) {
      auto it = sheet.rowFormats.find(r);
      sheet.rowFormats[r] = changed(it == sheet.rowFormats.end() ? 0 : it->second);
    }
    return;
  }
  for (std::int32_t r = area.first.row; r <= area.last.row; ++r)
    for (std::int32_t c = area.first.column; c <= area.last.column; ++c) changeCell({r, c});
}

double RowHeightAt(const Worksheet& sheet, std::int32_t row) {
  // A set hidden flag gives 0 whatever height is stored.
  if (auto it = sheet.hiddenRows.find(row); it != sheet.hiddenRows.end() && it->second) return 0.0;
  auto it = sheet.rowHeights.find(row);
  return it == sheet.rowHeights.end() ? sheet.defaultRowHeight : it->second;
}

std::int32_t ColumnPixelsAt(const Worksheet& sheet, std::int32_t column) {
  auto it = sheet.columnPixels.find(column);
  return it == sheet.columnPixels.end() ? sheet.defaultColumnPixels : it->second;
}

double ColumnPointsAt(const Worksheet& sheet, std::int32_t column) {
  // Pixels at 96 dpi to points at 72: 72 / 96 = 0.75.
  return ColumnPixelsAt(sheet, column) * 0.75;
}

double RowsHeight(const Worksheet& sheet, std::int32_t first, std::int32_t last) {
  double sum = 0.0;
  for (std::int32_t r = first; r <= last; ++r) sum += RowHeightAt(sheet, r);
  return sum;
}

double ColumnsWidth(const Worksheet& sheet, std::int32_t first, std::int32_t last) {
  std::int64_t pixels = 0;
  for (std::int32_t c = first; c <= last; ++c) pixels += ColumnPixelsAt(sheet, c);
  // Summing whole pixels and multiplying once keeps the result exact: three 64-pixel columns give
  // 192 × 0.75 = 144 points.
  return static_cast<double>(pixels) * 0.75;
}

void SetRowsHeight(Worksheet& sheet, std::int32_t first, std::int32_t last, double points) {
  // Every row then takes the default, so per-row heights and hidden flags are dropped.
  if (first == 1 && last == kMaxRows) {
    sheet.defaultRowHeight = points;
    sheet.rowHeights.clear();
    sheet.hiddenRows.clear();
    return;
  }
  for (std::int32_t r = first; r <= last; ++r) {
    sheet.rowHeights[r] = points;
    // A height of 0 hides the row through the stored height; the flag is cleared so that any other
    // height shows the row again.
    sheet.hiddenRows.erase(r);
  }
}

void SetColumnsPixels(Worksheet& sheet, std::int32_t first, std::int32_t last,
                      std::int32_t pixels) {
  if (first == 1 && last == kMaxColumns) {
    sheet.defaultColumnPixels = pixels;
    sheet.columnPixels.clear();
    return;
  }
  for (std::int32_t c = first; c <= last; ++c) sheet.columnPixels[c] = pixels;
}

}  // namespace tabulo::spreadsheet
