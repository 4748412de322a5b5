#pragma once
#include <windows.h>

#include "platform/registry.h"

namespace tabulo::platform {

// The Windows registry below one root (HKEY_LOCAL_MACHINE for the settings).
// Text values are handed to the settings store as UTF-8 (the system keeps them
// as UTF-16); other types keep their bytes. Every key is closed on every path.
class Win32Registry : public Registry {
 public:
  explicit Win32Registry(HKEY root = HKEY_LOCAL_MACHINE) : root_(root) {}
  std::unique_ptr<RegistryKey> OpenOrCreate(std::string_view path) override;

 private:
  HKEY root_;
};

}  // namespace tabulo::platform
