#pragma once
// Readers that take a path get the fuzz input through one file per process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tabulo::fuzz {

inline std::filesystem::path InputFile(const std::uint8_t* data, std::size_t size,
                                       const char* extension) {
  static const std::filesystem::path folder = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tabulo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  std::filesystem::path file = folder / (std::string("input") + extension);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  return file;
}

}  // namespace tabulo::fuzz
