/*
 * Picks a reader from the file's first bytes. An eight-byte compound-file signature goes to the
 * .xls reader. A zip local-header signature goes to the .xlsx or .ods reader, depending on which
 * entry the package holds. Anything else is refused with a FileError.
 */
#include "spreadsheet/files/workbook_file.h"

#include <array>
#include <fstream>
#include <system_error>

#include "spreadsheet/files/ods_reader.h"
#include "spreadsheet/files/xls_reader.h"
#include "spreadsheet/files/xlsx_reader.h"
#include "spreadsheet/files/zip_archive.h"

namespace tabulo::spreadsheet {
namespace {

constexpr std::array<unsigned char, 8> kOle2Magic = {0xD0, 0xCF, 0x11, 0xE0,
                                                     0xA1, 0xB1, 0x1A, 0xE1};

}  // namespace

Workbook ReadWorkbookFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  // With an error code, a path that cannot be checked reports false, so it is also reported as not
  // existing.
  if (!std::filesystem::exists(path, ec))
    throw FileError("Cannot open workbook '" + name + "': the file does not exist.");
  if (std::filesystem::is_directory(path, ec))
    throw FileError("Cannot open workbook '" + name + "': it is a folder, not a file.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("Cannot open workbook '" + name + "': the file cannot be read.");
  std::array<unsigned char, 8> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // Files shorter than 8 bytes read fewer bytes; only a file of zero bytes is rejected here.
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) throw FileError("Cannot open workbook '" + name + "': the file is empty.");

  // All eight bytes must be present and match before the file is treated as .xls.
  if (got == head.size() && head == kOle2Magic) return ReadXls(path);
  if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) {
    // The .xlsx entry is tested first, so a package holding both entries is read as .xlsx.
    if (ZipHasEntry(path, "xl/workbook.xml")) return ReadXlsx(path);
    if (ZipHasEntry(path, "content.xml")) return ReadOds(path);
    throw FileError("Cannot open workbook '" + name +
                    "': it is a zip package but neither an .xlsx nor an .ods workbook.");
  }
  throw FileError("Cannot open workbook '" + name +
                  "': it is not an .xls, .xlsx or .ods workbook.");
}

}  // namespace tabulo::spreadsheet
