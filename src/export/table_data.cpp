#include "export/table_data.h"

#include <exception>

#include "automation/error.h"
#include "contract/host_contract.h"
#include "export/cell_walk.h"
#include "platform/ui.h"

namespace tabulo::exporting {

using automation::Dispatch;
using automation::Variant;

contract::TableData BuildTableData(const Dispatch& sheet,
                                   const std::vector<std::string>& mergedAreas) {
  // The whole walked grid from A1, not just the used range: the table block covers
  // rows 1..LastRow and columns 1..LastColumn, and the load rebuilds that grid.
  std::int32_t nRows = ReadLastRow(sheet);
  std::int32_t nCols = ReadLastColumn(sheet);
  if (nRows < 0 || nCols < 0)
    throw automation::Error("The used range reports a negative row or column number.");

  contract::TableData data;
  data.rowHeights.reserve(static_cast<std::size_t>(nRows));
  for (std::int32_t i = 1; i <= nRows; ++i)
    data.rowHeights.push_back(sheet.get("rows", i).get("rowheight").toDouble());
  data.columnWidths.reserve(static_cast<std::size_t>(nCols));
  data.columnPoints.reserve(static_cast<std::size_t>(nCols));
  for (std::int32_t j = 1; j <= nCols; ++j) {
    data.columnWidths.push_back(sheet.get("Columns", j).get("ColumnWidth").toDouble());
    data.columnPoints.push_back(sheet.get("Columns", j).get("width").toDouble());
  }
  data.mergedAreas = mergedAreas;

  double columnWidth = sheet.get("Columns", 1).get("ColumnWidth").toDouble();
  double width = sheet.get("Columns", 1).get("width").toDouble();
  // A hidden column A keeps such a sheet exportable where the division would fail it.
  data.widthRatio = contract::WidthRatio(columnWidth, width);
  return data;
}

bool AttachTableData(const Dispatch& sheet, const Dispatch& tableReference,
                     const std::vector<std::string>& mergedAreas) {
  try {
    contract::TableData::XData record = BuildTableData(sheet, mergedAreas).ToXData();
    tableReference.get("Document")
        .get("RegisteredApplications")
        .call("Add", std::string(contract::kTableDataApplication));
    Variant codes(std::move(record.codes));
    Variant values(std::move(record.values));
    std::vector<Variant> args{Variant::RefTo(codes), Variant::RefTo(values)};
    tableReference.invoke("setxdata", args);
    return true;
  } catch (const std::exception&) {
    platform::CurrentUi().ErrorBox(kAttachError);
    return false;
  }
}

}  // namespace tabulo::exporting
