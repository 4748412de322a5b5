#include "spreadsheet/files/xls/shared_strings.h"

#include <algorithm>
#include <string>

#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/record_reader.h"
#include "spreadsheet/model/workbook.h"

namespace tabulo::spreadsheet::xls {

namespace {
// The smallest string entry: a 16-bit count and the option byte.
constexpr std::size_t kMinEntrySize = 3;
}  // namespace

void ReadSst(const Record& record, Globals& globals) {
  RecordReader reader(record);
  reader.u32();  // total references to the table
  const std::uint32_t unique = reader.u32();
  // A count past the cells a workbook may have is damage rather than an
  // overstatement: no more strings than that could be shown.
  if (unique > kMaxCellsRead)
    throw BiffError("its shared-string table claims " + std::to_string(unique) +
                    " strings, more than the " + std::to_string(kMaxCellsRead) +
                    " cells a workbook may have to be read here (the file is damaged)");
  // A damaged count must not reserve more than the record could hold.
  globals.sharedStrings.clear();
  globals.sharedStrings.reserve(std::min<std::size_t>(unique, reader.remaining() / kMinEntrySize));
  // Some writers overstate the count; the table ends with the record's data.
  for (std::uint32_t i = 0; i < unique && reader.remaining() > 0; ++i)
    globals.sharedStrings.push_back(ReadUnicodeString(reader, CountWidth::kWord));
}

}  // namespace tabulo::spreadsheet::xls
