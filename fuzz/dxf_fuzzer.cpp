// The DXF reader, and the writer on what it read: every input ends in a drawing
// that serializes, or a DxfError. The reader for drawings that are only looked at
// must refuse the same inputs with the same words and find the same blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "drawing/dxf_error.h"
#include "drawing/dxf_inspect_reader.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "fuzz_input_file.h"

namespace {

using tabulo::drawing::Drawing;
using tabulo::drawing::DxfError;

template <class Read>
std::string Outcome(Read read, std::shared_ptr<Drawing>& drawing) {
  try {
    drawing = read();
    return "";
  } catch (const DxfError& error) {
    return error.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = tabulo::fuzz::InputFile(data, size, ".dxf");
  std::shared_ptr<Drawing> full, inspected;
  std::string fullError = Outcome([&] { return tabulo::drawing::ReadDxf(file); }, full);
  std::string inspectedError =
      Outcome([&] { return tabulo::drawing::ReadDxfToInspect(file); }, inspected);
  if (fullError != inspectedError) std::abort();
  if (!full) return 0;
  tabulo::drawing::SerializeDxf(*full);
  if (full->blocks.size() != inspected->blocks.size() ||
      full->entities.size() != inspected->entities.size())
    std::abort();
  for (std::size_t i = 0; i < full->blocks.size(); ++i) {
    const auto& a = *full->blocks[i];
    const auto& b = *inspected->blocks[i];
    if (a.EntityCount() != b.EntityCount()) std::abort();
    for (std::size_t k = 0; k < a.EntityCount(); ++k) {
      auto x = a.Entity(k), y = b.Entity(k);
      if (!(x->tags == y->tags) || x->followers.size() != y->followers.size()) std::abort();
      for (std::size_t f = 0; f < x->followers.size(); ++f)
        if (!(x->followers[f] == y->followers[f])) std::abort();
    }
  }
  return 0;
}
