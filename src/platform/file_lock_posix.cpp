/*
 * Implements FileLock with flock on a hidden lock file beside the target. The constructor loops:
 * it opens or creates the lock file and tries a non-blocking exclusive lock. On success it checks
 * that the file is still the one named on disk and writes its process id into it. On contention it
 * reads the holder's id, reports it once through the policy and retries every 25 ms until the
 * deadline. The destructor unlinks the lock file before closing it, which is why every newly taken
 * lock must pass StillInPlace.
 */
#include "platform/file_lock.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace tabulo::platform {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& file) {
  return "'" + file.string() + "'";
}

// "process 4711" from the lock file's content, or "another process".
std::string Holder(int fd) {
  char text[32] = {};
  // pread at offset 0 leaves the file position alone. It reads at most 31 bytes, so the zeroed
  // buffer stays terminated: "4711\n" gives 4711, because strtol stops at the newline.
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
  return pid > 0 ? "process " + std::to_string(pid) : "another process";
}

// The lock file still is the one we locked: its holder removes it before
// unlocking, so a lock taken on a removed file must be taken again.
bool StillInPlace(int fd, const fs::path& lockFile) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(lockFile.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// "120 s", "0.3 s".
std::string Seconds(std::chrono::milliseconds wait) {
  char text[32];
  // Whole seconds print without a fraction: 120000 ms gives "120 s", 300 ms gives "0.3 s".
  if (wait.count() % 1000 == 0)
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(wait.count() / 1000));
  else
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(wait.count()) / 1000);
  return text;
}

}  // namespace

fs::path FileLock::LockFileFor(const fs::path& target) {
  fs::path name = "." + target.filename().string() + ".lock";
  // A bare name such as "d.dxf" gives ".d.dxf.lock" in the current folder.
  return target.has_parent_path() ? target.parent_path() / name : name;
}

FileLock::FileLock(const fs::path& target, const LockPolicy& policy)
    : lockFile_(LockFileFor(target)) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + policy.wait;
  bool told = false;
  for (;;) {
    const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A folder that cannot hold the lock file returns with no lock, leaving held() false; the
      // caller goes on unlocked and its write reports the cause.
      if (errno == EACCES || errno == EROFS || errno == ENOENT || errno == ENOTDIR) return;
      throw std::runtime_error("cannot lock " + Quoted(target) + " (lock file " +
                               lockFile_.string() + ": " + std::strerror(errno) + ")");
    }
    int locked;
    // Retries only when a signal interrupted the call; any other result is handled below.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
      // If the holder unlinked the file between our open and our flock, the lock is on an orphaned
      // inode; close it and open the file anew.
      if (StillInPlace(fd, lockFile_)) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Truncating first keeps digits of a longer earlier id from trailing a shorter one; the
        // write's result is ignored because the id only feeds wait messages.
        if (::ftruncate(fd, 0) == 0) {
          [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        fd_ = fd;
        return;
      }
      ::close(fd);
      continue;
    }
    const int error = errno;
    if (error != EWOULDBLOCK) {
      ::close(fd);
      throw std::runtime_error("cannot lock " + Quoted(target) + ": " + std::strerror(error));
    }
    const std::string holder = Holder(fd);
    ::close(fd);
    // The deadline is checked only after an attempt, so a zero wait still tries once.
    if (Clock::now() >= deadline) {
      throw LockTimeout(Quoted(target) + " is still being written by " + holder + " after " +
                        Seconds(policy.wait));
    }
    if (!told && policy.onWait) {
      policy.onWait("waiting for " + holder + ", which is writing " + Quoted(target));
      told = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  ::unlink(lockFile_.c_str());
  ::close(fd_);
}

}  // namespace tabulo::platform

#else
namespace tabulo::platform {

// No command of the Windows library rewrites a file yet: nothing to lock.
std::filesystem::path FileLock::LockFileFor(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".lock");
}
// Takes no lock: fd_ stays -1, so held() is false and the destructor does nothing.
FileLock::FileLock(const std::filesystem::path& target, const LockPolicy&)
    : lockFile_(LockFileFor(target)) {}
FileLock::~FileLock() = default;

}  // namespace tabulo::platform
#endif
