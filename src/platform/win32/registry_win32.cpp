/*
 * Reads and writes registry values for the settings store through keys below the root given to
 * Win32Registry. OpenOrCreate opens or creates a key and wraps its handle in Win32RegistryKey,
 * which closes it when destroyed. Read and Write convert text types between the UTF-8 bytes the
 * store uses and the UTF-16 the system keeps, and pass other types through as bytes. Read and
 * Write throw std::runtime_error on failure, while OpenOrCreate reports failure by returning null.
 */
#include "platform/win32/registry_win32.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "automation/com/com_error.h"
#include "automation/com/wide_text.h"

namespace tabulo::platform {
namespace {

using automation::com::Narrow;
using automation::com::Widen;

// The message joins the action, the value name and the text of the status code, as in "Cannot
// write the registry value 'Name': ...".
[[noreturn]] void Fail(LSTATUS status, std::string_view what, std::string_view name) {
  throw std::runtime_error("Cannot " + std::string(what) + " the registry value '" +
                           std::string(name) +
                           "': " + automation::com::HResultText(static_cast<HRESULT>(status)));
}

bool IsText(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ;
}

// An open key, closed on destruction.
class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  ~Win32RegistryKey() override { RegCloseKey(key_); }
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

  std::optional<RegistryValue> Read(std::string_view name) override {
    const std::wstring wideName = Widen(name);
    RegistryValue value;
    DWORD type = REG_NONE, size = 0;
    // This call passes no buffer, so it only learns the type and size; a missing value fails here
    // with ERROR_FILE_NOT_FOUND and gives nothing.
    LSTATUS status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the two calls: ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      value.data.resize(size);
      status = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type,
                                size ? value.data.data() : nullptr, &size);
      if (status == ERROR_SUCCESS) break;
    }
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) Fail(status, "read", name);
    value.data.resize(size);
    value.type = type;
    if (IsText(type)) {
      // UTF-16 as stored, NULs included, to UTF-8 bytes.
      std::wstring wide(value.data.size() / 2, L'\0');
      std::memcpy(wide.data(), value.data.data(), wide.size() * 2);
      std::string text = Narrow(wide);
      value.data.assign(text.begin(), text.end());
    }
    return value;
  }

  void Write(std::string_view name, const RegistryValue& value) override {
    std::vector<std::uint8_t> bytes = value.data;
    if (IsText(value.type)) {
      std::wstring wide =
          Widen(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      // Text is stored with exactly one terminating NUL. "ab" becomes L"ab\0", 6 bytes, and a NUL
      // already at the end is not doubled.
      if (wide.empty() || wide.back() != L'\0') wide.push_back(L'\0');
      bytes.resize(wide.size() * 2);
      std::memcpy(bytes.data(), wide.data(), bytes.size());
    }
    LSTATUS status =
        RegSetValueExW(key_, Widen(name).c_str(), 0, value.type,
                       bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) Fail(status, "write", name);
  }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::OpenOrCreate(std::string_view path) {
  // One leading backslash is dropped, so "\Software\X" and "Software\X" open the same key below
  // the root.
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(root_, Widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32RegistryKey>(key);
}

}  // namespace tabulo::platform
