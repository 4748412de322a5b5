// The workbook front door: .xls, .xlsx and .ods files, chosen by content as the
// export chooses them. Every input ends in a workbook or a FileError.
#include <cstddef>
#include <cstdint>

#include "fuzz_input_file.h"
#include "spreadsheet/files/workbook_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = tabulo::fuzz::InputFile(data, size, ".bin");
  try {
    tabulo::spreadsheet::ReadWorkbookFile(file);
  } catch (const tabulo::spreadsheet::FileError&) {
  }
  return 0;
}
