#pragma once
// An exclusive advisory lock on a user's file, held by a command from reading the
// file to renaming its new content over it, so two commands writing the same
// file one after the other both keep their changes.
//
// The lock is taken on a lock file beside the target (".NAME.lock"), not on the
// target itself: the target is replaced by a rename, so a lock on its old inode
// would protect nothing. The holder writes its process id into the lock file so a
// waiting command can say for whom it waits, and removes the file when it is done.
// A lock left by a killed process is released by the system with the process.
//
// The POSIX form (flock) is file_lock_posix.cpp; a Windows form would use
// LockFileEx on the same lock file.
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tabulo::platform {

// How long a command waits for another one's lock, and how it says that it waits.
struct LockPolicy {
  static constexpr std::chrono::seconds kDefaultWait{120};
  std::chrono::milliseconds wait = kDefaultWait;
  // Called once, when the lock is taken by someone else; gets a sentence such as
  // "waiting for process 4711, which is writing 'd.dxf'".
  std::function<void(const std::string&)> onWait;
};

// The lock could not be had within the policy's wait.
class LockTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileLock {
 public:
  // Takes the lock for `target`, waiting as `policy` says; throws LockTimeout past
  // the wait and std::runtime_error when the lock file cannot be made for another
  // reason than a folder nobody may write to (then no lock is taken: nothing can
  // be written there either, and the write reports why).
  FileLock(const std::filesystem::path& target, const LockPolicy& policy);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  static std::filesystem::path LockFileFor(const std::filesystem::path& target);

 private:
  std::filesystem::path lockFile_;
  int fd_ = -1;
};

}  // namespace tabulo::platform
