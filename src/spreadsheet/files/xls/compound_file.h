#pragma once
// An OLE2 compound file (the container of .xls workbooks): a small file system of
// sectors chained through an allocation table, with a directory of streams.
// The whole file is read once; every offset, chain and size taken from it is
// checked against the file before use, so a damaged file ends in a BiffError.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo::spreadsheet::xls {

class CompoundFile {
 public:
  // Reads and checks the container; throws BiffError when the file cannot be
  // read or is not a compound file.
  explicit CompoundFile(const std::filesystem::path& path);
  // The same from the file's bytes.
  explicit CompoundFile(std::vector<std::uint8_t> bytes);

  // Names of the streams and storages at the top level.
  std::vector<std::string> names() const;
  // The whole content of the top-level stream whose name matches `name` ignoring
  // ASCII case, or nothing when there is none. Throws BiffError when it cannot be read.
  std::optional<std::vector<std::uint8_t>> readStream(std::string_view name) const;

 private:
  struct Entry {
    std::string name;  // UTF-8
    std::uint8_t type = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  void parse();
  std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                   std::size_t limit) const;
  const std::uint8_t* sector(std::uint32_t index) const;
  std::vector<std::uint8_t> readChain(std::uint32_t start, std::uint64_t size) const;

  std::vector<std::uint8_t> bytes_;
  unsigned sectorShift_ = 9;
  bool version3_ = true;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<std::uint8_t> miniStream_;
  std::vector<Entry> top_;
};

}  // namespace tabulo::spreadsheet::xls
