#pragma once
// The lock a command holds on the file it rewrites, from reading it to replacing
// it, and the --wait option that bounds how long it waits for another command.
#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"

namespace tabulo::cli {

// The option every rewriting command accepts.
inline constexpr const char* kWaitOption = "--wait";

// --wait SECONDS (a whole or decimal number, 0 = do not wait) or the default; the
// wait is announced once on stderr as "tabulo COMMAND: waiting for ...".
platform::LockPolicy WaitPolicy(const Arguments& args, const std::string& command);

// `file` locked for this command, stale temporaries of a killed run removed, and
// its size and modification time as it was once locked (`stamp`), for the check
// before the rename. Past the wait: CommandError saying that nothing changed.
class LockedFile {
 public:
  LockedFile(const std::filesystem::path& file, const platform::LockPolicy& policy);
  const platform::FileStamp& stamp() const { return stamp_; }

 private:
  platform::FileLock lock_;
  platform::FileStamp stamp_;
};

}  // namespace tabulo::cli
