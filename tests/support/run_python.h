#pragma once
// Running the independent tools the tests check against: /usr/bin/python3 (the
// interpreter Debian's ezdxf, openpyxl, xlrd and xlwt are installed for; the
// python3 first on PATH may lack them) and other programs through the shell.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo::testing {

inline constexpr const char* kPython = "/usr/bin/python3";

// The project's checkout (where tests/ and examples/ are).
std::filesystem::path SourceDir();

// `text` as one word for the shell.
std::string ShellQuote(std::string_view text);

struct CommandResult {
  int status = -1;     // exit status; -1 when the command did not exit normally
  std::string output;  // what it wrote to standard output
};

// Runs `command` through the shell (append " 2>&1" to collect errors too).
CommandResult RunCommand(const std::string& command);

// Standard output of `command`; throws std::runtime_error naming the command and
// its status when it fails.
std::string RunOrThrow(const std::string& command);

// Standard output of `/usr/bin/python3 script args...`; throws when it fails.
std::string RunPython(const std::filesystem::path& script,
                      const std::vector<std::string>& args = {});

// True when /usr/bin/python3 exists and imports `modules` (as in "import ezdxf"
// or "import openpyxl, xlrd"); asked once per list.
bool PythonHas(const std::string& modules);

}  // namespace tabulo::testing
