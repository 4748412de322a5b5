/*
 * Converts table data between the TableData struct and the parallel code and value arrays of a
 * drawing entity's extended data, and fetches those arrays from a block reference. ToXData lays
 * the record out in a fixed order: the application name, the row count, the column count, the row
 * heights, the column widths, the column points, the merged-area strings and the width ratio.
 * FromXData reads the same order back, checking the counts against sheet limits and against the
 * items held before reserving anything. GetTableData asks for the arrays under the Tabulo name and
 * returns nothing when the entity has none.
 */
#include "contract/table_data.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "automation/error.h"
#include "contract/host_contract.h"

namespace tabulo::contract {

using automation::Array;
using automation::Variant;
using automation::VarKind;

TableData::XData TableData::ToXData() const {
  XData x{Array{VarKind::Int16, 0, {}}, Array{VarKind::Empty, 0, {}}};
  // The four fixed items are the application name, the two counts and the width ratio.
  const std::size_t n =
      4 + rowHeights.size() + columnWidths.size() + columnPoints.size() + mergedAreas.size();
  x.codes.items.reserve(n);
  x.values.items.reserve(n);
  auto add = [&x](std::int16_t code, Variant value) {
    x.codes.items.emplace_back(code);
    x.values.items.push_back(std::move(value));
  };
  add(kXDataApplication, Variant(kTableDataApplication));
  add(kXDataInteger, Variant(rowCount()));
  add(kXDataInteger, Variant(columnCount()));
  for (double height : rowHeights) add(kXDataReal, Variant(height));
  for (double width : columnWidths) add(kXDataReal, Variant(width));
  for (double width : columnPoints) add(kXDataReal, Variant(width));
  for (const std::string& area : mergedAreas) add(kXDataString, Variant(area));
  // The width ratio is always the last item; FromXData looks for it at the upper bound.
  add(kXDataReal, widthRatio);
  return x;
}

bool TableData::IsRecord(const Array& values) {
  // Only the presence of items through the column count and the leading Tabulo name are checked;
  // the counts' values are not.
  return values.items.size() > kColumnCountIndex &&
         values.items[kApplicationIndex].toString() == kTableDataApplication;
}

TableData TableData::FromXData(const Array& values) {
  if (values.items.empty() || values.at(kApplicationIndex).toString() != kTableDataApplication)
    throw automation::Error("The object carries no Tabulo table data.");
  const std::int32_t n = values.at(kRowCountIndex).toInt32();
  const std::int32_t m = values.at(kColumnCountIndex).toInt32();
  if (n < 0 || m < 0)
    throw automation::Error("The Tabulo table data is damaged: negative row or column count.");
  // The counts come from the drawing file: checked against a sheet's size and the
  // items the record holds before anything is reserved for them.
  if (n > kMaxRowCount || m > kMaxColumnCount)
    throw automation::Error("The Tabulo table data is damaged: it counts " + std::to_string(n) +
                            " rows and " + std::to_string(m) + " columns; a sheet has at most " +
                            std::to_string(kMaxRowCount) + " rows and " +
                            std::to_string(kMaxColumnCount) + " columns.");
  // The sum is taken in 64 bits, so 2 * m cannot overflow; e.g. 10 rows and 4 columns need 18
  // sizes.
  const std::int64_t needed = std::int64_t{n} + 2 * std::int64_t{m};
  const std::int64_t held = std::int64_t{values.upperBound()} - kColumnCountIndex;
  if (needed > held)
    throw automation::Error("The Tabulo table data is damaged: " + std::to_string(n) +
                            " rows and " + std::to_string(m) + " columns need " +
                            std::to_string(needed) + " sizes, but only " +
                            std::to_string(std::max<std::int64_t>(held, 0)) + " items follow.");

  // The sizes, index by index from the head on.
  std::int32_t index = kColumnCountIndex;
  // `index` is incremented before each read, so the first size taken is the item right after the
  // column count. The three calls read row heights, column widths and column points in that order.
  auto sizes = [&values, &index](std::int32_t count, std::vector<double>& out) {
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) out.push_back(values.at(++index).toDouble());
  };
  TableData data;
  sizes(n, data.rowHeights);
  sizes(m, data.columnWidths);
  sizes(m, data.columnPoints);
  const std::int32_t last = values.upperBound();
  // Every item between the last size and the upper bound is a merged-area string. The item at the
  // upper bound is the width ratio when the loop stopped exactly there; if the sizes already
  // reached it, widthRatio keeps its default.
  for (++index; index < last; ++index) data.mergedAreas.push_back(values.at(index).toString());
  if (index == last) data.widthRatio = values.at(last);
  return data;
}

double WidthRatio(double columnWidth, double width) {
  // A zero width gives 0 instead of a division by zero.
  return width == 0.0 ? 0.0 : columnWidth / width;
}

std::optional<TableData::XData> GetTableData(const automation::Dispatch& reference) {
  Variant codes, values;
  std::vector<Variant> args{Variant(kTableDataApplication), Variant::RefTo(codes),
                            Variant::RefTo(values)};
  reference.invoke("getxdata", args);
  // Empty values mean the reference has no extended data under Tabulo.
  if (values.isEmpty()) return std::nullopt;
  return TableData::XData{codes.toArray(), values.toArray()};
}

}  // namespace tabulo::contract
