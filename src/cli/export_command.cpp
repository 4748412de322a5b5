// tabulo export: the workbook opened in the stand-in spreadsheet, the drawing in the
// stand-in drawing host, and the same ImportXls the Windows hosts call.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "automation/activation.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/locked_file.h"
#include "cli/session.h"
#include "cli/sheet_choice.h"
#include "cli/table_data_size.h"
#include "cli/table_references.h"
#include "contract/host_contract.h"
#include "contract/table_data.h"
#include "drawing/application.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "drawing/xdata.h"
#include "export/import_xls.h"
#include "host/settings_store.h"
#include "spreadsheet/files/workbook_file.h"
#include "spreadsheet/model/used_range.h"
#include "spreadsheet/objects/application.h"
#include "spreadsheet/objects/range_address.h"

namespace tabulo::cli {
namespace fs = std::filesystem;

namespace {

std::string CellName(std::int32_t row, std::int32_t column) {
  return spreadsheet::ColumnName(column) + std::to_string(row);
}

// The table data keeps a height per row and two widths per column in the extended
// data of one entity, which the drawing limits; a grid beyond it is refused before
// any work, saying how large it is and what part of it would fit.
void RefuseOversizedTableData(const spreadsheet::Workbook& workbook,
                              const spreadsheet::Worksheet& sheet,
                              const std::optional<spreadsheet::RangeRef>& range) {
  const TableDataExtent extent = ExtentOf(workbook, sheet);
  const std::size_t bytes = TableDataBytes(extent);
  if (bytes <= drawing::kXDataCapacity) return;
  const spreadsheet::CellRef first = range ? range->first : spreadsheet::CellRef{1, 1};
  const std::int32_t lastColumn =
      range ? range->last.column : spreadsheet::UsedRange(workbook, sheet).last.column;
  const std::int32_t fit = RowsThatFit(extent);
  std::string suggestion = fit > 0 ? "export part of it with --range, for example --range " +
                                         CellName(first.row, first.column) + ":" +
                                         CellName(first.row + fit - 1, lastColumn)
                                   : "export fewer columns with --range";
  throw CommandError(
      "the sheet \"" + sheet.name + "\" makes a table of " + std::to_string(extent.rows) +
      " rows x " + std::to_string(extent.columns) + " columns, whose table data needs " +
      std::to_string(bytes) + " bytes, more than the " + std::to_string(drawing::kXDataCapacity) +
      " bytes a drawing entity may carry; " + suggestion + ". Nothing was exported.");
}

}  // namespace

int RunExport(const std::vector<std::string>& args) {
  Arguments a(args, {"--at", "--sheet", "--range", kWaitOption}, {"--quiet"});
  a.expectOperands(2, "a workbook and a drawing: tabulo export WORKBOOK DRAWING.dxf");
  const fs::path workbookPath = fs::absolute(FileOperand(a.operands()[0], "workbook"));
  const fs::path drawingPath = FileOperand(a.operands()[1], "drawing");
  const Point at = a.value("--at") ? ParsePoint(*a.value("--at"), "--at") : Point{};
  const std::optional<spreadsheet::RangeRef> range =
      a.value("--range") ? std::optional(ParseRangeChoice(*a.value("--range"))) : std::nullopt;
  const platform::LockPolicy locks = WaitPolicy(a, "export");

  // Read the workbook before anything else, so a file the spreadsheet cannot open
  // gets its reason instead of the export's silence about it.
  auto prepare = [&] {
    spreadsheet::Workbook workbook = spreadsheet::ReadWorkbookFile(workbookPath);
    if (auto choice = a.value("--sheet")) workbook.activeSheet = ChooseSheet(workbook, *choice);
    auto& sheet = workbook.sheets.at(workbook.activeSheet);
    if (sheet.protection.isProtected && sheet.protection.hasPassword)
      throw CommandError("the " + std::string(a.has("--sheet") ? "" : "active ") + "sheet \"" +
                         sheet.name + "\" of '" + workbookPath.string() +
                         "' is protected with a password; unprotect it in the spreadsheet and "
                         "export again. Nothing was exported.");
    if (range) sheet = CutRange(sheet, *range);
    RefuseOversizedTableData(workbook, sheet, range);
    return workbook;
  };
  // The spreadsheet takes this one over when it opens the file, rather than a copy.
  std::optional<spreadsheet::Workbook> prepared = prepare();
  const std::string sheetName = prepared->sheets.at(prepared->activeSheet).name;

  // From reading the drawing to replacing it, no other command of ours writes it:
  // a concurrent export waits and then adds its table to this one's result.
  LockedFile locked(drawingPath, locks);
  std::error_code ec;
  const bool existing = fs::exists(drawingPath, ec);
  auto drawing = existing ? drawing::ReadDxf(drawingPath) : drawing::Drawing::New();

  Session session(SettingsUse::Read, locks);
  // A scale of 0 or less gives a table of no size, or a mirrored one; the export
  // itself would only say that it failed.
  if (const double scale = host::ReadExportSettings().OutputScale;
      !(std::isfinite(scale) && scale > 0)) {
    throw CommandError("the stored scale (12 Point = " + ShortNumber(scale) +
                       " ACAD Unit) is not greater than 0, so the table would have no size; "
                       "set one with 'tabulo options --scale N'. Nothing was exported.");
  }
  auto drawingApp = drawing::MakeApplication(drawing);
  automation::Registration host =
      automation::RegisterActiveObject(contract::kDrawingProgId, drawingApp);
  automation::Registration spreadsheetFactory = automation::RegisterFactory(
      contract::kSpreadsheetProgId, [&prepared, &prepare, workbookPath] {
        return std::make_shared<spreadsheet::Application>(
            [&prepared, &prepare, workbookPath](const std::string& path) {
              // The file the dialog chose was read above; anything else is read afresh,
              // and that file too when it is opened again.
              if (fs::path(path) != workbookPath) return spreadsheet::ReadWorkbookFile(path);
              if (!prepared) return prepare();
              spreadsheet::Workbook workbook = std::move(*prepared);
              prepared.reset();
              return workbook;
            });
      });

  std::set<std::uint32_t> before;
  for (const TableReference& t : FindTableReferences(drawingApp)) before.insert(t.id);

  session.ui().SetFileDialogAnswer(workbookPath.string());
  exporting::ImportXls(at.x, at.y, at.z);
  if (session.exitStatus() != 0) {
    std::fprintf(stderr, "tabulo export: nothing was saved; '%s' is unchanged.\n",
                 drawingPath.string().c_str());
    return 1;
  }

  const TableReference* added = nullptr;
  std::vector<TableReference> after = FindTableReferences(drawingApp);
  for (const TableReference& t : after)
    if (!before.count(t.id)) added = &t;
  if (!added)
    throw CommandError("the sheet \"" + sheetName +
                       "\" gave no table (the spreadsheet refused to read it); '" +
                       drawingPath.string() + "' is unchanged");

  drawing::WriteDxf(*drawing, drawingPath, locked.stamp());
  if (a.has("--quiet")) {
    std::printf("%u\n", added->id);
    return 0;
  }
  std::printf("%s: table %s, id %u, handle %s, inserted at (%s, %s, %s) in %s\n",
              workbookPath.filename().string().c_str(), added->block.c_str(), added->id,
              added->handle.c_str(), ShortNumber(at.x).c_str(), ShortNumber(at.y).c_str(),
              ShortNumber(at.z).c_str(), drawingPath.string().c_str());
  return 0;
}

}  // namespace tabulo::cli
