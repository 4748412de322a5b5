/*
 * Saves a Workbook model as an .xlsx file through libxlsxwriter. Both WriteXlsx overloads choose
 * which model sheets to write and hand them to Write. Write builds the workbook at the temporary
 * path that platform::ReplaceFile supplies, closes it, and turns any ReplaceError into a FileError
 * through Fail. Each sheet goes through WriteSheet in a fixed order: default row height, column
 * runs, rows, merged areas, then cells. One FormatCache is shared by all sheets, so each model
 * format index becomes a single lxw_format, created the first time it is used and owned by the
 * libxlsxwriter workbook until workbook_close.
 */
#include "spreadsheet/files/xlsx_writer.h"

#include <cmath>

#include <xlsxwriter.h>

#include "platform/file_replace.h"
#include "platform/native_file.h"

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace tabulo::spreadsheet {

namespace {

// Frees the libxlsxwriter workbook only while the handle still owns it, for example when a sheet
// throws part way through. After the handle is released for workbook_close, this deleter no longer
// runs.
struct WorkbookFree {
  void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
  throw FileError("Cannot save workbook '" + file.string() + "': " + reason + ".");
}

// Palette indexes count from 1, so index 1 reads palette[0]. Every caller here first checks the
// index with IsPaletteIndex, which keeps this read inside 1–56.
lxw_color_t Rgb(const Workbook& workbook, std::int32_t colorIndex) {
  const std::uint32_t rgb = workbook.palette[static_cast<std::size_t>(colorIndex - 1)];
  // libxlsxwriter reads 0 as "no colour"; black has its own value.
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// Any value outside 1–56 counts as "no palette colour", and callers then leave the library's
// default colour in place.
bool IsPaletteIndex(std::int32_t colorIndex) {
  return colorIndex >= 1 && colorIndex <= 56;
}

// For continuous lines only the weight matters. Dash and dash-dot kinds switch to their medium
// variants when the weight is medium or thick, so kDash with kThick gives
// LXW_BORDER_MEDIUM_DASHED. Dot, double and slant ignore the weight. An unknown style gives
// LXW_BORDER_NONE, which callers read as "no border".
std::uint8_t BorderStyle(const Border& border) {
  const bool heavy = border.weight == xl::kMedium || border.weight == xl::kThick;
  switch (border.lineStyle) {
    case xl::kContinuous:
      switch (border.weight) {
        case xl::kHairline:
          return LXW_BORDER_HAIR;
        case xl::kMedium:
          return LXW_BORDER_MEDIUM;
        case xl::kThick:
          return LXW_BORDER_THICK;
        default:
          // Any other weight on a continuous line, thin included, is written as a thin line.
          return LXW_BORDER_THIN;
      }
    case xl::kDash:
      return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xl::kDot:
      return LXW_BORDER_DOTTED;
    case xl::kDouble:
      return LXW_BORDER_DOUBLE;
    case xl::kDashDot:
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xl::kDashDotDot:
      return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xl::kSlantDashDot:
      return LXW_BORDER_SLANT_DASH_DOT;
    default:
      return LXW_BORDER_NONE;
  }
}

// An unknown value gives LXW_ALIGN_NONE, which is zero, so the caller's if-test skips the call and
// the cell keeps the file's general alignment.
std::uint8_t HorizontalAlignment(std::int32_t value) {
  switch (value) {
    case xl::kHAlignLeft:
      return LXW_ALIGN_LEFT;
    case xl::kHAlignCenter:
      return LXW_ALIGN_CENTER;
    case xl::kHAlignRight:
      return LXW_ALIGN_RIGHT;
    case xl::kHAlignFill:
      return LXW_ALIGN_FILL;
    case xl::kHAlignJustify:
      return LXW_ALIGN_JUSTIFY;
    case xl::kHAlignCenterAcrossSelection:
      return LXW_ALIGN_CENTER_ACROSS;
    case xl::kHAlignDistributed:
      return LXW_ALIGN_DISTRIBUTED;
    default:
      return LXW_ALIGN_NONE;
  }
}

// As with the horizontal mapping, LXW_ALIGN_NONE is zero, and that lets the caller test the result
// directly.
std::uint8_t VerticalAlignment(std::int32_t value) {
  switch (value) {
    case xl::kVAlignTop:
      return LXW_ALIGN_VERTICAL_TOP;
    case xl::kVAlignCenter:
      return LXW_ALIGN_VERTICAL_CENTER;
    case xl::kVAlignJustify:
      return LXW_ALIGN_VERTICAL_JUSTIFY;
    case xl::kVAlignDistributed:
      return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default:
      return LXW_ALIGN_NONE;  // bottom is the file default
  }
}

// One libxlsxwriter format per model format a sheet uses; libxlsxwriter owns them.
class FormatCache {
 public:
  // Keeps a reference to the model and a raw workbook handle. Both must outlive the cache, and the
  // handle must still be open when get is called.
  FormatCache(lxw_workbook* handle, const Workbook& workbook)
      : handle_(handle), workbook_(workbook) {}

  // try_emplace adds a null placeholder only when the index is new, so make runs once per index
  // and later calls return the same pointer. formats.at throws std::out_of_range for an index the
  // model does not hold.
  lxw_format* get(std::uint32_t index) {
    auto [it, added] = formats_.try_emplace(index, nullptr);
    if (added) it->second = make(workbook_.formats.at(index));
    return it->second;
  }

 private:
  // Each call adds a new format to the libxlsxwriter workbook. The workbook owns it, so nothing
  // here frees it.
  lxw_format* make(const CellFormat& f) {
    lxw_format* format = workbook_add_format(handle_);
    format_set_font_name(format, f.font.name.c_str());
    format_set_font_size(format, f.font.size);
    // Font colours are written as palette indexes, so that equal palette colours
    // (the default palette repeats some) keep their own index; automatic is the
    // system colour 64. libxlsxwriter tells fonts apart by RGB and family, not by
    // index: the RGB goes along, and an automatic font leaves the default family.
    if (IsPaletteIndex(f.font.colorIndex)) {
      format_set_font_color(format, Rgb(workbook_, f.font.colorIndex));
      // The file's indexed colours sit 7 places above the model's palette indexes, so model index
      // 1 is written as 8.
      format_set_color_indexed(format, static_cast<std::uint8_t>(f.font.colorIndex + 7));
    } else {
      format_set_color_indexed(format, 64);
      format_set_font_family(format, 0);
    }
    if (f.font.bold) format_set_bold(format);
    if (f.font.italic) format_set_italic(format);
    if (f.font.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (f.font.strikethrough) format_set_font_strikeout(format);
    // The model's "General" sets no number format at all, so the format keeps libxlsxwriter's
    // default.
    if (f.numberFormat != "General") format_set_num_format(format, f.numberFormat.c_str());
    // format_set_align takes both horizontal and vertical constants. The two calls therefore add
    // to each other rather than replace each other.
    if (std::uint8_t h = HorizontalAlignment(f.horizontalAlignment)) format_set_align(format, h);
    if (std::uint8_t v = VerticalAlignment(f.verticalAlignment)) format_set_align(format, v);
    if (f.wrapText) format_set_text_wrap(format);
    // A fill is written only for a palette colour. A solid pattern takes its colour from the
    // background colour setting.
    if (IsPaletteIndex(f.fillColorIndex)) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, Rgb(workbook_, f.fillColorIndex));
    }
    edge(f.borders[BorderSlot(xl::kEdgeLeft)], format, format_set_left, format_set_left_color);
    edge(f.borders[BorderSlot(xl::kEdgeTop)], format, format_set_top, format_set_top_color);
    edge(f.borders[BorderSlot(xl::kEdgeBottom)], format, format_set_bottom,
         format_set_bottom_color);
    edge(f.borders[BorderSlot(xl::kEdgeRight)], format, format_set_right, format_set_right_color);
    // The file holds one diagonal line style for both directions: a cell with two
    // different diagonals keeps the falling one's.
    const Border& down = f.borders[BorderSlot(xl::kDiagonalDown)];
    const Border& up = f.borders[BorderSlot(xl::kDiagonalUp)];
    const bool hasDown = BorderStyle(down) != LXW_BORDER_NONE;
    const bool hasUp = BorderStyle(up) != LXW_BORDER_NONE;
    if (hasDown || hasUp) {
      // Both diagonals give the up-and-down type; otherwise the type names whichever one is
      // present.
      format_set_diag_type(format, hasDown && hasUp ? LXW_DIAGONAL_BORDER_UP_DOWN
                                   : hasDown        ? LXW_DIAGONAL_BORDER_DOWN
                                                    : LXW_DIAGONAL_BORDER_UP);
      // The colour follows the same choice as the style, so a cell with both diagonals gets the
      // falling line's colour too.
      edge(hasDown ? down : up, format, format_set_diag_border, format_set_diag_color);
    }
    return format;
  }

  // A border that maps to none returns before anything is set, so its colour is dropped. A colour
  // outside the palette leaves the library's default border colour.
  void edge(const Border& border, lxw_format* format, void (*setStyle)(lxw_format*, uint8_t),
            void (*setColor)(lxw_format*, lxw_color_t)) {
    const std::uint8_t style = BorderStyle(border);
    if (style == LXW_BORDER_NONE) return;
    setStyle(format, style);
    if (IsPaletteIndex(border.colorIndex)) setColor(format, Rgb(workbook_, border.colorIndex));
  }

  lxw_workbook* handle_;
  const Workbook& workbook_;
  // Keyed by model format index. The pointers belong to the libxlsxwriter workbook and stay valid
  // until workbook_close.
  std::map<std::uint32_t, lxw_format*> formats_;
};

// Adds libxlsxwriter's own error text in parentheses after the caller's description.
void Check(lxw_error error, const std::filesystem::path& file, const std::string& what) {
  if (error != LXW_NO_ERROR) Fail(file, what + " (" + lxw_strerror(error) + ")");
}

// Chooses the libxlsxwriter writer from the alternative held in the cell's value. Row and column
// arrive 0-based.
void WriteCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& cell,
               lxw_format* format, const std::filesystem::path& file) {
  lxw_error error = LXW_NO_ERROR;
  if (const auto* d = std::get_if<double>(&cell.value)) {
    error = worksheet_write_number(ws, row, col, *d, format);
  } else if (const auto* s = std::get_if<std::string>(&cell.value)) {
    // An empty text is written as a blank cell with the format, so the cell's formatting survives
    // without a zero-length string.
    error = s->empty() ? worksheet_write_blank(ws, row, col, format)
                       : worksheet_write_string(ws, row, col, s->c_str(), format);
  } else if (const auto* b = std::get_if<bool>(&cell.value)) {
    error = worksheet_write_boolean(ws, row, col, *b, format);
  } else if (const auto* e = std::get_if<ErrorValue>(&cell.value)) {
    // An error literal is a formula that evaluates to that error.
    const std::string formula = "=" + e->text;
    // The error text is passed both after "=" as the formula and as the stored result, so a reader
    // shows the error without recalculating.
    error = worksheet_write_formula_str(ws, row, col, formula.c_str(), format, e->text.c_str());
  } else {
    // Any other alternative of the value becomes a blank cell that still carries its format.
    error = worksheet_write_blank(ws, row, col, format);
  }
  // The message is built only on failure: this runs once per cell.
  if (error != LXW_NO_ERROR)
    Check(error, file,
          "cell " + ColumnName(static_cast<std::int32_t>(col) + 1) + std::to_string(row + 1) +
              " cannot be written");
}

// Returns the new worksheet so that Write can make it the active one. A sheet name that
// libxlsxwriter rejects gives a null worksheet and fails the whole save.
lxw_worksheet* WriteSheet(lxw_workbook* handle, const Workbook& workbook, const Worksheet& sheet,
                          FormatCache& formats, const std::filesystem::path& file) {
  lxw_worksheet* ws = workbook_add_worksheet(handle, sheet.name.c_str());
  if (ws == nullptr)
    Fail(file, "the sheet name \"" + sheet.name + "\" is not allowed in a workbook");

  // LXW_FALSE keeps rows without content visible.
  worksheet_set_default_row(ws, sheet.defaultRowHeight, LXW_FALSE);

  // Columns: the default width first when it is not the file default, then runs
  // of equal width and format.
  const std::int32_t mdw = workbook.maxDigitWidth;
  // A sheet whose default column width is 64 pixels writes no range for all columns.
  const std::int32_t fileDefault = 64;
  // Maps a 1-based column to its pixel width and optional format index. A column listed only with
  // a format takes the sheet's default width.
  std::map<std::int32_t, std::pair<std::int32_t, std::optional<std::uint32_t>>> columns;
  for (const auto& [c, px] : sheet.columnPixels) columns[c].first = px;
  for (const auto& [c, f] : sheet.columnFormats) {
    auto [it, added] = columns.try_emplace(c, sheet.defaultColumnPixels, std::nullopt);
    it->second.second = f;
  }
  if (sheet.defaultColumnPixels != fileDefault)
    Check(worksheet_set_column(ws, 0, kMaxColumns - 1,
                               PixelsToColumnWidth(sheet.defaultColumnPixels, mdw), nullptr),
          file, "the default column width cannot be set");
  // Joins neighbouring columns whose width and format are equal into one range. For example,
  // columns 2–4 at 80 px with no format, then column 5 at 80 px with format 3, give two calls:
  // 0-based columns 1–3, then 4–4.
  for (auto it = columns.begin(); it != columns.end();) {
    auto last = it;
    while (std::next(last) != columns.end() && std::next(last)->first == last->first + 1 &&
           std::next(last)->second == it->second)
      ++last;
    const auto [px, formatIndex] = it->second;
    lxw_row_col_options options{};
    // Zero pixels marks a hidden column. The stored width is then the sheet default, so unhiding
    // the column shows a normal width.
    options.hidden = px == 0;
    lxw_format* format = formatIndex ? formats.get(*formatIndex) : nullptr;
    const double width = px == 0 ? PixelsToColumnWidth(sheet.defaultColumnPixels, mdw)
                                 : PixelsToColumnWidth(px, mdw);
    Check(
        worksheet_set_column_opt(ws, static_cast<lxw_col_t>(it->first - 1),
                                 static_cast<lxw_col_t>(last->first - 1), width, format, &options),
        file, "a column width cannot be set");
    // Moves on to the first column after the run just written.
    it = std::next(last);
  }

  // Rows: height, hidden flag and format together.
  std::map<std::int32_t, bool> rows;
  for (const auto& [r, h] : sheet.rowHeights) rows[r];
  for (const auto& [r, hidden] : sheet.hiddenRows)
    if (hidden) rows[r] = true;
  for (const auto& [r, f] : sheet.rowFormats) rows[r];
  for (const auto& [r, hidden] : rows) {
    auto h = sheet.rowHeights.find(r);
    auto f = sheet.rowFormats.find(r);
    lxw_row_col_options options{};
    options.hidden = hidden;
    // A row listed only for its flag or format keeps the sheet's default height.
    double height = h == sheet.rowHeights.end() ? sheet.defaultRowHeight : h->second;
    // libxlsxwriter leaves out a row height equal to its own default of 15 points,
    // whatever the sheet's default is; the next double up is still written "15".
    if (height == LXW_DEF_ROW_HEIGHT && sheet.defaultRowHeight != LXW_DEF_ROW_HEIGHT)
      height = std::nextafter(height, 16.0);
    Check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r - 1), height,
                                f == sheet.rowFormats.end() ? nullptr : formats.get(f->second),
                                &options),
          file, "the height of row " + std::to_string(r) + " cannot be set");
  }

  // Merged areas before the cells: merging writes the area's first cell, which the
  // cell pass then overwrites with its value and format.
  for (const RangeRef& area : sheet.mergedAreas)
    Check(worksheet_merge_range(ws, static_cast<lxw_row_t>(area.first.row - 1),
                                static_cast<lxw_col_t>(area.first.column - 1),
                                static_cast<lxw_row_t>(area.last.row - 1),
                                static_cast<lxw_col_t>(area.last.column - 1), "", nullptr),
          file, "the merged area " + AbsoluteAddress(area) + " cannot be written");

  // Each cell asks the cache for its format, so cells that share a format index share one
  // lxw_format.
  for (const auto& [at, cell] : sheet.cells)
    WriteCell(ws, static_cast<lxw_row_t>(at.row - 1), static_cast<lxw_col_t>(at.column - 1), cell,
              formats.get(cell.format), file);
  return ws;
}

// Sheets are written in the order of sheetIndexes. activeSheet is compared with model indexes, so
// if it is not among them no sheet is activated here.
void Write(const Workbook& workbook, const std::vector<std::size_t>& sheetIndexes,
           std::size_t activeSheet, const std::filesystem::path& file,
           const std::optional<platform::FileStamp>& readAs) {
  // An empty selection fails before ReplaceFile runs, so the target file is never touched.
  if (sheetIndexes.empty()) Fail(file, "the workbook has no sheets");
  try {
    platform::ReplaceFile(
        file,
        [&](const std::filesystem::path& temp) {
          lxw_workbook_options options{};
          // The temporary path goes to libxlsxwriter as UTF-8.
          WorkbookHandle handle(workbook_new_opt(platform::PathUtf8(temp).c_str(), &options));
          if (!handle) Fail(file, "there is not enough memory to build it");
          FormatCache formats(handle.get(), workbook);
          for (std::size_t i : sheetIndexes) {
            lxw_worksheet* ws =
                WriteSheet(handle.get(), workbook, workbook.sheets.at(i), formats, file);
            if (i == activeSheet) worksheet_activate(ws);
          }
          // errno is cleared so that any value seen after closing was set during the close's file
          // operations.
          errno = 0;
          // The handle is released first because workbook_close frees the workbook itself. Keeping
          // ownership would free it a second time.
          const lxw_error error = workbook_close(handle.release());  // frees the workbook
          // For a creation or zip failure, the operating system's reason is preferred when errno
          // holds one.
          if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_ZIP_FILE_OPERATION)
            throw platform::ReplaceError(errno ? platform::WriteFailureReason(errno)
                                               : "the file cannot be created there");
          if (error != LXW_NO_ERROR) throw platform::ReplaceError(lxw_strerror(error));
        },
        readAs);
  } catch (const platform::ReplaceError& error) {
    // Converts a ReplaceError, whether raised in the lambda or by ReplaceFile, into the same
    // "Cannot save workbook" message.
    Fail(file, error.what());
  }
}

}  // namespace

void WriteXlsx(const Workbook& workbook, const std::filesystem::path& file,
               const std::optional<platform::FileStamp>& readAs) {
  // Lists every model sheet in model order. The workbook's own active sheet is kept.
  std::vector<std::size_t> all(workbook.sheets.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  Write(workbook, all, workbook.activeSheet, file, readAs);
}

void WriteXlsx(const Workbook& workbook, std::size_t sheetIndex,
               const std::filesystem::path& file) {
  // An index past the last sheet fails before any file is touched. The message counts sheets from
  // 1, so index 2 reads "sheet 3".
  if (sheetIndex >= workbook.sheets.size())
    Fail(file, "the workbook has no sheet " + std::to_string(sheetIndex + 1));
  // The single sheet is also the active one. No file stamp is passed, so an existing target is
  // replaced without that check.
  Write(workbook, {sheetIndex}, sheetIndex, file, std::nullopt);
}

}  // namespace tabulo::spreadsheet
