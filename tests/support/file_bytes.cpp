/*
 * Reads and writes whole files in binary mode, so the bytes pass unchanged with no newline
 * translation either way.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace tabulo::testing {

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tabulo::testing
