#include "export/cell_borders.h"

#include <array>
#include <optional>

#include "color/color_mapping.h"
#include "contract/host_contract.h"

namespace tabulo::exporting {
namespace {

using automation::Dispatch;
using automation::Variant;

Dispatch BorderOf(const Dispatch& sheet, std::int32_t r, std::int32_t c, std::int32_t index) {
  return sheet.get("cells").call("item", r, c).get("borders").call("Item", index);
}

bool IsSet(const Dispatch& border) {
  // Any style but xlNone draws a line.
  return border.get("LineStyle").toInt32() != xl::kLineStyleNone;
}

Variant PointVariant(const Point3& p) {
  return Variant(automation::MakePoint(p.x, p.y, p.z));
}

// The facing border of the cell above or to the left, visited earlier in the walk.
struct Neighbour {
  std::int32_t r, c, index;
};

// One step: the border of the cell at `index`, unless the neighbour's facing
// border is set and so already stands for the same segment.
void AddBorderLine(const Dispatch& sheet, const Dispatch& tableBlock, const CellPlace& place,
                   std::int32_t index, const Point3& from, const Point3& to, bool colorByLayer,
                   std::optional<Neighbour> neighbour = std::nullopt) {
  Dispatch border = BorderOf(sheet, place.r, place.c, index);
  if (!IsSet(border)) return;
  if (neighbour && IsSet(BorderOf(sheet, neighbour->r, neighbour->c, neighbour->index))) return;

  Variant start = PointVariant(from);
  Variant end = PointVariant(to);
  std::array<Variant, 2> args{Variant::RefTo(start), Variant::RefTo(end)};
  Dispatch line = tableBlock.invoke("addline", args);
  if (colorByLayer) return;
  Variant aci(color::AciForExcelColor(border.get("colorindex").toInt32()));
  line.put("color", Variant::RefTo(aci));
}

}  // namespace

void AddCellBorders(const Dispatch& sheet, const Dispatch& tableBlock, const CellPlace& place,
                    bool colorByLayer) {
  const std::int32_t r = place.r, c = place.c;
  std::optional<Neighbour> above, left;
  if (r > 1) above = Neighbour{r - 1, c, xl::kEdgeBottom};
  if (c > 1) left = Neighbour{r, c - 1, xl::kEdgeRight};
  // A merged area shows as one cell: edges inside it draw nothing, whatever the
  // cells there still carry (borders set before merging stay with their cells).
  const AreaSpan& area = place.Area;
  const bool known = area.firstRow >= 1 && area.firstColumn >= 1;
  if (!known || r <= area.firstRow)
    AddBorderLine(sheet, tableBlock, place, xl::kEdgeTop, place.TopLeft, place.TopRight,
                  colorByLayer, above);
  if (!known || c >= area.lastColumn)
    AddBorderLine(sheet, tableBlock, place, xl::kEdgeRight, place.TopRight, place.BottomRight,
                  colorByLayer);
  if (!known || r >= area.lastRow)
    AddBorderLine(sheet, tableBlock, place, xl::kEdgeBottom, place.BottomRight, place.BottomLeft,
                  colorByLayer);
  if (!known || c <= area.firstColumn)
    AddBorderLine(sheet, tableBlock, place, xl::kEdgeLeft, place.TopLeft, place.BottomLeft,
                  colorByLayer, left);
  if (place.kind == CellKind::Covered) return;
  AddBorderLine(sheet, tableBlock, place, xl::kDiagonalDown, place.AreaTopLeft,
                place.AreaBottomRight, colorByLayer);
  AddBorderLine(sheet, tableBlock, place, xl::kDiagonalUp, place.AreaTopRight, place.AreaBottomLeft,
                colorByLayer);
}

}  // namespace tabulo::exporting
