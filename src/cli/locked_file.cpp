/*
 * Parses --wait into a lock policy and takes the file lock for a rewriting command, turning a lock
 * timeout into a CommandError. LockedFile takes the lock in its initializer, removes leftover
 * temporaries only when the lock is held, and records the stamp afterwards.
 */
#include "cli/locked_file.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "automation/invariant_number.h"

namespace tabulo::cli {
namespace {

platform::FileLock Lock(const std::filesystem::path& file, const platform::LockPolicy& policy) {
  try {
    return platform::FileLock(file, policy);
  } catch (const platform::LockTimeout& timeout) {
    throw CommandError(std::string(timeout.what()) +
                       "; nothing was changed. Try again later, or wait longer with --wait "
                       "SECONDS.");
  }
}

}  // namespace

platform::LockPolicy WaitPolicy(const Arguments& args, const std::string& command) {
  platform::LockPolicy policy;
  if (auto text = args.value(kWaitOption)) {
    const std::optional<double> seconds = automation::ParseInvariantDouble(*text);
    if (!seconds || *seconds < 0 || *seconds > 86400)
      throw UsageError("--wait takes a number of seconds from 0 to 86400, not \"" + *text + "\"");
    // Seconds become rounded milliseconds: 2.5 gives 2500, and 0.0004 gives 0.
    policy.wait = std::chrono::milliseconds(std::llround(*seconds * 1000));
  }
  // The command name is captured by copy because the policy outlives this call.
  policy.onWait = [command](const std::string& notice) {
    std::fprintf(stderr, "tabulo %s: %s ...\n", command.c_str(), notice.c_str());
    std::fflush(stderr);
  };
  return policy;
}

LockedFile::LockedFile(const std::filesystem::path& file, const platform::LockPolicy& policy)
    : lock_(Lock(file, policy)) {
  if (lock_.held()) platform::RemoveStaleTemporaries(file);
  stamp_ = platform::FileStamp::Of(file);
}

}  // namespace tabulo::cli
