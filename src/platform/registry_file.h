#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "platform/registry.h"

namespace tabulo::platform {

// The settings where there is no Windows registry: a REGEDIT4 .reg file that
// regedit can import as it stands. Every open, read and write goes to the file
// afresh (nothing is cached), and every write replaces the file atomically (a new
// file beside it, renamed over it) keeping all keys and values it does not touch;
// a write holds the file's lock from its read to the rename (`policy`).
// A file that does not follow regedit's notation is never overwritten: reads fail
// and writes fail with a text naming the file and line.
class FileRegistry : public Registry {
 public:
  // When to create a missing key (and the file and its folder): on opening, as the
  // Windows registry does, or only when a value is first written, so that a program
  // that only reads settings leaves no file behind.
  enum class Creation { OnOpen, OnWrite };

  // Keys are opened below `root` ("HKEY_LOCAL_MACHINE").
  // A write holds the file's lock from its read to the rename (`policy`).
  explicit FileRegistry(std::filesystem::path file, std::string root = "HKEY_LOCAL_MACHINE",
                        Creation creation = Creation::OnOpen, LockPolicy policy = {});

  // Creates the key (and the file and its folder) when missing, unless creation
  // waits for a write. When the file is malformed or cannot be written, the key
  // returned fails every read and write with that cause.
  std::unique_ptr<RegistryKey> OpenOrCreate(std::string_view path) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string root_;
  Creation creation_;
  LockPolicy policy_;
};

// Why a settings file cannot be used: `line` is the line of the first fault of a
// file that does not follow regedit's notation (0 when the file cannot be read at
// all), `reason` what is wrong there.
struct SettingsFileFault {
  int line = 0;
  std::string reason;
};

// The fault of `file`, or nothing when it can be used (a missing file can: it
// holds no settings yet).
std::optional<SettingsFileFault> CheckSettingsFile(const std::filesystem::path& file);

// Where the settings file lives: $TABULO_SETTINGS, else
// $XDG_CONFIG_HOME/tabulo/settings.reg, else $HOME/.config/tabulo/settings.reg
// (unset and empty variables are skipped). Empty when none of them is set.
std::filesystem::path DefaultSettingsFile();

}  // namespace tabulo::platform
