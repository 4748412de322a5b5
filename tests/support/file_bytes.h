#pragma once
// Whole files as bytes, for fixtures written and compared byte for byte.
#include <filesystem>
#include <string>
#include <string_view>

namespace tabulo::testing {

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tabulo::testing
