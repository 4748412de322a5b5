#pragma once
// Helpers for the DXF tests: an independent raw tag splitter and the python3-ezdxf
// tools, with the shared helpers under the names these tests use.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/run_python.h"
#include "support/temp_folder.h"

namespace tabulo::drawing::testing {

using RawTag = std::pair<int, std::string>;

// Tags of a DXF file as plain (code, value line) pairs, with no decoding at all,
// so a comparison sees every byte of every value.
inline std::vector<RawTag> RawTags(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<RawTag> tags;
  std::string code, value;
  auto chomp = [](std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    chomp(code);
    chomp(value);
    tags.emplace_back(std::stoi(code), value);
  }
  return tags;
}

using tabulo::testing::CommandResult;
using tabulo::testing::kPython;
using tabulo::testing::ReadFileBytes;
using tabulo::testing::RunCommand;
using tabulo::testing::ShellQuote;
using tabulo::testing::TempFolder;
using tabulo::testing::WriteFileBytes;

// True when /usr/bin/python3 can import ezdxf.
inline bool HaveEzdxf() {
  return tabulo::testing::PythonHas("ezdxf");
}

// `/usr/bin/python3 tests/drawing/<script> <args...>` with stderr collected too.
inline CommandResult RunDrawingScript(const std::string& script,
                                      const std::vector<std::string>& args) {
  std::string command =
      std::string(kPython) + " " +
      ShellQuote((tabulo::testing::SourceDir() / "tests/drawing" / script).string());
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  return RunCommand(command + " 2>&1");
}

}  // namespace tabulo::drawing::testing
