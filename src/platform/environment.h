#pragma once
// The process environment, read the way the system stores it (wide on Windows).
#include <filesystem>
#include <optional>

namespace tabulo::platform {

// The path an environment variable names; nothing when it is unset or empty.
std::optional<std::filesystem::path> EnvironmentPath(const char* name);

// The folder for the user's configuration files: $XDG_CONFIG_HOME, else
// $HOME/.config; %APPDATA% on Windows. Nothing when the environment names none.
std::optional<std::filesystem::path> UserConfigFolder();

}  // namespace tabulo::platform
