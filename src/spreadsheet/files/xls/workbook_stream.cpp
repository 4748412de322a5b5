/*
 * Turns a BIFF8 workbook stream into a Workbook. ReadGlobals checks the first BOF and feeds each
 * globals record to a handler table until EOF, filling Globals. Each BOUNDSHEET entry of worksheet
 * type is then read from its own offset into a new Worksheet, with a SheetContext sharing one
 * FormatTable. The active sheet comes from WINDOW1's tab, else the first sheet whose WINDOW2 set
 * the displayed flag, else the first sheet.
 */
#include "spreadsheet/files/xls/workbook_stream.h"

#include <array>
#include <utility>

#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/biff_records.h"
#include "spreadsheet/files/xls/format_table.h"
#include "spreadsheet/files/xls/shared_strings.h"
#include "spreadsheet/files/xls/sheet_reader.h"
#include "spreadsheet/files/xls/style_records.h"
#include "spreadsheet/files/xls/workbook_records.h"

namespace tabulo::spreadsheet::xls {

namespace {

using Handler = void (*)(const Record&, Globals&);

// Ids missing here are skipped; EOF and FILEPASS are handled before the table is searched.
constexpr std::array<std::pair<std::uint16_t, Handler>, 9> kHandlers = {{
    {record::kBoundSheet, ReadBoundSheet},
    {record::kWindow1, ReadWindow1},
    {record::kCodePage, ReadCodePage},
    {record::kDateMode, ReadDateMode},
    {record::kSst, ReadSst},
    {record::kFont, ReadFont},
    {record::kFormat, ReadFormat},
    {record::kXf, ReadXf},
    {record::kPalette, ReadPalette},
}};

bool StartsWithBof(std::span<const std::uint8_t> stream) {
  // The first record id, little-endian. Called only when the stream has at least 2 bytes.
  const unsigned id = stream[0] | (stream[1] << 8);
  return id == record::kBof || id == record::kBofBiff2 || id == record::kBofBiff3 ||
         id == record::kBofBiff4;
}

Globals ReadGlobals(std::span<const std::uint8_t> stream, RecordStream& records) {
  // Checked before framing: a stream of something else has no sensible record lengths.
  if (stream.size() >= 2 && !StartsWithBof(stream))
    throw BiffError(
        "it is not an Excel workbook (its workbook stream does not start with a BOF "
        "record)");
  const auto first = records.next();
  if (!first) throw BiffError("its workbook stream is empty (the file is damaged)");
  // Throws unless this is a BIFF8 BOF.
  const Bof bof = ReadBof(*first);
  if (bof.type == kBofWorkspace)
    throw BiffError("it is a workspace file, which lists workbooks but holds no sheet");
  if (bof.type != kBofGlobals)
    throw BiffError("it is not a workbook (its stream starts with a single sheet or chart)");
  Globals globals;
  while (auto record = records.next()) {
    // The globals end here; the sheets are reached through the offsets in BOUNDSHEET, not by
    // reading on.
    if (record->id == record::kEof) return globals;
    // Everything after FILEPASS is encrypted, so it must be seen before anything else.
    if (record->id == record::kFilePass) ReadFilePass(*record);
    // Every matching entry runs; each id is listed once, so at most one handler runs.
    for (const auto& [id, handler] : kHandlers)
      if (id == record->id) handler(*record, globals);
  }
  throw BiffError(
      "its workbook globals end before their EOF record (the file is truncated or "
      "damaged)");
}

}  // namespace

Workbook ReadWorkbookStream(std::span<const std::uint8_t> stream) {
  RecordStream records(stream);
  const Globals globals = ReadGlobals(stream, records);

  Workbook workbook;
  workbook.date1904 = globals.date1904;
  workbook.palette = globals.palette;
  // One FormatTable for all sheets, built from the globals and writing into workbook.formats.
  FormatTable formats(globals, workbook.formats);
  std::optional<std::size_t> activeSheet;
  std::optional<std::size_t> displayedSheet;
  for (std::size_t tab = 0; tab < globals.sheets.size(); ++tab) {
    const SheetEntry& entry = globals.sheets[tab];
    // Skipped entries make tab numbers differ from positions in workbook.sheets, hence the index
    // taken before push_back below.
    if (entry.type != kSheetTypeWorksheet) continue;  // charts, macro and module sheets
    Worksheet sheet;
    sheet.name = entry.name;
    // No pending string and no width records yet, not displayed, and the cells of the sheets
    // already read counted as earlier cells.
    SheetContext context{sheet, globals, formats, workbook.maxDigitWidth, {},
                         {},    {},      false,   CellCount(workbook)};
    ReadSheet(stream, entry, context);
    // Tabs [worksheet, chart, worksheet] with active tab 2 give active sheet 1. An active tab on a
    // skipped entry matches nothing and leaves the fallbacks.
    if (globals.activeTab == tab) activeSheet = workbook.sheets.size();
    // Only the first displayed sheet counts.
    if (context.displayed && !displayedSheet) displayedSheet = workbook.sheets.size();
    workbook.sheets.push_back(std::move(sheet));
  }
  if (workbook.sheets.empty()) throw BiffError("it contains no worksheet");
  // WINDOW1 first, then WINDOW2's flag, then sheet 0.
  workbook.activeSheet = activeSheet.value_or(displayedSheet.value_or(0));
  return workbook;
}

}  // namespace tabulo::spreadsheet::xls
