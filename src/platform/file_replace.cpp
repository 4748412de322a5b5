/*
 * Replaces a file by writing a hidden temporary beside it and renaming that over the original, so
 * the target holds either its old or its new content. ReplaceFile chains the helpers.
 * ReplaceRefusal rejects folders and files with no write bit, and the caller's callback fills the
 * temporary. SyncFile forces it to disk, ChangedSince compares the target with the stamp taken
 * when it was read, and KeepPermissions copies its mode before the rename. Any failure after the
 * temporary is named removes it. Temporary names are a fixed prefix plus eight hex digits, which
 * is what RemoveStaleTemporaries matches.
 */
#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/native_file.h"

namespace tabulo::platform {
namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

}  // namespace

std::optional<std::string> ReplaceRefusal(const fs::path& target) {
  std::error_code ec;
  fs::file_status status = fs::status(target, ec);
  // A missing target, or one whose status cannot be read, is not refused; the replace goes on and
  // any real problem surfaces later.
  if (ec || !fs::exists(status)) return std::nullopt;
  if (fs::is_directory(status)) return "it is a folder";
  constexpr fs::perms kAnyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Refused only when no write bit is set at all: mode 0444 is refused, 0644 is allowed.
  if ((status.permissions() & kAnyWrite) == fs::perms::none)
    return "it is read-only; make it writable or choose another file";
  return std::nullopt;
}

void KeepPermissions(const fs::path& target, const fs::path& replacement) {
  std::error_code ec;
  fs::file_status status = fs::status(target, ec);
  if (!ec && fs::exists(status)) fs::permissions(replacement, status.permissions(), ec);
}

fs::path TemporaryBeside(const fs::path& target) {
  std::random_device random;
  char suffix[16];
  // Zero-padded to eight digits (0x1a gives "0000001a"), the length RemoveStaleTemporaries checks.
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
  fs::path name = TemporaryPrefix(target) + suffix;
  return target.has_parent_path() ? target.parent_path() / name : name;
}

void RemoveStaleTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only names of exactly prefix plus eight characters are removed: for "d.dxf" that is
    // ".d.dxf.tmp-" and eight more; other files sharing the prefix are kept.
    if (name.size() == prefix.size() + 8 && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

bool SyncFile(const fs::path& file) {
  std::FILE* stream = OpenFile(file, "rb+");
  if (!stream) return false;
  const bool synced = FlushToDisk(stream);
  // The stream is closed even when the flush failed; both steps must succeed.
  return std::fclose(stream) == 0 && synced;
}

FileStamp FileStamp::Of(const fs::path& file) {
  FileStamp stamp;
  std::error_code ec;
  // A missing file or a non-regular one keeps exists false with zero size and time, so two such
  // stamps compare equal.
  if (!fs::is_regular_file(file, ec)) return stamp;
  stamp.exists = true;
  stamp.size = fs::file_size(file, ec);
  stamp.modified = fs::last_write_time(file, ec);
  return stamp;
}

std::optional<std::string> ChangedSince(const fs::path& target, const FileStamp& read) {
  const FileStamp now = FileStamp::Of(target);
  // Equality covers existence, size and modification time together.
  if (now == read) return std::nullopt;
  if (!read.exists) return "another program created it while this command was working";
  if (!now.exists) return "another program removed it while this command was working";
  return "another program changed it while this command was working (its size or "
         "modification time is no longer what was read)";
}

std::string WriteFailureReason(int error) {
  const std::string text = std::strerror(error);
  switch (error) {
    case ENOSPC:
      return "the disk is full (" + text + ")";
#if defined(EDQUOT)
    case EDQUOT:
      return "the disk quota is used up (" + text + ")";
#endif
    case EFBIG:
      return "it would be larger than the system allows this program to write (" + text + ")";
    case EACCES:
    case EPERM:
      return "no permission to write in its folder (" + text + ")";
    case EROFS:
      return "its folder is on a read-only file system (" + text + ")";
    case ENOENT:
      return "its folder does not exist (" + text + ")";
    default:
      return text;
  }
}

void WriteNewFile(const fs::path& file, std::string_view bytes) {
  std::FILE* stream = OpenFile(file, "wb");
  if (!stream) throw ReplaceError(WriteFailureReason(errno));
  bool ok = WriteToFile(stream, bytes.data(), bytes.size());
  ok = std::fflush(stream) == 0 && ok;
  // errno is saved before fclose can overwrite it; if the failing step left errno at 0, the errno
  // of fclose is used instead.
  const int error = errno;
  ok = std::fclose(stream) == 0 && ok;
  if (!ok) throw ReplaceError(WriteFailureReason(error ? error : errno));
}

void ReplaceFile(const fs::path& target, const std::function<void(const fs::path&)>& write,
                 const std::optional<FileStamp>& readAs) {
  if (auto refusal = ReplaceRefusal(target)) throw ReplaceError("cannot replace it: " + *refusal);
  const fs::path temporary = TemporaryBeside(target);
  auto discard = [&] {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  };
  try {
    // Any exception from the callback removes the temporary and is rethrown unchanged.
    write(temporary);
  } catch (...) {
    discard();
    throw;
  }
  if (!SyncFile(temporary)) {
    // errno is captured before discard, whose remove may change it.
    const int error = errno;
    discard();
    throw ReplaceError(WriteFailureReason(error));
  }
  if (readAs) {
    // The check runs after the slow write and sync, as close to the rename as possible.
    if (auto changed = ChangedSince(target, *readAs)) {
      discard();
      throw ReplaceError(*changed +
                         ", so it was left as that program made it; run the command "
                         "again");
    }
  }
  KeepPermissions(target, temporary);
  std::error_code ec;
  // std::filesystem::rename replaces an existing target file in one step.
  fs::rename(temporary, target, ec);
  if (ec) {
    const std::string reason = ec.message();
    discard();
    throw ReplaceError("the written file cannot replace it (" + reason + ")");
  }
}

}  // namespace tabulo::platform
