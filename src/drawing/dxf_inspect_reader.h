#pragma once
#include <filesystem>
#include <memory>

#include "drawing/drawing.h"

namespace tabulo::drawing {

// Reads a drawing that is only looked at (listed, loaded into a sheet), never
// written back. The file is streamed in chunks rather than held whole; the
// header, the symbol tables and the entities section are kept as ReadDxf keeps
// them, the records of other sections are checked and dropped, and each block's
// entities stay in the file until they are asked for (Block::stored reads them
// afresh on each request). The file is checked exactly as ReadDxf checks it, so a
// damaged drawing is refused with the same DxfError. A file that cannot be read
// twice (a pipe) is handed to ReadDxf.
std::shared_ptr<Drawing> ReadDxfToInspect(const std::filesystem::path& file);

}  // namespace tabulo::drawing
