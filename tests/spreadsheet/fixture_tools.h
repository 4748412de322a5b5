#pragma once
// The Python tools under tests/spreadsheet/fixtures (fixture makers and the
// independent readers' dumps), run with /usr/bin/python3, and the shared helpers
// the spreadsheet tests use under short names.
#include <string>
#include <vector>

#include "support/run_python.h"
#include "support/temp_folder.h"

namespace tabulo::spreadsheet::testing {

using tabulo::testing::ShellQuote;
using tabulo::testing::TempFolder;

// stdout of `/usr/bin/python3 fixtures/<script> <args...>`; throws when it fails.
inline std::string RunFixtureScript(const std::string& script,
                                    const std::vector<std::string>& args) {
  return tabulo::testing::RunPython(
      tabulo::testing::SourceDir() / "tests/spreadsheet/fixtures" / script, args);
}

}  // namespace tabulo::spreadsheet::testing
