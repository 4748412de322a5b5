// The number-format renderer: the first 8 bytes are the value (a double, any bit
// pattern), the next one chooses the 1904 date system, the rest is the format
// code, rendered for the value and for a text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "spreadsheet/numfmt/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const bool date1904 = data[8] & 1;
  const std::string_view code(reinterpret_cast<const char*>(data + 9), size - 9);
  tabulo::spreadsheet::FormatNumber(value, code, date1904);
  tabulo::spreadsheet::FormatText("text", code);
  return 0;
}
