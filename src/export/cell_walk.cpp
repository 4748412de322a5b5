/*
 * Walks the used grid row by row. Each cell gets a rectangle built from running sums of column
 * widths and row heights, and a kind found by comparing its address with its merge area's address.
 * ParseAreaSpan turns the merge area's address into rows and columns for the border step. Each
 * cell's work runs under a guard, while the sums that move the walk on are updated outside it.
 */
#include "export/cell_walk.h"

#include <exception>

namespace tabulo::exporting {

using automation::Dispatch;

std::int32_t ReadLastRow(const Dispatch& sheet) {
  // The used range may not start at row 1, so the sheet number of its last row is read rather than
  // the count: for B3:D10 the count is 8, and row 8 of the range is sheet row 10.
  std::int32_t count = sheet.get("usedrange").get("rows").get("count").toInt32();
  return sheet.get("usedrange").get("rows", count).get("row").toInt32();
}

std::int32_t ReadLastColumn(const Dispatch& sheet) {
  std::int32_t count = sheet.get("usedrange").get("Columns").get("Count").toInt32();
  return sheet.get("usedrange").get("columns", count).get("column").toInt32();
}

CellKind ClassifyCell(std::string_view cellAddress, std::string_view areaAddress) {
  if (cellAddress == areaAddress) return CellKind::Unmerged;
  if (areaAddress.starts_with(cellAddress)) return CellKind::Anchor;
  return CellKind::Covered;
}

namespace {

// "$B$2" -> (2, 2); advances `text` past it. Empty when it is not one.
std::optional<std::pair<std::int32_t, std::int32_t>> ParseCell(std::string_view& text) {
  auto skipDollar = [&] {
    if (text.starts_with('$')) text.remove_prefix(1);
  };
  skipDollar();
  std::int64_t column = 0;
  std::size_t letters = 0;
  // Up to three capitals, counted from 1 as column letters are: AB is 1 × 26 + 2 = 28. The limits
  // of three letters and seven digits keep both values within int32.
  while (letters < text.size() && letters < 3 && text[letters] >= 'A' && text[letters] <= 'Z')
    column = column * 26 + (text[letters++] - 'A' + 1);
  if (letters == 0) return std::nullopt;
  text.remove_prefix(letters);
  skipDollar();
  std::int64_t row = 0;
  std::size_t digits = 0;
  while (digits < text.size() && digits < 7 && text[digits] >= '0' && text[digits] <= '9')
    row = row * 10 + (text[digits++] - '0');
  // Row 0 is not a cell.
  if (digits == 0 || row == 0) return std::nullopt;
  text.remove_prefix(digits);
  return std::pair{static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)};
}

}  // namespace

std::optional<AreaSpan> ParseAreaSpan(std::string_view address) {
  auto first = ParseCell(address);
  if (!first) return std::nullopt;
  auto last = first;
  if (address.starts_with(':')) {
    address.remove_prefix(1);
    last = ParseCell(address);
    if (!last) return std::nullopt;
  }
  // Trailing text makes the whole address invalid. A single cell gives first equal to last, and
  // $B$2:$D$3 gives rows 2 to 3 and columns 2 to 4.
  if (!address.empty()) return std::nullopt;
  return AreaSpan{first->first, first->second, last->first, last->second};
}

namespace {

// Steps 4b to 4d of one cell: its merge area, kind and corners.
CellPlace PlaceCell(const Dispatch& sheet, std::int32_t r, std::int32_t c, double cellLeft,
                    double rowTop, std::vector<std::string>& mergedAreas) {
  CellPlace place;
  place.r = r;
  place.c = c;
  place.CellLeft = cellLeft;
  place.RowTop = rowTop;
  place.MergeArea = sheet.get("cells").call("item", r, c).get("MergeArea");
  std::string cellAddress = sheet.get("cells").call("item", r, c).get("address").toString();
  std::string areaAddress = place.MergeArea.get("address").toString();
  place.kind = ClassifyCell(cellAddress, areaAddress);
  // An area address that does not parse falls back to the cell's own span.
  place.Area = ParseAreaSpan(areaAddress).value_or(AreaSpan{r, c, r, c});
  // Only the anchor records the area, so each merged area is listed once per walk.
  if (place.kind == CellKind::Anchor) mergedAreas.push_back(areaAddress);

  // One addition or subtraction per coordinate, so the load meets them again by
  // exact comparison with its own running sums.
  double width = sheet.get("Columns", c).get("Width").toDouble();
  place.TopLeft = {cellLeft, rowTop, 0};
  place.TopRight = {cellLeft + width, rowTop, 0};
  double height = sheet.get("rows", r).get("rowheight").toDouble();
  place.BottomRight = {place.TopRight.x, rowTop - height, 0};
  place.BottomLeft = {cellLeft, place.BottomRight.y, 0};

  // Covered cells keep default area corners; the border step draws no diagonals for them.
  if (place.kind != CellKind::Covered) {
    place.AreaTopLeft = place.TopLeft;
    double areaWidth = place.MergeArea.get("Width").toDouble();
    place.AreaTopRight = {place.AreaTopLeft.x + areaWidth, place.AreaTopLeft.y, 0};
    double areaHeight = place.MergeArea.get("height").toDouble();
    place.AreaBottomRight = {place.AreaTopRight.x, place.AreaTopRight.y - areaHeight, 0};
    place.AreaBottomLeft = {place.AreaTopLeft.x, place.AreaBottomRight.y, 0};
  }
  return place;
}

}  // namespace

void WalkCells(const Dispatch& sheet, std::int32_t lastRow, std::vector<std::string>& mergedAreas,
               const CellVisitor& visitor) {
  double rowTop = 0.0;
  double cellLeft = 0.0;
  for (std::int32_t r = 1; r <= lastRow; ++r) {
    std::int32_t lastColumn = ReadLastColumn(sheet);
    for (std::int32_t c = 1; c <= lastColumn; ++c) {
      try {
        if (visitor.StartCell) visitor.StartCell();
        CellPlace place = PlaceCell(sheet, r, c, cellLeft, rowTop, mergedAreas);
        if (visitor.CellWork) visitor.CellWork(place);
      } catch (const std::exception&) {
        // One cell's failure costs only the rest of that cell.
      }
      // Advanced outside the guard, so a failing cell still moves the next one on: widths 48 and
      // 60 put the third cell at x = 108.
      cellLeft = cellLeft + sheet.get("Columns", c).get("Width").toDouble();
    }
    rowTop = rowTop - sheet.get("rows", r).get("rowheight").toDouble();
    cellLeft = 0.0;
  }
}

double InsertScale(double outputScale) {
  // The two constants together divide by 7.8, so 7.8 block units times the result equal
  // outputScale.
  return outputScale * 0.32051282051282054 / 2.5;
}

}  // namespace tabulo::exporting
