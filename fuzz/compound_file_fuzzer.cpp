// The OLE2 container of .xls workbooks: every input ends in its streams or a
// BiffError, whatever its allocation tables and directory claim.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "spreadsheet/files/xls/biff_error.h"
#include "spreadsheet/files/xls/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tabulo::spreadsheet::xls::CompoundFile;
  try {
    const CompoundFile file(std::vector<std::uint8_t>(data, data + size));
    for (const auto& name : file.names()) file.readStream(name);
  } catch (const tabulo::spreadsheet::xls::BiffError&) {
  }
  return 0;
}
