/*
 * Builds what each command runs in: a console UI and a settings registry kept in a file, both held
 * by scoped members for the Session's lifetime. The settings file's path is resolved first. A
 * session that only reads checks the file beforehand and reports any fault on stderr, then goes on
 * with the defaults.
 */
#include "cli/session.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "cli/command_line.h"
#include "platform/registry_file.h"

namespace tabulo::cli {
namespace {

std::shared_ptr<platform::Registry> SettingsRegistry(SettingsUse use,
                                                      const platform::LockPolicy& locks) {
  std::filesystem::path file = platform::DefaultSettingsFile();
  // With no path at all, no session can be built and the command stops with a CommandError.
  if (file.empty())
    throw CommandError(
        "cannot find a place for the settings: set TABULO_SETTINGS to a file path, or HOME");
  // Only reading sessions check the file up front; a change meets the file's fault when its save
  // fails.
  if (use == SettingsUse::Read) {
    if (auto fault = platform::CheckSettingsFile(file)) {
      // A positive line means the file was read but its content is wrong at that line; otherwise
      // the file itself could not be read.
      if (fault->line > 0)
        std::fprintf(stderr,
                     "tabulo: %s is not a settings file (line %d: %s); using the defaults\n",
                     file.string().c_str(), fault->line, fault->reason.c_str());
      else
        std::fprintf(stderr, "tabulo: cannot read the settings file %s (%s); using the defaults\n",
                     file.string().c_str(), fault->reason.c_str());
    }
  }
  return std::make_shared<platform::FileRegistry>(file, "HKEY_LOCAL_MACHINE",
                                                  platform::FileRegistry::Creation::OnWrite, locks);
}

}  // namespace

Session::Session(SettingsUse use, const platform::LockPolicy& locks)
    : ui_(std::make_shared<platform::ConsoleUi>()),
      scopedUi_(ui_),
      scopedRegistry_(SettingsRegistry(use, locks)) {}

Session::~Session() = default;

}  // namespace tabulo::cli
