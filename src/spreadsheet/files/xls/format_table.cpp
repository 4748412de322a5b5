/*
 * Turns XF records into the object model's CellFormats and hands out indexes into the workbook's
 * format list. MakeCellFormat builds one format from an XF, its font and the global number
 * formats. FormatTable remembers, per XF number, the index of an equal format and adds a format to
 * the list only when no equal one is already there. It holds references to the caller's vector and
 * Globals, so both must outlive it.
 */
#include "spreadsheet/files/xls/format_table.h"

#include <algorithm>

#include "spreadsheet/files/xls/biff_codes.h"
#include "spreadsheet/numfmt/number_format.h"

namespace tabulo::spreadsheet::xls {

namespace {

// FONT index 4 is never written; indexes above it are one record further back.
constexpr std::uint16_t kMissingFont = 4;

Font FontOf(const XfRecord& xf, const Globals& globals) {
  if (xf.font == kMissingFont) return Font{};
  // Font 3 reads fonts[3] but font 5 reads fonts[4]; an index past the list gives a default Font.
  const std::size_t index = xf.font < kMissingFont ? xf.font : xf.font - 1u;
  return index < globals.fonts.size() ? globals.fonts[index] : Font{};
}

}  // namespace

CellFormat MakeCellFormat(const XfRecord& xf, const Globals& globals) {
  CellFormat format;
  format.font = FontOf(xf, globals);
  format.borders[BorderSlot(xl::kDiagonalDown)] =
      xf.diagonalDown ? BorderFromBiff(xf.diagonalStyle, xf.diagonalColor) : Border{};
  format.borders[BorderSlot(xl::kDiagonalUp)] =
      xf.diagonalUp ? BorderFromBiff(xf.diagonalStyle, xf.diagonalColor) : Border{};
  format.borders[BorderSlot(xl::kEdgeLeft)] = BorderFromBiff(xf.leftStyle, xf.leftColor);
  format.borders[BorderSlot(xl::kEdgeTop)] = BorderFromBiff(xf.topStyle, xf.topColor);
  format.borders[BorderSlot(xl::kEdgeBottom)] = BorderFromBiff(xf.bottomStyle, xf.bottomColor);
  format.borders[BorderSlot(xl::kEdgeRight)] = BorderFromBiff(xf.rightStyle, xf.rightColor);
  format.horizontalAlignment = HorizontalAlignmentFromBiff(xf.horizontal);
  format.verticalAlignment = VerticalAlignmentFromBiff(xf.vertical);
  format.wrapText = xf.wrap;
  const auto custom = globals.numberFormats.find(xf.format);
  // A FORMAT record for the XF's code takes precedence over the built-in code of the same number.
  format.numberFormat = custom != globals.numberFormats.end()
                            ? custom->second
                            : std::string(BuiltinFormatCode(xf.format));
  format.fillColorIndex =
      xf.fillPattern == 0 ? xl::kColorIndexNone : ColorIndexFromBiff(xf.fillForeColor);
  return format;
}

FormatTable::FormatTable(const Globals& globals, std::vector<CellFormat>& formats)
    : globals_(globals), formats_(formats), byXf_(globals.xfs.size()) {
  formats_.assign(1, CellFormat{});
  if (kDefaultCellXf < globals_.xfs.size()) {
    formats_[0] = MakeCellFormat(globals_.xfs[kDefaultCellXf], globals_);
    byXf_[kDefaultCellXf] = 0;
  }
}

std::uint32_t FormatTable::indexOf(std::uint16_t xf) {
  if (xf >= byXf_.size()) return 0;
  if (byXf_[xf]) return *byXf_[xf];
  CellFormat format = MakeCellFormat(globals_.xfs[xf], globals_);
  // XFs that yield equal formats share one index, so the list holds each distinct format once;
  // thanks to byXf_, each XF is built and searched for only on its first use.
  auto found = std::find(formats_.begin(), formats_.end(), format);
  if (found == formats_.end()) {
    formats_.push_back(std::move(format));
    found = formats_.end() - 1;
  }
  const auto index = static_cast<std::uint32_t>(found - formats_.begin());
  byXf_[xf] = index;
  return index;
}

}  // namespace tabulo::spreadsheet::xls
