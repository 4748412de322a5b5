/*
 * Decodes the formatting records of the workbook globals into Globals. FONT and XF records are
 * appended in record order, so a record's position is the index later records use. FORMAT strings
 * are keyed by id, and PALETTE overwrites entries of the default palette. Sizes in twips become
 * points, and XF bit fields are taken apart with Bits.
 */
#include "spreadsheet/files/xls/style_records.h"

#include <algorithm>

#include "spreadsheet/files/xls/biff_codes.h"
#include "spreadsheet/files/xls/record_reader.h"

namespace tabulo::spreadsheet::xls {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr std::uint16_t kBoldWeight = 700;

// FONT option bits.
constexpr std::uint16_t kFontItalic = 0x0002;
constexpr std::uint16_t kFontStrikeOut = 0x0008;

// Shifts, then masks: Bits(0x2B, 4, 0x07) is 2.
std::uint8_t Bits(std::uint32_t value, int shift, std::uint32_t mask) {
  return static_cast<std::uint8_t>((value >> shift) & mask);
}

}  // namespace

void ReadFont(const Record& record, Globals& globals) {
  RecordReader reader(record);
  Font font;
  // Twips to points: 200 gives 10.
  font.size = reader.u16() / kTwipsPerPoint;
  const std::uint16_t options = reader.u16();
  font.colorIndex = ColorIndexFromBiff(reader.u16());
  // Weight 700 and above counts as bold; normal weight 400 does not.
  font.bold = reader.u16() >= kBoldWeight;
  reader.u16();  // superscript / subscript
  // Any nonzero underline style counts as underlined.
  font.underline = reader.u8() != 0;
  reader.skip(3);  // family, character set, reserved
  font.italic = (options & kFontItalic) != 0;
  font.strikethrough = (options & kFontStrikeOut) != 0;
  font.name = ReadUnicodeString(reader, CountWidth::kByte);
  globals.fonts.push_back(std::move(font));
}

void ReadFormat(const Record& record, Globals& globals) {
  RecordReader reader(record);
  const std::uint16_t id = reader.u16();
  // A later FORMAT with the same id replaces the earlier string.
  globals.numberFormats[id] = ReadUnicodeString(reader, CountWidth::kWord);
}

void ReadXf(const Record& record, Globals& globals) {
  RecordReader reader(record);
  XfRecord xf;
  xf.font = reader.u16();
  xf.format = reader.u16();
  reader.u16();  // protection, style flag, parent style: cells carry complete XFs
  const std::uint8_t alignment = reader.u8();
  // Alignment byte: bits 0–2 horizontal, bit 3 wrap, bits 4–6 vertical.
  xf.horizontal = Bits(alignment, 0, 0x07);
  xf.wrap = (alignment & 0x08) != 0;
  xf.vertical = Bits(alignment, 4, 0x07);
  reader.skip(3);  // rotation, indent and shrink, used-attribute flags
  // First border word: four 4-bit line styles at bits 0, 4, 8 and 12, 7-bit colours at bits 16 and
  // 23, and the diagonal flags in bits 30 and 31.
  const std::uint32_t borders1 = reader.u32();
  xf.leftStyle = Bits(borders1, 0, 0x0F);
  xf.rightStyle = Bits(borders1, 4, 0x0F);
  xf.topStyle = Bits(borders1, 8, 0x0F);
  xf.bottomStyle = Bits(borders1, 12, 0x0F);
  xf.leftColor = Bits(borders1, 16, 0x7F);
  xf.rightColor = Bits(borders1, 23, 0x7F);
  xf.diagonalDown = (borders1 & 0x40000000u) != 0;
  xf.diagonalUp = (borders1 & 0x80000000u) != 0;
  // Second border word: three 7-bit colours at bits 0, 7 and 14, the diagonal style at bit 21 and
  // the 6-bit fill pattern at bit 26.
  const std::uint32_t borders2 = reader.u32();
  xf.topColor = Bits(borders2, 0, 0x7F);
  xf.bottomColor = Bits(borders2, 7, 0x7F);
  xf.diagonalColor = Bits(borders2, 14, 0x7F);
  xf.diagonalStyle = Bits(borders2, 21, 0x0F);
  xf.fillPattern = Bits(borders2, 26, 0x3F);
  const std::uint16_t fill = reader.u16();
  xf.fillForeColor = Bits(fill, 0, 0x7F);
  xf.fillBackColor = Bits(fill, 7, 0x7F);
  globals.xfs.push_back(xf);
}

void ReadPalette(const Record& record, Globals& globals) {
  RecordReader reader(record);
  // Entries beyond the palette's 56 are never read. When there are fewer, the rest keep their
  // defaults.
  const std::size_t count = std::min<std::size_t>(reader.u16(), globals.palette.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t red = reader.u8();
    const std::uint32_t green = reader.u8();
    const std::uint32_t blue = reader.u8();
    // The fourth byte of each entry is unused.
    reader.u8();
    // Red 0x12, green 0x34 and blue 0x56 pack as 0x123456.
    globals.palette[i] = (red << 16) | (green << 8) | blue;
  }
}

}  // namespace tabulo::spreadsheet::xls
