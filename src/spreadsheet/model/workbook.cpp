/*
 * Implements the data model's free helpers: the default palette, the cell-count limit, a format
 * hash, nearest-colour lookup, column width conversions and A1 address printing and parsing. The
 * three width functions share one padding rule, so pixels go to a ColumnWidth and back without
 * change for typical widths: 64 pixels become 8.43 and 8.43 becomes 64 again. ParseA1 and
 * AbsoluteAddress use the same 1-based rows and columns, with ParseA1 normalising the corners of
 * an area.
 */
#include "spreadsheet/model/workbook.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace tabulo::spreadsheet {

const std::array<std::uint32_t, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Every workbook starts on the default palette, and formats starts with its single default entry
// from the member initializer.
Workbook::Workbook() : palette(kDefaultPalette) {}

std::optional<std::string> TooManyCells(std::size_t cells) {
  // A count equal to kMaxCellsRead is still accepted; only a larger one gets a reason.
  if (cells <= kMaxCellsRead) return std::nullopt;
  return "it holds more than " + std::to_string(kMaxCellsRead) +
         " cells, more than a workbook may have to be read here";
}

std::size_t CellCount(const Workbook& workbook) {
  std::size_t cells = 0;
  // Counts stored cell entries only; row and column formats add nothing.
  for (const Worksheet& sheet : workbook.sheets) cells += sheet.cells.size();
  return cells;
}

// Fields left out would only weaken the hash: callers check equality in full.
std::size_t HashFormat(const CellFormat& f) {
  std::size_t h = std::hash<std::string>{}(f.font.name);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<double>{}(f.font.size));
  mix(static_cast<std::size_t>(f.font.colorIndex));
  // Packs the five flags into bits 0..4 (bold, italic, underline, strikethrough, wrapText) so one
  // mix covers them; bold and italic alone give 3.
  mix(static_cast<std::size_t>(f.font.bold | f.font.italic << 1 | f.font.underline << 2 |
                               f.font.strikethrough << 3 | f.wrapText << 4));
  // All six border slots are mixed in order, so equal borders in different slots hash differently.
  for (const Border& b : f.borders) {
    mix(static_cast<std::size_t>(b.lineStyle));
    mix(static_cast<std::size_t>(b.weight));
    mix(static_cast<std::size_t>(b.colorIndex));
  }
  mix(static_cast<std::size_t>(f.horizontalAlignment));
  mix(static_cast<std::size_t>(f.verticalAlignment));
  mix(static_cast<std::size_t>(f.fillColorIndex));
  mix(std::hash<std::string>{}(f.numberFormat));
  return h;
}

std::int32_t NearestPaletteIndex(const std::array<std::uint32_t, 56>& palette, std::uint32_t rgb) {
  auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  std::int32_t best = 1;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      long d = channel(rgb, shift) - channel(palette[i], shift);
      distance += d * d;
    }
    // Strict < keeps the earlier entry on a tie, and the result is i + 1, so palette entry 0 is
    // colour index 1; an exact match at entry 2 returns 3 unless an earlier entry is equally near.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::int32_t>(i + 1);
    }
  }
  return best;
}

namespace {
// Pixels of padding around a column's characters: 5 for the usual 7-pixel digit.
std::int32_t Padding(std::int32_t mdw) {
  // Rounds mdw/4 up, doubles it and adds one: 8 gives 5, 9 gives 7.
  return 2 * ((mdw + 3) / 4) + 1;
}
}  // namespace

std::int32_t StoredWidthToPixels(double storedWidth, std::int32_t mdw) {
  // Non-positive widths, such as a hidden column's 0, give 0 pixels.
  if (storedWidth <= 0) return 0;
  // Adds trunc(128/mdw)/256 of a character before scaling and truncating: for mdw 7, a stored
  // 9.140625 gives (2340 + 18) / 256 × 7 ≈ 64.48, so 64 pixels.
  return static_cast<std::int32_t>(
      std::trunc(((256.0 * storedWidth + std::trunc(128.0 / mdw)) / 256.0) * mdw));
}

double PixelsToColumnWidth(std::int32_t pixels, std::int32_t mdw) {
  if (pixels <= 0) return 0.0;
  const std::int32_t padding = Padding(mdw);
  // Up to one character plus padding, pixels scale against that whole cell, so 6 of 12 pixels
  // gives 0.5; above it the padding is taken off first, so 64 pixels gives (64 − 5) / 7 ≈ 8.4286.
  double chars = pixels <= mdw + padding ? static_cast<double>(pixels) / (mdw + padding)
                                         : static_cast<double>(pixels - padding) / mdw;
  // Rounds half up to two decimals, so 8.4286 becomes 8.43.
  return std::trunc(chars * 100.0 + 0.5) / 100.0;
}

std::int32_t ColumnWidthToPixels(double columnWidth, std::int32_t mdw) {
  if (columnWidth <= 0) return 0;
  const std::int32_t padding = Padding(mdw);
  // Widths under one character take the padding proportionally, mirroring PixelsToColumnWidth: 0.5
  // gives 6 pixels for mdw 7.
  if (columnWidth < 1.0)
    return static_cast<std::int32_t>(std::trunc(columnWidth * (mdw + padding) + 0.5));
  // Otherwise the characters are rounded to pixels and the full padding is added: 8.43 gives 59 +
  // 5 = 64.
  return static_cast<std::int32_t>(std::trunc(columnWidth * mdw + 0.5)) + padding;
}

std::string ColumnName(std::int32_t column) {
  std::string name;
  // Bijective base 26 with no zero digit: 28 gives rem 1 ('B'), then 1 gives 'A', so "AB"; 26
  // gives "Z". Zero or a negative column gives an empty string.
  while (column > 0) {
    int rem = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + rem));
    column = (column - 1) / 26;
  }
  return name;
}

std::string AbsoluteAddress(CellRef cell) {
  return "$" + ColumnName(cell.column) + "$" + std::to_string(cell.row);
}

std::string AbsoluteAddress(const RangeRef& range) {
  // A one-cell range prints as a single address, "$B$2" rather than "$B$2:$B$2".
  if (range.first == range.last) return AbsoluteAddress(range.first);
  return AbsoluteAddress(range.first) + ":" + AbsoluteAddress(range.last);
}

namespace {

CellRef ParseCell(const std::string& text, const std::string& whole) {
  std::size_t i = 0;
  auto fail = [&]() -> CellRef {
    // The message quotes the whole address, not just the half that failed.
    throw std::invalid_argument("\"" + whole + "\" is not a cell reference in A1 form.");
  };
  if (i < text.size() && text[i] == '$') ++i;
  std::int64_t column = 0;
  std::size_t letters = 0;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
    ++i;
    // More than three letters fails at once; three letters can still pass kMaxColumns ("XFE" is
    // 16385), which the final check catches.
    if (++letters > 3) return fail();
  }
  if (letters == 0) return fail();
  if (i < text.size() && text[i] == '$') ++i;
  std::int64_t row = 0;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    row = row * 10 + (text[i] - '0');
    ++i;
    // Seven digits bound the row to 9,999,999 before the range check against kMaxRows.
    if (++digits > 7) return fail();
  }
  // i != text.size() rejects trailing text, including a second colon left in the right half of
  // "A1:B2:C3"; an empty string fails on letters == 0 earlier.
  if (digits == 0 || i != text.size() || row < 1 || row > kMaxRows || column > kMaxColumns)
    return fail();
  return CellRef{static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)};
}

}  // namespace

RangeRef ParseA1(const std::string& address) {
  std::size_t colon = address.find(':');
  if (colon == std::string::npos) {
    CellRef c = ParseCell(address, address);
    return RangeRef{c, c};
  }
  CellRef a = ParseCell(address.substr(0, colon), address);
  CellRef b = ParseCell(address.substr(colon + 1), address);
  // Corners are normalised, so "D3:B2" and the mixed "B3:D2" both give B2:D3.
  return RangeRef{CellRef{std::min(a.row, b.row), std::min(a.column, b.column)},
                  CellRef{std::max(a.row, b.row), std::max(a.column, b.column)}};
}

}  // namespace tabulo::spreadsheet
