/*
 * Reads one worksheet part into a Worksheet: default row height and column width, the recorded
 * dimension, column widths and formats, rows with their cells, merged areas and sheet protection.
 * Values are decoded with the shared strings, date system and xf-to-format map carried by
 * WorksheetContext. Style indexes always go through formatOfXf, which must not be empty. Columns
 * are read before rows, and anything unreadable throws FileError naming context.where.
 */
#include "spreadsheet/files/xlsx/worksheet_part.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "spreadsheet/files/xlsx/shared_strings.h"
#include "spreadsheet/files/xml_part.h"
#include "spreadsheet/model/serial_date.h"

namespace tabulo::spreadsheet::xlsx {

namespace {

[[noreturn]] void Fail(const WorksheetContext& context, const std::string& what) {
  // Every reading failure passes through here, so each message names the file and part.
  throw FileError("Cannot read " + context.where + ": " + what + ".");
}

// "B12" -> (12, 2); a reference with only letters leaves the row unset (0).
std::optional<CellRef> ParseCellRef(std::string_view text) {
  std::size_t i = 0;
  std::int32_t column = 0, row = 0;
  if (i < text.size() && text[i] == '$') ++i;
  const std::size_t lettersStart = i;
  while (i < text.size() &&
         ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
    // '& ~0x20' folds lower case to upper, so letters are base 26 with A = 1: "AB" is 1 * 26 + 2 =
    // 28. The three-letter and seven-digit limits keep both numbers within int32.
    column = column * 26 + ((text[i] & ~0x20) - 'A' + 1);
    if (++i - lettersStart > 3) return std::nullopt;
  }
  if (i < text.size() && text[i] == '$') ++i;
  const std::size_t digitsStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    row = row * 10 + (text[i] - '0');
    if (++i - digitsStart > 7) return std::nullopt;
  }
  // Trailing text, a column outside 1..kMaxColumns or a row past kMaxRows rejects the reference.
  // Digits that read as 0, as in "A0", are refused on the next line, while text with only letters
  // keeps row 0.
  if (i != text.size() || column < 1 || column > kMaxColumns || row > kMaxRows) return std::nullopt;
  if (digitsStart != i && row < 1) return std::nullopt;
  return CellRef{row, column};
}

std::optional<RangeRef> ParseRangeRef(std::string_view text) {
  const std::size_t colon = text.find(':');
  auto first = ParseCellRef(text.substr(0, colon));
  // Without a colon the text is one cell and becomes a one-cell range. Corners are reordered, so
  // "C5:A1" gives A1:C5, and letter-only references such as "A:C" are refused.
  auto last = colon == std::string_view::npos ? first : ParseCellRef(text.substr(colon + 1));
  if (!first || !last || first->row < 1 || last->row < 1) return std::nullopt;
  return RangeRef{CellRef{std::min(first->row, last->row), std::min(first->column, last->column)},
                  CellRef{std::max(first->row, last->row), std::max(first->column, last->column)}};
}

std::optional<double> ParseNumber(std::string_view text) {
  // from_chars accepts neither a leading '+' nor spaces, so they are trimmed first; the remaining
  // text must be consumed completely and be finite.
  text = base::TrimRight(base::TrimLeft(text, " +"), " ");  // spaces, and a plus sign
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::uint32_t FormatOf(const WorksheetContext& context, pugi::xml_attribute s) {
  const unsigned xf = s.as_uint(0);
  // A missing or unreadable s reads as 0, and an index past the list uses the first entry.
  return xf < context.formatOfXf.size() ? context.formatOfXf[xf] : context.formatOfXf.front();
}

CellValue ReadValue(pugi::xml_node c, const WorksheetContext& context, const std::string& ref) {
  std::string_view type = c.attribute("t").value();
  pugi::xml_node v = ChildByLocalName(c, "v");
  // An inline string takes its <is> item and falls back to <v> for the text.
  if (type == "inlineStr") {
    pugi::xml_node is = ChildByLocalName(c, "is");
    if (is) return StringItemText(is);
    if (!v) return std::monostate{};
    return DecodeEscapes(v.text().get());
  }
  if (!v) return std::monostate{};
  std::string_view text = v.text().get();
  if (type == "s") {
    auto index = ParseNumber(text);
    // The index must be a whole number inside the table: "2.0" is accepted as 2, while "-1" or
    // "2.5" fail.
    if (!index || *index < 0 || *index >= static_cast<double>(context.sharedStrings.size()) ||
        *index != std::floor(*index))
      Fail(context, "cell " + ref + " refers to shared string \"" + std::string(text) +
                        "\", which does not exist");
    return context.sharedStrings[static_cast<std::size_t>(*index)];
  }
  // t="str" text can carry _xHHHH_ escapes as well, so it is decoded like shared strings.
  if (type == "str") return DecodeEscapes(text);
  // Any text other than "1" or "true" reads as false.
  if (type == "b") return text == "1" || text == "true";
  if (type == "e") return ErrorValue{std::string(text)};
  if (type == "d") {
    // The ISO text becomes a serial in the workbook's date system, so date1904 changes the result.
    if (auto serial = IsoDateTimeToSerial(text, context.date1904)) return *serial;
    Fail(context, "cell " + ref + " holds \"" + std::string(text) + "\", which is not a date");
  }
  if (!type.empty() && type != "n")
    Fail(context, "cell " + ref + " has the unknown type \"" + std::string(type) + "\"");
  // A cell with no type or with "n" is a number; an empty <v> gives an empty value.
  if (text.empty()) return std::monostate{};
  if (auto number = ParseNumber(text)) return *number;
  Fail(context, "cell " + ref + " holds \"" + std::string(text) + "\", which is not a number");
}

void ReadColumns(pugi::xml_node cols, const WorksheetContext& context, Worksheet& sheet) {
  for (pugi::xml_node col = cols.first_child(); col; col = col.next_sibling()) {
    if (LocalName(col.name()) != "col") continue;
    const int min = col.attribute("min").as_int(0), max = col.attribute("max").as_int(0);
    // Columns are 1-based and min must not exceed max.
    if (min < 1 || max < min || max > kMaxColumns)
      Fail(context, "a column range " + std::to_string(min) + ".." + std::to_string(max) +
                        " is outside the sheet");
    std::optional<std::int32_t> pixels;
    // hidden wins over width and gives 0 pixels; without either, the column's width entry is left
    // untouched.
    if (col.attribute("hidden").as_bool())
      pixels = 0;
    else if (pugi::xml_attribute width = col.attribute("width"))
      pixels = StoredWidthToPixels(width.as_double(), context.maxDigitWidth);
    pugi::xml_attribute style = col.attribute("style");
    // Every column in min..max is set one by one, and a later <col> covering the same column
    // overwrites it.
    for (int c = min; c <= max; ++c) {
      if (pixels) sheet.columnPixels[c] = *pixels;
      if (style) sheet.columnFormats[c] = FormatOf(context, style);
    }
  }
}

void ReadRows(pugi::xml_node sheetData, const WorksheetContext& context, Worksheet& sheet) {
  std::int32_t rowNumber = 0;
  for (pugi::xml_node row = sheetData.first_child(); row; row = row.next_sibling()) {
    if (LocalName(row.name()) != "row") continue;
    // A row without r follows the previous one. Rows must strictly ascend, so a repeated or
    // decreasing r fails.
    const std::int32_t r = row.attribute("r").as_int(rowNumber + 1);
    if (r < 1 || r > kMaxRows || r <= rowNumber)
      Fail(context, "row " + std::string(row.attribute("r").value()) +
                        " is out of order or outside the sheet");
    rowNumber = r;
    if (pugi::xml_attribute ht = row.attribute("ht")) sheet.rowHeights[r] = ht.as_double();
    if (row.attribute("hidden").as_bool()) sheet.hiddenRows[r] = true;
    // A row's s counts only when customFormat is set.
    if (row.attribute("customFormat").as_bool() && row.attribute("s"))
      sheet.rowFormats[r] = FormatOf(context, row.attribute("s"));

    std::int32_t column = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (LocalName(c.name()) != "c") continue;
      std::string ref = c.attribute("r").value();
      // A cell without r takes the column after the previous cell: in row 3, "B3" followed by an
      // unnumbered cell gives C3.
      CellRef at{r, column + 1};
      if (!ref.empty()) {
        auto parsed = ParseCellRef(ref);
        // An explicit reference must name its own row; a letter-only reference has row 0, so it
        // fails here too.
        if (!parsed || parsed->row != r)
          Fail(context,
               "the cell reference \"" + ref + "\" in row " + std::to_string(r) + " is not valid");
        at = *parsed;
      } else {
        ref = ColumnName(at.column) + std::to_string(r);
      }
      // Only an unnumbered cell can pass the limit here, since ParseCellRef already bounds
      // explicit columns.
      if (at.column > kMaxColumns)
        Fail(context, "row " + std::to_string(r) + " has too many cells");
      column = at.column;

      Cell cell;
      cell.value = ReadValue(c, context, ref);
      cell.hasFormula = static_cast<bool>(ChildByLocalName(c, "f"));
      pugi::xml_attribute s = c.attribute("s");
      // A cell element without `s` has the first format, whatever its row or column has.
      cell.format = FormatOf(context, s);
      // A cell is stored only when it has a value or a format other than index 0. The limit counts
      // cells of earlier sheets plus this sheet's stored ones plus the new one.
      if (cell.format != 0 || !std::holds_alternative<std::monostate>(cell.value)) {
        if (auto refusal = TooManyCells(context.earlierCells + sheet.cells.size() + 1))
          Fail(context, *refusal);
        // A second cell at the same reference replaces the first.
        sheet.cells[at] = std::move(cell);
      }
    }
  }
}

}  // namespace

std::int32_t DefaultColumnPixels(const pugi::xml_node& sheetFormatPr, std::int32_t mdw) {
  if (pugi::xml_attribute width = sheetFormatPr.attribute("defaultColWidth"))
    return StoredWidthToPixels(width.as_double(), mdw);
  const int base = sheetFormatPr.attribute("baseColWidth").as_int(8);
  // Example: baseColWidth 8 with a digit width of 7 gives 8 * 7 + 5 = 61, rounded up to 64 pixels.
  const int pixels = base * mdw + 5;
  return (pixels + 7) / 8 * 8;
}

void ReadWorksheetPart(const pugi::xml_node& root, const WorksheetContext& context,
                       Worksheet& sheet) {
  pugi::xml_node formatPr = ChildByLocalName(root, "sheetFormatPr");
  // Without defaultRowHeight, the context's fallback from the default font applies.
  sheet.defaultRowHeight =
      formatPr.attribute("defaultRowHeight").as_double(context.fallbackRowHeight);
  sheet.defaultColumnPixels = DefaultColumnPixels(formatPr, context.maxDigitWidth);

  // An unreadable dimension leaves the record empty instead of failing.
  if (pugi::xml_node dimension = ChildByLocalName(root, "dimension"))
    sheet.recordedDimensions = ParseRangeRef(dimension.attribute("ref").value());

  // Columns come before sheetData in the schema, so their formats are known for the cells.
  ReadColumns(ChildByLocalName(root, "cols"), context, sheet);
  ReadRows(ChildByLocalName(root, "sheetData"), context, sheet);

  // Iteration starts at the first mergeCell, then walks its siblings and skips any other elements.
  for (pugi::xml_node merge = ChildByLocalName(ChildByLocalName(root, "mergeCells"), "mergeCell");
       merge; merge = merge.next_sibling()) {
    if (LocalName(merge.name()) != "mergeCell") continue;
    auto range = ParseRangeRef(merge.attribute("ref").value());
    if (!range)
      Fail(context, "the merged area \"" + std::string(merge.attribute("ref").value()) +
                        "\" is not a valid reference");
    // A one-cell merge joins nothing and is dropped.
    if (!(range->first == range->last)) sheet.mergedAreas.push_back(*range);
  }

  if (pugi::xml_node protection = ChildByLocalName(root, "sheetProtection")) {
    sheet.protection.isProtected = protection.attribute("sheet").as_bool();
    pugi::xml_attribute password = protection.attribute("password");
    // A password counts as present when either the legacy password or hashValue is non-empty.
    sheet.protection.hasPassword =
        (password && *password.value()) || *protection.attribute("hashValue").value();
    if (password) {
      unsigned hash = 0;
      std::string_view text = password.value();
      // The legacy password is a 16-bit hash written in hex; text that is not wholly hex or
      // exceeds 0xFFFF does not set passwordHash.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hash, 16);
      if (ec == std::errc() && end == text.data() + text.size() && hash <= 0xFFFF)
        sheet.protection.passwordHash = static_cast<std::uint16_t>(hash);
    }
  }
}

}  // namespace tabulo::spreadsheet::xlsx
