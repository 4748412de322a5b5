#pragma once
#include <memory>

#include "platform/file_lock.h"
#include "platform/registry.h"
#include "platform/ui_console.h"

namespace tabulo::cli {

// Whether a command only reads the settings or is about to change them.
enum class SettingsUse { Read, Change };

// What every subcommand runs in: the console UI and the settings file installed as
// the process's seams for the command's duration. The settings file is created by
// the first value written, never by reading. A command that only reads settings
// from a file it cannot use says so once on stderr and goes on with the defaults;
// a change reports the file's fault when the save fails.
class Session {
 public:
  // `locks`: how a settings write waits for another command's lock on the file.
  explicit Session(SettingsUse use = SettingsUse::Read, const platform::LockPolicy& locks = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::ConsoleUi& ui() { return *ui_; }
  // 1 when the command showed an error box, else 0.
  int exitStatus() const { return ui_->errorCount() > 0 ? 1 : 0; }

 private:
  std::shared_ptr<platform::ConsoleUi> ui_;
  platform::ScopedUi scopedUi_;
  platform::ScopedRegistry scopedRegistry_;
};

}  // namespace tabulo::cli
