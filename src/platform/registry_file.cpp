#include "platform/registry_file.h"

#include "platform/file_lock.h"
#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "base/text.h"
#include "platform/environment.h"
#include "platform/native_file.h"
#include "platform/reg_hive.h"

namespace tabulo::platform {
namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& file) {
  return "the settings file " + file.string();
}

// The file's bytes; nothing when it does not exist. Throws std::system_error when
// it cannot be read.
std::optional<std::string> ReadBytes(const fs::path& file) {
  std::FILE* stream = OpenFile(file, "rb");
  if (!stream) {
    if (errno == ENOENT) return std::nullopt;
    throw std::system_error(errno, std::generic_category());
  }
  std::string text;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(stream) != 0;
  const int savedErrno = errno;
  std::fclose(stream);
  if (failed) throw std::system_error(savedErrno, std::generic_category());
  return text;
}

// The file's hive; nothing when it does not exist yet. Throws runtime_error with
// a text naming the file (and line, when it is malformed).
std::optional<RegHive> Load(const fs::path& file) {
  std::optional<std::string> text;
  try {
    text = ReadBytes(file);
  } catch (const std::system_error& error) {
    throw std::runtime_error("Cannot read " + Describe(file) + ": " + error.code().message());
  }
  if (!text) return std::nullopt;
  try {
    return RegHive::Parse(*text);
  } catch (const RegHiveError& error) {
    throw std::runtime_error(file.string() + ", line " + std::to_string(error.line()) + ": " +
                             error.what() +
                             ". The file is left unchanged; correct or remove it to save "
                             "settings.");
  }
}

// The file a write replaces: the one a symbolic link points to, so the link stays.
fs::path WriteTarget(const fs::path& file) {
  std::error_code ec;
  fs::path target = fs::is_symlink(file, ec) ? fs::canonical(file, ec) : file;
  if (ec) target = file;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec)
      throw std::runtime_error("Cannot create the folder " + target.parent_path().string() +
                               " for " + Describe(file) + ": " + ec.message());
  }
  return target;
}

// Applies `change` to the file's hive (an empty one when there is no file) and
// replaces the file when `change` says it changed something. The file stays
// locked from the read to the rename, so concurrent writers keep each other's
// values, and is not replaced when a program that takes no lock changed it
// meanwhile: the file is either the old one or the new one, never half written.
void Update(const fs::path& file, const LockPolicy& policy,
            const std::function<bool(RegHive&)>& change) {
  const fs::path target = WriteTarget(file);
  try {
    FileLock lock(target, policy);
    if (lock.held()) RemoveStaleTemporaries(target);
    const FileStamp stamp = FileStamp::Of(target);
    RegHive hive = Load(file).value_or(RegHive::Empty());
    if (!change(hive)) return;
    const std::string text = hive.Text();
    ReplaceFile(
        target, [&](const fs::path& temporary) { WriteNewFile(temporary, text); }, stamp);
  } catch (const ReplaceError& error) {
    throw std::runtime_error("Cannot write " + Describe(file) + ": " + error.what());
  } catch (const LockTimeout& error) {
    // The wait ends before the file is read: nothing was written, as export and load say.
    throw std::runtime_error("Cannot write " + Describe(file) + ": " + error.what() +
                             "; nothing was changed. Try again later.");
  }
}

// A key whose every read and write fails with one cause.
class FailedKey : public RegistryKey {
 public:
  explicit FailedKey(std::string cause) : cause_(std::move(cause)) {}
  std::optional<RegistryValue> Read(std::string_view) override { throw std::runtime_error(cause_); }
  void Write(std::string_view, const RegistryValue&) override { throw std::runtime_error(cause_); }

 private:
  std::string cause_;
};

class FileKey : public RegistryKey {
 public:
  FileKey(fs::path file, std::string key, LockPolicy policy)
      : file_(std::move(file)), key_(std::move(key)), policy_(std::move(policy)) {}

  std::optional<RegistryValue> Read(std::string_view name) override {
    auto hive = Load(file_);
    if (!hive) return std::nullopt;
    return hive->Read(key_, name);
  }

  void Write(std::string_view name, const RegistryValue& value) override {
    Update(file_, policy_, [&](RegHive& hive) {
      hive.Write(key_, name, value);
      return true;
    });
  }

 private:
  fs::path file_;
  std::string key_;
  LockPolicy policy_;
};

}  // namespace

FileRegistry::FileRegistry(fs::path file, std::string root, Creation creation, LockPolicy policy)
    : file_(std::move(file)),
      root_(std::move(root)),
      creation_(creation),
      policy_(std::move(policy)) {}

std::unique_ptr<RegistryKey> FileRegistry::OpenOrCreate(std::string_view path) {
  path = base::Trim(path, "\\");
  std::string key = root_ + "\\" + std::string(path);
  if (file_.empty())
    return std::make_unique<FailedKey>(
        "No settings file: set TABULO_SETTINGS, XDG_CONFIG_HOME or HOME.");
  try {
    std::optional<RegHive> hive = Load(file_);
    if (creation_ == Creation::OnOpen && (!hive || !hive->HasKey(key)))
      Update(file_, policy_, [&](RegHive& latest) {
        if (latest.HasKey(key)) return false;
        latest.CreateKey(key);
        return true;
      });
  } catch (const std::exception& error) {
    return std::make_unique<FailedKey>(error.what());
  }
  return std::make_unique<FileKey>(file_, std::move(key), policy_);
}

std::optional<SettingsFileFault> CheckSettingsFile(const fs::path& file) {
  try {
    std::optional<std::string> text = ReadBytes(file);
    if (text) RegHive::Parse(*text);
  } catch (const std::system_error& error) {
    return SettingsFileFault{0, error.code().message()};
  } catch (const RegHiveError& error) {
    return SettingsFileFault{error.line(), error.what()};
  }
  return std::nullopt;
}

fs::path DefaultSettingsFile() {
  if (auto file = EnvironmentPath("TABULO_SETTINGS")) return *file;
  if (auto folder = UserConfigFolder()) return *folder / "tabulo" / "settings.reg";
  return {};
}

}  // namespace tabulo::platform
