/*
 * Tests FileLock, which guards a target path with a separate lock file named by
 * FileLock::LockFileFor, using per-open-file flock locks. Each test works in a fresh temporary
 * folder. HoldInChild forks a process that takes the lock and keeps it until the test kills it.
 * The tests check that the lock file is removed after use, that a waiter is notified and times out
 * naming the holder, that a dead holder's lock is reused, that threads exclude each other, and
 * that an unwritable folder gives no lock and no error.
 */
#include "platform/file_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <thread>

#include "support/temp_folder.h"

namespace tabulo::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
 protected:
  // A test may take the folder's write permission; the folder's removal needs it.
  void TearDown() override { fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add); }

  // A child process that holds the lock until it is killed; returns its pid once
  // the lock is held.
  pid_t HoldInChild() {
    // The pipe makes the parent wait until the child really holds the lock.
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child never leaves this branch. pause returns only on a signal, so the test must send
    // SIGKILL and call waitpid to reap the child.
    if (child == 0) {
      FileLock lock(target, LockPolicy{});
      [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
      for (;;) ::pause();
    }
    char c;
    // Blocks until the child writes its byte after taking the lock.
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
  }

  tabulo::testing::TempFolder folder;
  const fs::path dir = folder.path();
  const fs::path target = dir / "d.dxf";
};

TEST_F(FileLockTest, HolderLeavesNoLockFileBehind) {
  {
    FileLock lock(target, LockPolicy{});
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(fs::exists(FileLock::LockFileFor(target)));
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileLockTest, WaiterIsToldOnceForWhomAndTimesOutNamingTheHolder) {
  const pid_t holder = HoldInChild();
  std::vector<std::string> notices;
  // onWait collects each notice, so the test can count how many were given during the 300 ms wait.
  LockPolicy policy{.wait = 300ms, .onWait = [&](const std::string& n) { notices.push_back(n); }};
  const auto start = std::chrono::steady_clock::now();
  try {
    FileLock lock(target, policy);
    ADD_FAILURE() << "the lock was taken while another process held it";
  } catch (const LockTimeout& timeout) {
    EXPECT_THAT(timeout.what(), HasSubstr("process " + std::to_string(holder)));
    EXPECT_THAT(timeout.what(), HasSubstr(target.string()));
  }
  // The timeout comes only after the whole wait has passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  // Exactly one notice appears, even though the wait lasts 300 ms.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "waiting for process " + std::to_string(holder) + ", which is writing '" +
                            target.string() + "'");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

TEST_F(FileLockTest, LockOfAKilledProcessIsFreeAndItsFileReused) {
  const pid_t holder = HoldInChild();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // SIGKILL skips the holder's destructor, so its lock file stays behind. The flock lock, however,
  // goes away when the process dies.
  ASSERT_TRUE(fs::exists(FileLock::LockFileFor(target)));  // left by the killed holder
  bool waited = false;
  // A zero wait that still succeeds, with no notice, shows the stale file is taken at once.
  LockPolicy policy{.wait = 0ms, .onWait = [&](const std::string&) { waited = true; }};
  {
    FileLock lock(target, policy);
    EXPECT_TRUE(lock.held());
  }
  EXPECT_FALSE(waited);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileLockTest, WaiterGetsTheLockWhenTheHolderIsDone) {
  // Threads of one process: flock locks belong to the open file, so each
  // FileLock excludes the others like separate processes do.
  int inside = 0, most = 0;
  std::mutex counting;
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&] {
      // The 20 s wait is far more than six 20 ms turns, so no thread should time out.
      FileLock lock(target, LockPolicy{.wait = 20s, .onWait = {}});
      {
        std::lock_guard guard(counting);
        most = std::max(most, ++inside);
      }
      std::this_thread::sleep_for(20ms);
      std::lock_guard guard(counting);
      --inside;
    });
  for (auto& t : threads) t.join();
  // A count of 1 means no two threads were ever inside the lock at the same time.
  EXPECT_EQ(most, 1);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileLockTest, FolderNobodyMayWriteToGivesNoLockAndNoError) {
  // Permission bits do not stop root, so this case cannot be tested as root.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to any folder";
  // Removes write permission from the folder. TearDown restores it so the folder can be removed.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  FileLock lock(target, LockPolicy{});
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace tabulo::platform
