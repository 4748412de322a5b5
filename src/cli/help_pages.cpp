/*
 * Finds the help's first page next to the running program, located through /proc/self/exe, or in
 * the source tree when the program runs from its build folder. It then opens that page with
 * xdg-open and waits for xdg-open to finish.
 */
#include "cli/help_pages.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace tabulo::cli {
namespace fs = std::filesystem;
namespace {

fs::path ProgramFolder() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program.parent_path();
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to the empty string counts as unset.
  return value && *value;
}

}  // namespace

fs::path InstalledHelpPages() {
  return (ProgramFolder() / TABULO_HELP_FROM_BIN / "index.htm").lexically_normal();
}

fs::path FindHelpPages() {
  std::error_code ec;
  if (fs::path installed = InstalledHelpPages(); fs::is_regular_file(installed, ec))
    return installed;
  // With the error code, a folder that does not exist compares as not equivalent instead of
  // throwing.
  if (fs::equivalent(ProgramFolder(), TABULO_BUILD_DIR, ec)) {
    fs::path source = fs::path(TABULO_HELP_SOURCE_DIR) / "index.htm";
    if (fs::is_regular_file(source, ec)) return source;
  }
  return {};
}

bool HasDisplay() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

bool OpenInBrowser(const fs::path& page) {
  const std::string path = page.string();
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  int failed = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  int status = 0;
  // Success needs a spawn, a reaped child and exit status 0. posix_spawnp returns its error number
  // rather than setting errno, hence strerror(failed).
  if (failed == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    std::printf("Help: opened %s\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "tabulo help: xdg-open could not open %s (%s); open it in a browser\n",
               path.c_str(),
               failed ? std::strerror(failed)
                      : ("exit status " + std::to_string(WEXITSTATUS(status))).c_str());
  return false;
}

}  // namespace tabulo::cli
