// The load's parsing of a text entity's content string.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "load/content_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tabulo::load::ParseContentString(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
