// The .xls record reader on a BIFF8 workbook stream (the compound file around it
// has a target of its own): every input ends in a workbook or a BiffError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/workbook_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tabulo::spreadsheet::xls::ReadWorkbookStream(std::span(data, size));
  } catch (const tabulo::spreadsheet::xls::BiffError&) {
  } catch (const tabulo::spreadsheet::FileError&) {
  }
  return 0;
}
