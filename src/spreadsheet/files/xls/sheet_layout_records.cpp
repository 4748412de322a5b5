/*
 * Decodes a worksheet's layout records into the Worksheet held by the SheetContext. Each Read
 * function takes one record, pulls its fixed-width fields with a RecordReader and writes row
 * heights, hidden rows, column pixels and formats, merged areas, recorded dimensions, protection
 * or the displayed flag. Records count rows and columns from 0 and the model from 1, so each
 * handler adds 1. DEFCOLWIDTH and STANDARDWIDTH are only stored in the context.
 * SetDefaultColumnWidth must run after the last record so that STANDARDWIDTH wins whichever of the
 * two comes first.
 */
#include "spreadsheet/files/xls/sheet_layout_records.h"

#include <algorithm>

#include "spreadsheet/files/xls/record_reader.h"

namespace tabulo::spreadsheet::xls {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kWidthUnitsPerCharacter = 256.0;
constexpr std::int32_t kBiff8LastColumn = 255;  // 0-based
constexpr std::int32_t kDefaultCharacters = 8;
constexpr std::int32_t kDefaultWidthStep = 8;  // default widths are whole multiples of this

// ROW: height bits and option bits.
constexpr std::uint16_t kRowHeightMask = 0x7FFF;
constexpr std::uint16_t kRowDefaultHeight = 0x8000;
constexpr std::uint16_t kRowHidden = 0x0020;
constexpr std::uint16_t kRowHasFormat = 0x0080;
constexpr std::uint16_t kRowFormatMask = 0x0FFF;
// COLINFO options.
constexpr std::uint16_t kColumnHidden = 0x0001;
// DEFAULTROWHEIGHT options.
constexpr std::uint16_t kDefaultRowsHidden = 0x0002;
// WINDOW2 options.
constexpr std::uint16_t kWindowPaged = 0x0400;

// Pixels of padding around a column's characters, as the width conversions count them.
std::int32_t Padding(std::int32_t mdw) {
  // With a 7-pixel digit: (7 + 3) / 4 = 2, so 2 * 2 + 1 = 5 pixels.
  return 2 * ((mdw + 3) / 4) + 1;
}

}  // namespace

std::int32_t DefaultColumnPixels(std::int32_t characters, std::int32_t maxDigitWidth) {
  // 8 characters of a 7-pixel digit give 56 + 5 = 61 pixels, which round up to 64 on the next
  // line.
  const std::int32_t pixels = characters * maxDigitWidth + Padding(maxDigitWidth);
  return (pixels + kDefaultWidthStep - 1) / kDefaultWidthStep * kDefaultWidthStep;
}

void ReadRow(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  // 0-based in the record, 1-based in the model, so record row 0 is sheet row 1.
  const std::int32_t row = reader.u16() + 1;
  reader.skip(4);  // first and last column
  const std::uint16_t height = reader.u16();
  reader.skip(4);  // reserved
  const std::uint16_t options = reader.u16();
  const std::uint16_t format = reader.u16() & kRowFormatMask;
  Worksheet& sheet = context.sheet;
  // With bit 15 clear the low 15 bits are twips (300 twips give 15 points). With it set, any
  // height a former ROW gave the row is dropped.
  if ((height & kRowDefaultHeight) == 0)
    sheet.rowHeights[row] = (height & kRowHeightMask) / kTwipsPerPoint;
  else
    sheet.rowHeights.erase(row);
  // Erasing, not storing false, keeps hiddenRows holding only hidden rows, also when a row is read
  // twice.
  if ((options & kRowHidden) != 0)
    sheet.hiddenRows[row] = true;
  else
    sheet.hiddenRows.erase(row);
  // The 12-bit XF index counts only when the option bit says so, and goes through the shared
  // FormatTable.
  if ((options & kRowHasFormat) != 0) sheet.rowFormats[row] = context.formats.indexOf(format);
}

void ReadColInfo(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  const std::int32_t first = reader.u16();
  // Writers often end a whole-row COLINFO at 256, one past the last column.
  const std::int32_t last = std::min<std::int32_t>(reader.u16(), kBiff8LastColumn);
  const std::uint16_t width = reader.u16();
  const std::uint16_t xf = reader.u16();
  const std::uint16_t options = reader.u16();
  // Widths are stored in 1/256 of a character, so 2560 gives 10 characters before the pixel
  // conversion. Hidden columns get 0 pixels.
  const std::int32_t pixels =
      (options & kColumnHidden) != 0
          ? 0
          : StoredWidthToPixels(width / kWidthUnitsPerCharacter, context.maxDigitWidth);
  const std::uint32_t format = context.formats.indexOf(xf);
  // Inclusive range, stored 1-based. When first exceeds last, the loop writes nothing.
  for (std::int32_t column = first; column <= last; ++column) {
    context.sheet.columnPixels[column + 1] = pixels;
    context.sheet.columnFormats[column + 1] = format;
  }
}

void ReadDefColWidth(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  // Only remembered here; SetDefaultColumnWidth uses it after the sheet's EOF.
  context.defColWidth = reader.u16();
}

void ReadStandardWidth(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  context.standardWidth = reader.u16();
}

void ReadDefaultRowHeight(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  const std::uint16_t options = reader.u16();
  const std::uint16_t height = reader.u16();
  // The hidden flag makes the default height 0. Otherwise twips become points, so 255 gives 12.75.
  context.sheet.defaultRowHeight =
      (options & kDefaultRowsHidden) != 0 ? 0.0 : height / kTwipsPerPoint;
}

void ReadMergedCells(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  const std::uint16_t count = reader.u16();
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::int32_t firstRow = reader.u16();
    const std::int32_t lastRow = reader.u16();
    const std::int32_t firstColumn = reader.u16();
    const std::int32_t lastColumn = reader.u16();
    // An inverted or out-of-sheet area is damage; the rest still merge.
    if (firstRow > lastRow || firstColumn > lastColumn || lastColumn > kBiff8LastColumn) continue;
    context.sheet.mergedAreas.push_back(
        RangeRef{CellRef{firstRow + 1, firstColumn + 1}, CellRef{lastRow + 1, lastColumn + 1}});
  }
}

void ReadDimensions(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  const std::uint32_t firstRow = reader.u32();
  // One past the last row is also the last row in 1-based counting. So rows 0..9 (endRow 10)
  // become rows 1..10, and the end column is used the same way.
  const std::uint32_t endRow = reader.u32();  // one past the last
  const std::uint16_t firstColumn = reader.u16();
  const std::uint16_t endColumn = reader.u16();
  // An empty, inverted or oversized range clears any dimensions an earlier DIMENSIONS set, rather
  // than keeping them.
  if (firstRow >= endRow || firstColumn >= endColumn || endRow > kMaxRows ||
      endColumn > kMaxColumns) {
    context.sheet.recordedDimensions.reset();
    return;
  }
  context.sheet.recordedDimensions =
      RangeRef{CellRef{static_cast<std::int32_t>(firstRow) + 1, firstColumn + 1},
               CellRef{static_cast<std::int32_t>(endRow), endColumn}};
}

void ReadProtect(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  // Any nonzero value protects the sheet.
  context.sheet.protection.isProtected = reader.u16() != 0;
}

void ReadPassword(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  const std::uint16_t hash = reader.u16();
  // A zero hash is kept but counts as no password.
  context.sheet.protection.passwordHash = hash;
  context.sheet.protection.hasPassword = hash != 0;
}

void ReadWindow2(const Record& record, SheetContext& context) {
  RecordReader reader(record);
  // A later WINDOW2 overwrites the flag that an earlier one set.
  context.displayed = (reader.u16() & kWindowPaged) != 0;
}

void SetDefaultColumnWidth(SheetContext& context) {
  const std::int32_t mdw = context.maxDigitWidth;
  // STANDARDWIDTH wins. Without it, DEFCOLWIDTH or 8 characters is used, which gives 64 pixels for
  // a 7-pixel digit.
  if (context.standardWidth)
    context.sheet.defaultColumnPixels =
        StoredWidthToPixels(*context.standardWidth / kWidthUnitsPerCharacter, mdw);
  else
    context.sheet.defaultColumnPixels =
        DefaultColumnPixels(context.defColWidth.value_or(kDefaultCharacters), mdw);
}

}  // namespace tabulo::spreadsheet::xls
