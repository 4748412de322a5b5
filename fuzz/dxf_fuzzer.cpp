// The DXF reader, and the writer on what it read: every input ends in a drawing
// that serializes, or a DxfError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drawing/dxf_error.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto drawing = tabulo::drawing::ParseDxf(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.dxf");
    tabulo::drawing::SerializeDxf(*drawing);
  } catch (const tabulo::drawing::DxfError&) {
  }
  return 0;
}
