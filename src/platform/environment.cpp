/*
 * Reads environment variables as paths, treating unset and empty alike, and derives the user's
 * configuration folder from them. On Windows the wide API is used so values keep characters
 * outside the ANSI code page.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <string>

namespace tabulo::platform {

std::optional<std::filesystem::path> EnvironmentPath(const char* name) {
#ifdef _WIN32
  std::wstring wideName;
  // Each byte of the name is widened on its own.
  for (const char* c = name; *c; ++c) wideName.push_back(static_cast<wchar_t>(*c));
  const wchar_t* value = ::_wgetenv(wideName.c_str());
#else
  const char* value = std::getenv(name);
#endif
  // An empty value counts as unset, so an empty XDG_CONFIG_HOME falls back to HOME.
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> UserConfigFolder() {
#ifdef _WIN32
  return EnvironmentPath("APPDATA");
#else
  if (auto config = EnvironmentPath("XDG_CONFIG_HOME")) return config;
  if (auto home = EnvironmentPath("HOME")) return *home / ".config";
  return std::nullopt;
#endif
}

}  // namespace tabulo::platform
