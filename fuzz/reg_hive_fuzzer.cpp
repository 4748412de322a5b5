// The REGEDIT4 settings file parser: every input ends in a hive or a
// RegHiveError, and a parsed hive's text parses again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/reg_hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tabulo::platform::RegHive;
  try {
    const RegHive hive =
        RegHive::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = hive.Text();
    if (RegHive::Parse(text).Text() != text) std::abort();
  } catch (const tabulo::platform::RegHiveError&) {
  }
  return 0;
}
