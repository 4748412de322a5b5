/*
 * Writes one MText entity into the sheet: its insertion point picks the cell through the load
 * state's edges, then its content, wrap setting, font size, colour and alignment are set there.
 */
#include "load/mtext_to_cell.h"

#include <array>
#include <cmath>
#include <string>

#include "color/color_mapping.h"
#include "contract/host_contract.h"
#include "load/content_string.h"
#include "load/font_size.h"

namespace tabulo::load {
namespace {

using automation::Dispatch;

// By attachment point 1..9.
constexpr std::array<CellAlignment, 9> kAlignments = {{
    {xl::kHAlignLeft, xl::kVAlignTop},
    {xl::kHAlignCenter, xl::kVAlignTop},
    {xl::kHAlignRight, xl::kVAlignTop},
    {xl::kHAlignLeft, xl::kVAlignCenter},
    {xl::kHAlignCenter, xl::kVAlignCenter},
    {xl::kHAlignRight, xl::kVAlignCenter},
    {xl::kHAlignLeft, xl::kVAlignBottom},
    {xl::kHAlignCenter, xl::kVAlignBottom},
    {xl::kHAlignRight, xl::kVAlignBottom},
}};

}  // namespace

// Points run row by row, left to right: 1 to 3 top, 4 to 6 centre, 7 to 9 bottom; 6 gives entry 5,
// right and centre. Other values give nullopt.
std::optional<CellAlignment> AlignmentForAttachment(std::int32_t attachmentPoint) {
  if (attachmentPoint < 1 || attachmentPoint > 9) return std::nullopt;
  return kAlignments[static_cast<std::size_t>(attachmentPoint - 1)];
}

void MTextToCell(const Dispatch& sheet, const Dispatch& text, const LoadState& state) {
  const automation::Point3 p = automation::ToPoint(text.get("InsertionPoint").value());
  const std::int32_t col = ContainingInterval(state.ColumnEdges, p.x, state.ColumnEdgesAscend);
  // Row edges are distances below the origin, hence the absolute y; a point exactly on an edge
  // falls in the following cell, and one past the last edge gives 0.
  const std::int32_t row = ContainingInterval(state.RowEdges, std::fabs(p.y), state.RowEdgesAscend);
  auto cell = [&] { return sheet.get("cells").call("item", row, col); };

  CellContent content = ParseContentString(text.get("textstring").toString());
  if (content.fontName) cell().get("font").put("name", *content.fontName);
  sheet.get("cells").put("item", row, col, content.text);

  // A width of 0 leaves the cell's wrap setting as it is.
  if (text.get("width").toDouble() != 0) cell().put("WrapText", true);
  // Throws for a non-finite height or a size beyond 32-bit range, leaving colour and alignment
  // unset for this text.
  const std::int32_t size = FontSizeForHeight(text.get("height").toDouble());
  cell().get("font").put("size", size);
  const std::uint8_t colorIndex = color::ExcelColorForAci(text.get("color").toInt32());
  cell().get("font").put("colorindex", colorIndex);

  const std::int32_t attachmentPoint = text.get("AttachmentPoint").toInt32();
  if (auto alignment = AlignmentForAttachment(attachmentPoint)) {
    sheet.get("cells", row, col).put("horizontalalignment", alignment->horizontal);
    sheet.get("cells", row, col).put("verticalalignment", alignment->vertical);
  }
}

}  // namespace tabulo::load
