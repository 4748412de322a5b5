/*
 * Decodes the workbook-level records. ReadBof is the version gate: the older BOF ids, BIFF5/BIFF7
 * and unknown versions each throw a BiffError naming the format, and most messages end with a hint
 * to save the file again. The other handlers store the sheet list, the active tab, the code page
 * and the date mode in Globals. FILEPASS always throws.
 */
#include "spreadsheet/files/xls/workbook_records.h"

#include <cstdio>

#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/record_reader.h"

namespace tabulo::spreadsheet::xls {

namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;  // BIFF5 and BIFF7 (Excel 5.0 and 95)

// Appended to the messages for the older formats the reader turns away.
constexpr const char* kSaveHint =
    "; open it in the spreadsheet application and save it as an Excel 97-2003 workbook "
    "(.xls) or as .xlsx";

}  // namespace

Bof ReadBof(const Record& record) {
  // The BOF record id alone tells BIFF2, 3 and 4 apart; only the BIFF5/8 id reaches the version
  // field.
  switch (record.id) {
    case record::kBof:
      break;
    case record::kBofBiff2:
      throw BiffError(std::string("it is in the Excel 2.1 format (BIFF2), which is not supported") +
                      kSaveHint);
    case record::kBofBiff3:
      throw BiffError(std::string("it is in the Excel 3.0 format (BIFF3), which is not supported") +
                      kSaveHint);
    case record::kBofBiff4:
      throw BiffError(std::string("it is in the Excel 4.0 format (BIFF4), which is not supported") +
                      kSaveHint);
    default:
      throw BiffError("it is not an Excel workbook (expected a BOF record at offset " +
                      std::to_string(record.offset) + ", found " + RecordName(record.id) + ")");
  }
  RecordReader reader(record);
  Bof bof;
  bof.version = reader.u16();
  bof.type = reader.u16();
  // BIFF5 and BIFF7 share the version 0x0500, so one message covers both.
  if (bof.version == kBiff5)
    throw BiffError(
        std::string("it is in the Excel 5.0/95 format (BIFF5/BIFF7), which is not supported") +
        kSaveHint);
  if (bof.version != kBiff8) {
    // Four hex digits and the terminator fit, since a u16 is at most FFFF; version 0x0200 prints
    // as "0200".
    char version[8];
    std::snprintf(version, sizeof version, "%04X", static_cast<unsigned>(bof.version));
    throw BiffError(std::string("it is in an unknown BIFF version (0x") + version +
                    "), not the Excel 97-2003 format (BIFF8)");
  }
  return bof;
}

void ReadBoundSheet(const Record& record, Globals& globals) {
  RecordReader reader(record);
  SheetEntry entry;
  entry.offset = reader.u32();
  // The visibility byte is read and dropped.
  reader.u8();  // visibility: hidden sheets are still sheets
  entry.type = reader.u8();
  // The sheet name has a one-byte character count.
  entry.name = ReadUnicodeString(reader, CountWidth::kByte);
  globals.sheets.push_back(std::move(entry));
}

void ReadWindow1(const Record& record, Globals& globals) {
  // Only the first WINDOW1 (the first window) says which sheet is active.
  if (globals.activeTab) return;
  RecordReader reader(record);
  reader.skip(10);  // position, size, flags
  // A 0-based tab index, later compared with positions in globals.sheets.
  globals.activeTab = reader.u16();
}

void ReadCodePage(const Record& record, Globals& globals) {
  RecordReader reader(record);
  globals.codePage = reader.u16();
}

void ReadDateMode(const Record& record, Globals& globals) {
  RecordReader reader(record);
  // Only the value 1 selects the 1904 date system; any other value leaves 1900.
  globals.date1904 = reader.u16() == 1;
}

void ReadFilePass(const Record&) {
  throw BiffError(
      "it is encrypted with a password to open; open it in the spreadsheet application, "
      "remove the password and save it again");
}

}  // namespace tabulo::spreadsheet::xls
