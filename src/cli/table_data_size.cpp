#include "cli/table_data_size.h"

#include "drawing/xdata.h"
#include "spreadsheet/model/used_range.h"

namespace tabulo::cli {
namespace {

// Bytes of one item of group code `code` holding `value`, by the drawing's own count.
std::size_t ItemBytes(int code, std::string value = {}) {
  const drawing::Tags tags{{code, std::move(value)}};
  return drawing::XDataSize(tags, 0, tags.size());
}

// Everything but the row heights: the two counts, two widths per column, the
// merged areas and the closing ratio.
std::size_t BytesBesideRows(const TableDataExtent& extent) {
  std::size_t bytes =
      2 * ItemBytes(1070) + (2 * static_cast<std::size_t>(extent.columns) + 1) * ItemBytes(1040);
  for (const std::string& area : extent.mergedAreas) bytes += ItemBytes(1000, area);
  return bytes;
}

}  // namespace

TableDataExtent ExtentOf(const spreadsheet::Workbook& workbook,
                         const spreadsheet::Worksheet& sheet) {
  const spreadsheet::RangeRef used = spreadsheet::UsedRange(workbook, sheet);
  TableDataExtent extent;
  extent.rows = used.last.row - used.first.row + 1;
  extent.columns = used.last.column - used.first.column + 1;
  for (const spreadsheet::RangeRef& area : sheet.mergedAreas)
    extent.mergedAreas.push_back(spreadsheet::AbsoluteAddress(area));
  return extent;
}

std::size_t TableDataBytes(const TableDataExtent& extent) {
  return BytesBesideRows(extent) + static_cast<std::size_t>(extent.rows) * ItemBytes(1040);
}

std::int32_t RowsThatFit(const TableDataExtent& extent) {
  const std::size_t beside = BytesBesideRows(extent);
  if (beside >= drawing::kXDataCapacity) return 0;
  return static_cast<std::int32_t>((drawing::kXDataCapacity - beside) / ItemBytes(1040));
}

}  // namespace tabulo::cli
