/*
 * Read-only access to zip members over libzip. The constructor opens the archive and turns
 * libzip's open codes into readable reasons. readIfPresent finds a member case-insensitively,
 * checks its recorded size against the per-part limit and a running total, reads exactly that many
 * bytes, then reads once more so libzip checks the checksum. read and ZipHasEntry build on these
 * two. unpacked_ is mutable, so reads through a const archive still add to the total for the
 * archive's lifetime.
 */
#include "spreadsheet/files/zip_archive.h"

#include <zip.h>

#include "platform/native_file.h"
#include "spreadsheet/model/workbook.h"

namespace tabulo::spreadsheet {

namespace {

// Rounds down to whole MiB; the 32 << 20 limit reads "32 MiB".
std::string Mebibytes(zip_uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

std::string Quoted(const std::filesystem::path& file) {
  return "'" + file.string() + "'";
}

std::string OpenErrorText(int code) {
  switch (code) {
    case ZIP_ER_NOENT:
      return "the file does not exist";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
      return "the file cannot be read";
    case ZIP_ER_NOZIP:
      return "it is not a zip archive (the workbook is damaged or of another type)";
    case ZIP_ER_INCONS:
      return "its zip structure is inconsistent (the file is damaged)";
    case ZIP_ER_MEMORY:
      return "there is not enough memory";
    // Any other code falls back to libzip's own message text.
    default: {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      return text;
    }
  }
}

}  // namespace

// zip_discard closes the archive without writing anything back. For a read-only archive that
// simply releases it.
void ZipArchive::Closer::operator()(zip* archive) const {
  zip_discard(archive);
}

ZipArchive::ZipArchive(const std::filesystem::path& file) : path_(file) {
  std::error_code ec;
  // An error from the folder test reads as "not a folder", and zip_open then reports the real
  // problem.
  if (std::filesystem::is_directory(file, ec))
    throw FileError("Cannot open workbook " + Quoted(file) +
                    ": it is a folder, not a workbook file.");
  int code = 0;
  zip* archive = zip_open(platform::PathUtf8(file).c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr)
    throw FileError("Cannot open workbook " + Quoted(file) + ": " + OpenErrorText(code) + ".");
  // Ownership is taken only after a successful open.
  archive_.reset(archive);
}

bool ZipArchive::contains(const std::string& name) const {
  // zip_name_locate returns -1 when no member has that name.
  return zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::optional<std::string> ZipArchive::readIfPresent(const std::string& name) const {
  zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  // Builds the exception rather than throwing it, so each use reads "throw fail(...)".
  auto fail = [&](const std::string& reason) -> FileError {
    return FileError("Cannot read workbook " + Quoted(path_) + ": its part \"" + name + "\" " +
                     reason + ".");
  };
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Without a valid recorded size, neither the limits nor the buffer size can be worked out.
  if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0)
    throw fail("cannot be examined (the file is damaged)");
  // Refused rather than inflated: a zip bomb declares what it unpacks to.
  if (stat.size > kMaxPartSize)
    throw fail("unpacks to " + std::to_string(stat.size) + " bytes, more than the " +
               Mebibytes(kMaxPartSize) + " a workbook part may have");
  // The per-part check above bounds stat.size, so this sum cannot wrap. For example, after 250 MiB
  // already read, a 10 MiB part fails because 260 MiB exceeds 256 MiB.
  if (unpacked_ + stat.size > kMaxUnpackedSize)
    throw fail("would bring the unpacked parts to more than the " + Mebibytes(kMaxUnpackedSize) +
               " a workbook may have");
  // The size is counted before the member is read, so a part that later fails still counts toward
  // the total.
  unpacked_ += stat.size;

  struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
  };
  // The member is closed on every exit, including each throw below.
  std::unique_ptr<zip_file_t, FileCloser> member(
      zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
  if (!member) throw fail(std::string("cannot be opened (") + zip_strerror(archive_.get()) + ")");

  // The buffer is exactly the recorded size. The loop keeps reading until it is full, since
  // zip_fread may return fewer bytes than asked.
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  zip_uint64_t done = 0;
  while (done < stat.size) {
    zip_int64_t n = zip_fread(member.get(), bytes.data() + done, stat.size - done);
    if (n < 0) throw fail(std::string("is damaged (") + zip_file_strerror(member.get()) + ")");
    // Zero bytes before the buffer is full means the data ended early.
    if (n == 0) throw fail("is shorter than its recorded size (the file is damaged)");
    done += static_cast<zip_uint64_t>(n);
  }
  // Reading past the recorded size makes libzip verify the checksum.
  char extra;
  if (zip_fread(member.get(), &extra, 1) < 0)
    throw fail(std::string("is damaged (") + zip_file_strerror(member.get()) + ")");
  return bytes;
}

// Same as readIfPresent, with a missing member reported as a damaged or foreign workbook.
std::string ZipArchive::read(const std::string& name) const {
  auto bytes = readIfPresent(name);
  if (!bytes)
    throw FileError("Cannot read workbook " + Quoted(path_) + ": the part \"" + name +
                    "\" is missing (the workbook is damaged or of another type).");
  return *bytes;
}

// Opens a fresh archive for each call, so open errors from the constructor reach the caller.
bool ZipHasEntry(const std::filesystem::path& file, const std::string& name) {
  return ZipArchive(file).contains(name);
}

}  // namespace tabulo::spreadsheet
