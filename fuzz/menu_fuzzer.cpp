// The partial-menu reader: every input ends in a menu or the host's error.
#include <cstddef>
#include <cstdint>

#include "automation/error.h"
#include "drawing/menu_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = tabulo::fuzz::InputFile(data, size, ".mns");
  try {
    tabulo::drawing::ReadPartialMenu(file);
  } catch (const tabulo::automation::Error&) {
  }
  return 0;
}
