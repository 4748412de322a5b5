/*
 * Reads one worksheet substream. It checks that the entry's offset lies inside the stream and that
 * a BIFF8 BOF starts there, then walks the records and dispatches each one by id through a table
 * of handlers, ignoring ids the table lacks. Nested BOF and EOF pairs are counted so that records
 * of embedded charts never reach the handlers. The outer EOF finishes the sheet by setting its
 * default column width. A bad offset, a missing BOF or a missing EOF throws BiffError with the
 * sheet's name.
 */
#include "spreadsheet/files/xls/sheet_reader.h"

#include <array>
#include <utility>

#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/cell_records.h"
#include "spreadsheet/files/xls/sheet_layout_records.h"
#include "spreadsheet/files/xls/workbook_records.h"

namespace tabulo::spreadsheet::xls {

namespace {

using Handler = void (*)(const Record&, SheetContext&);

// The size 21 must match the entry count. Each id appears once, so the first match is the only
// one.
constexpr std::array<std::pair<std::uint16_t, Handler>, 21> kHandlers = {{
    {record::kLabelSst, ReadLabelSst},
    {record::kLabel, ReadLabel},
    {record::kRString, ReadRString},
    {record::kNumber, ReadNumber},
    {record::kRk, ReadRk},
    {record::kMulRk, ReadMulRk},
    {record::kBoolErr, ReadBoolErr},
    {record::kFormula, ReadFormula},
    {record::kString, ReadString},
    {record::kBlank, ReadBlank},
    {record::kMulBlank, ReadMulBlank},
    {record::kRow, ReadRow},
    {record::kColInfo, ReadColInfo},
    {record::kDefColWidth, ReadDefColWidth},
    {record::kStandardWidth, ReadStandardWidth},
    {record::kDefaultRowHeight, ReadDefaultRowHeight},
    {record::kMergedCells, ReadMergedCells},
    {record::kDimensions, ReadDimensions},
    {record::kProtect, ReadProtect},
    {record::kPassword, ReadPassword},
    {record::kWindow2, ReadWindow2},
}};

// Linear search; nullptr for an id with no handler, which the caller skips.
Handler HandlerFor(std::uint16_t id) {
  for (const auto& [known, handler] : kHandlers)
    if (known == id) return handler;
  return nullptr;
}

bool IsBof(std::uint16_t id) {
  return id == record::kBof || id == record::kBofBiff2 || id == record::kBofBiff3 ||
         id == record::kBofBiff4;
}

}  // namespace

void ReadSheet(std::span<const std::uint8_t> stream, const SheetEntry& entry,
               SheetContext& context) {
  const std::string sheet = "the sheet \"" + entry.name + "\"";
  if (entry.offset >= stream.size())
    throw BiffError(sheet +
                    " starts beyond the end of the workbook stream (the file is "
                    "truncated or damaged)");
  RecordStream records(stream, entry.offset);
  const auto bof = records.next();
  // ReadBof also throws for BIFF2–4 or a version other than BIFF8.
  if (!bof || !IsBof(bof->id))
    throw BiffError(sheet + " does not start where the workbook says (the file is damaged)");
  ReadBof(*bof);
  // Nested BOF records raise the depth and their EOF records lower it.
  int embedded = 0;  // depth of charts and other substreams inside the sheet
  while (auto record = records.next()) {
    if (IsBof(record->id)) {
      ++embedded;
    } else if (record->id == record::kEof) {
      if (embedded == 0) {
        // Runs only at the sheet's own EOF, so it sees every DEFCOLWIDTH and STANDARDWIDTH of the
        // sheet.
        SetDefaultColumnWidth(context);
        return;
      }
      --embedded;
    } else if (embedded == 0) {
      if (const Handler handler = HandlerFor(record->id)) handler(*record, context);
    }
  }
  // Reached when the records run out while the sheet, or a substream in it, is still open.
  throw BiffError(sheet + " ends before its EOF record (the file is truncated or damaged)");
}

}  // namespace tabulo::spreadsheet::xls
