#include "cli/table_data_size.h"

#include "contract/table_data.h"
#include "drawing/xdata.h"
#include "spreadsheet/model/used_range.h"

namespace tabulo::cli {
namespace {

// The record the export writes for `rows` rows of the extent, its sizes left at 0,
// measured as the drawing measures stored extended data.
std::size_t RecordBytes(const TableDataExtent& extent, std::int32_t rows) {
  contract::TableData record;
  record.rowHeights.assign(static_cast<std::size_t>(rows), 0.0);
  record.columnWidths.assign(static_cast<std::size_t>(extent.columns), 0.0);
  record.columnPoints.assign(static_cast<std::size_t>(extent.columns), 0.0);
  record.mergedAreas = extent.mergedAreas;
  record.widthRatio = 0.0;
  const contract::TableData::XData items = record.ToXData();
  return drawing::XDataSize(items.codes, items.values);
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
  // The record counts rows and columns in 16-bit integers: past them it cannot
  // be built at all, so a small one is measured and each further row and column
  // added as the real it takes.
  constexpr std::int32_t kMaxCount = 32767;
  if (extent.rows <= kMaxCount && extent.columns <= kMaxCount)
    return RecordBytes(extent, extent.rows);
  TableDataExtent small = extent;
  small.columns = 1;
  const std::size_t base = RecordBytes(small, 0);
  const std::size_t perRow = RecordBytes(small, 1) - base;
  small.columns = 2;
  const std::size_t perColumn = RecordBytes(small, 0) - base;
  return base + perRow * static_cast<std::size_t>(extent.rows) +
         perColumn * static_cast<std::size_t>(extent.columns - 1);
}

std::int32_t RowsThatFit(const TableDataExtent& extent) {
  // Every row adds one real of the same size.
  const std::size_t beside = RecordBytes(extent, 0);
  const std::size_t perRow = RecordBytes(extent, 1) - beside;
  if (beside >= drawing::kXDataCapacity) return 0;
  return static_cast<std::int32_t>((drawing::kXDataCapacity - beside) / perRow);
}

}  // namespace tabulo::cli
