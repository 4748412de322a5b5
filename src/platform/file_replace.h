#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabulo::platform {

// Helpers for replacing a user's file by renaming a new file over it. A command
// that rewrites a file holds its FileLock (file_lock.h) from reading it to the
// rename, writes a temporary beside it, syncs it, checks that nobody changed the
// file meanwhile and renames the temporary over it.

// Why `target` must not be replaced, or nothing: a file nobody may write is the
// user's way of keeping it as it is.
std::optional<std::string> ReplaceRefusal(const std::filesystem::path& target);

// Gives `replacement` the permissions of `target`, when that exists, so replacing a
// file keeps who may read and write it.
void KeepPermissions(const std::filesystem::path& target, const std::filesystem::path& replacement);

// A fresh temporary name beside `target`: ".NAME.tmp-XXXXXXXX", hidden, and
// recognisable by RemoveStaleTemporaries.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target);

// Removes the temporaries beside `target` that a killed run left. Only while
// holding the target's lock: then no run of ours is writing one.
void RemoveStaleTemporaries(const std::filesystem::path& target);

// Makes a written file's content durable before it is renamed over the user's
// file; false when the system reports a failure (a full disk may show only here).
bool SyncFile(const std::filesystem::path& file);

// Size and modification time of a file as a command read it.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  static FileStamp Of(const std::filesystem::path& file);
  bool operator==(const FileStamp&) const = default;
};

// Why `target` must not be replaced because another program changed it since
// `read` was taken, or nothing.
std::optional<std::string> ChangedSince(const std::filesystem::path& target, const FileStamp& read);

// Why writing or replacing failed, as a phrase a caller puts after the file's
// name ("the disk is full (No space left on device)").
class ReplaceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reason for a failed system call's errno, in words a user can act on.
std::string WriteFailureReason(int error);

// Writes `bytes` to a new file `file`; throws ReplaceError.
void WriteNewFile(const std::filesystem::path& file, std::string_view bytes);

// Replaces `target` by a file that `write` creates at the temporary path it is
// given: refused when ReplaceRefusal says so; the temporary is synced, checked
// against `readAs` (when given) and renamed over `target`, or removed when any
// step fails. Throws ReplaceError; exceptions of `write` pass through.
void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path&)>& write,
                 const std::optional<FileStamp>& readAs = std::nullopt);

}  // namespace tabulo::platform
